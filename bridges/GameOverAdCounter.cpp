/*
 * Counts game overs in a saved value and asks for an interstitial once enough have passed.
 */
#include "bridges/GameOverAdCounter.h"
#include "data/PrefKeys.h"

#include <string>

#include "bridges/MyADManager.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

GameOverAdCounter& GameOverAdCounter::Instance() {
  static GameOverAdCounter instance;
  return instance;
}

void GameOverAdCounter::OnGameOver() {
  const int count = PrefKeys::ad_gameOverCount.Get();
  Log::Info("game over count:" + std::to_string(count));
  // The count is read before this game over is added: the first two calls see 0 and 1, the third
  // sees 2 and asks.
  if (count >= 2) {
    Log::Info("play chapin ad");
    if (PrefKeys::RemoveInterAd.Get() == 0) {
      if (MyADManager* ads = MyADManager::Instance())
        ads->ShowFullScreenVideoAD();
      else
        Log::Warning("no chapinAD");
    }
  }
  PrefKeys::ad_gameOverCount.Set(count + 1);
}
