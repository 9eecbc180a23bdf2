/*
 * Click and key both end in Toggle, which goes by the controller's isPauseState and keeps no flag
 * of its own. Update polls the key and then fits the button and the overlay to the state of the
 * play.
 */
#include "screens/PauseButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UISprite.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"

void PauseButton::Start() {
  if (UIButton* b = GetComponent<UIButton>()) b->onClick.push_back([this] { Toggle(); });
  if (!image) image = GetComponent<UISprite>();
}

void PauseButton::Update() {
  if (Input::GetActionDown("pause")) Toggle();
  GameCenter* center = GameCenter::instance();
  // The button is there only while a play runs and has not reached its end.
  const bool playing = center && center->GameState == 1 && !center->EndReached();
  if (UISprite* s = image) s->SetEnabled(playing);
  // The overlay is only closed here, so it cannot outlast the play; opening it is left to Toggle.
  if (!playing) UIKit::Show(overlay, false);
}

void PauseButton::Toggle() {
  GameCenter* center = GameCenter::instance();
  if (!rhythmGameController || !center || center->GameState != 1 || center->EndReached()) return;
  // The game-over screen can be up while GameState is still 1; without this check the key could
  // restart the music beneath it.
  if (rhythmGameController->gameOverUI && rhythmGameController->gameOverUI->activeSelf()) return;
  const bool wasPaused = rhythmGameController->isPauseState;
  if (wasPaused) {
    if (image) image->spriteName = sprites[0];
    UIKit::Show(overlay, false);
    rhythmGameController->PlayMusic();
    Log::Info("pause: resumed");
  } else {
    if (image) image->spriteName = sprites[1];
    UIKit::Show(overlay, true);
    rhythmGameController->PauseMusic();
    Log::Info("pause: paused");
  }
}
