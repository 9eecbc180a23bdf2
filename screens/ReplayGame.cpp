#include "screens/ReplayGame.h"

#include "play/GameCenter.h"
#include "screens/ScreenKit.h"

void ReplayGame::StartGame() {
  if (started_) return;
  started_ = true;
  ScreenKit::Replay(gameObject());
  Invoke("LoadLevel", 1.0f, [this] { LoadLevel(); });
}

void ReplayGame::LoadLevel() { GameCenter::LoadGameScene(); }
