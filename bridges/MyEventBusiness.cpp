/*
 * Gathers the current level and the saved star total into the parameters of a rewarded-video event
 * and passes it to MyEventManager.
 */
#include "bridges/MyEventBusiness.h"
#include "data/PrefKeys.h"

#include <algorithm>

#include "bridges/MyEventManager.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/platform/PlayerPrefs.h"

namespace Velnor::MyEvent {

int MyEventBusiness::TotalStars() {
  int total = 0;
  const int songs = CSV::GetInstance()->getMusicClount();
  // Song numbers start at 1, so the loop includes the count itself: three songs read keys 1, 2 and
  // 3.
  for (int n = 1; n <= songs; ++n) total += PrefKeys::NowStarNum.At(n).Get();
  return total;
}

void MyEventBusiness::ad_reward(const std::string& ad_sceen) {
  std::string sceen = ad_sceen;
  std::replace(sceen.begin(), sceen.end(), ' ', '-');
  MyEventManager::LogEvent(
      "ad_reward2",
      {{"level_index", LevelData::GetLevelID()}, {"star_index", std::to_string(TotalStars())}, {"ad_sceen", sceen}});
}

}  // namespace Velnor::MyEvent
