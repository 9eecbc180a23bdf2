#pragma once
// The game's analytics events, built from its saved state and sent through MyEventManager.
// Main thread only.
#include <string>

namespace Velnor::MyEvent {

class MyEventBusiness {
 public:
  // A rewarded video was asked for: "ad_reward2" with "level_index", "star_index" and
  // "ad_sceen" (the purpose with every space replaced by "-").
  static void ad_reward(const std::string& ad_sceen);
  // The player's stars summed over every song of the table.
  static int TotalStars();
};

}  // namespace Velnor::MyEvent
