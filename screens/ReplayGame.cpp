/*
 * Charges the energy and reloads the play scene one second later. Once a press is paid for,
 * started_ blocks further presses; one short of energy leaves it false, so the player can press
 * again.
 */
#include "screens/ReplayGame.h"

#include "economy/TiliData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "play/GameCenter.h"
#include "screens/StartGameButtons.h"

void ReplayGame::StartGame() {
  if (started_) return;
  TiliData* tili = TiliData::Instance();
  const int cost = StartGameButtons::kEnergyPerStart;
  if (tili->GetEnergyCount() < cost) {
    if (buyTiLi) {
      buyTiLi->SetActive(true);
      UIKit::Replay(buyTiLi);
    }
    return;
  }
  started_ = true;
  tili->SetEnergyCount(tili->GetEnergyCount() - cost);
  UIKit::Replay(gameObject());
  Invoke("LoadLevel", 1.0f, [this] { LoadLevel(); });
}

void ReplayGame::LoadLevel() { GameCenter::LoadGameScene(); }
