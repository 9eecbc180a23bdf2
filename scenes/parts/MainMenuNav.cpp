/*
 * Turns swipes and arrow keys into a target for the list's spring. Both go through CentreOn, so
 * the list comes to rest on a song; Update drops the keys once a game is starting or while a panel
 * is open.
 */
#include "scenes/parts/MainMenuNav.h"

#include <algorithm>
#include <cmath>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIScrollView.h"
#include "screens/CreatMUI.h"
#include "screens/StartGameButtons.h"

void MainMenuNav::CentreOn(int song) {
  // std::clamp needs its upper bound to be no less than 1, so the table must hold at least one
  // song.
  song = std::clamp(song, 1, CSV::GetInstance()->getMusicClount());
  // Song n lies n spacings along the list, so the list moves as far the other way; NearestSong
  // reverses this and rounds.
  spring->target = {-CreatMUI::kSpacing * float(song), 0, 0};
  spring->SetEnabled(true);
}

int MainMenuNav::NearestSong() const {
  return int(std::lround(-spring->transform().localPosition.x / CreatMUI::kSpacing));
}

void MainMenuNav::Start() {
  // The spring is stopped during a drag, or it would pull against the finger.
  scroll->onDragStarted = [this] { spring->SetEnabled(false); };
  scroll->onDragFinished = [this] { CentreOn(NearestSong()); };
}

void MainMenuNav::Update() {
  if (StartGameButtons::isIntoGame()) return;
  bool panelOpen = (settings && settings->activeSelf()) || (buyTiLi && buyTiLi->activeSelf());
  for (GameObject* o : overlays) panelOpen = panelOpen || o->activeSelf();
  for (GameObject* o : modals) panelOpen = panelOpen || o->activeSelf();
  // panelOpen was worked out before this closes anything, so the frame that closes a panel still
  // ignores the arrows and Return.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (settings) settings->SetActive(false);
    if (buyMusic) buyMusic->SetActive(false);
    if (buyTiLi) buyTiLi->SetActive(false);
    for (GameObject* o : overlays) o->SetActive(false);
  }
  if (panelOpen) return;
  // While the list is moving, steps count from its target, so quick presses add up: on the way to
  // 4, a right press aims for 5.
  const int current = spring->isActiveAndEnabled() ? int(std::lround(-spring->target.x / CreatMUI::kSpacing))
                                                   : LevelData::GetNowMusicID();
  if (Input::GetKeyDown(KeyCode::LeftArrow)) CentreOn(current - 1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) CentreOn(current + 1);
  // Return waits for the spring to stop, so no play starts while the list is between songs.
  if (Input::GetKeyDown(KeyCode::Return) && start->isOpen() && !spring->isActiveAndEnabled()) start->StartGame();
}
