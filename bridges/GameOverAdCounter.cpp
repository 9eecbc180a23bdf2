#include "bridges/GameOverAdCounter.h"

#include <string>

#include "bridges/MyADManager.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

GameOverAdCounter& GameOverAdCounter::Instance() {
  static GameOverAdCounter instance;
  return instance;
}

void GameOverAdCounter::OnGameOver() {
  const int count = PlayerPrefs::GetInt("ad_gameOverCount", 0);
  Log::Info("game over count:" + std::to_string(count));
  if (count >= 2) {
    Log::Info("play chapin ad");
    if (PlayerPrefs::GetInt("RemoveInterAd", 0) == 0) {
      if (MyADManager* ads = MyADManager::Instance())
        ads->ShowFullScreenVideoAD();
      else
        Log::Warning("no chapinAD");
    }
  }
  PlayerPrefs::SetInt("ad_gameOverCount", count + 1);
}
