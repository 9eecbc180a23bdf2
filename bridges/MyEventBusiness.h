#pragma once
// The game's analytics events, built from its saved state and sent through MyEventManager
// (parameters in the order listed, every value a string). Main thread only.
//
//   level_start      "star_index", "song_index", "song_mode", "level_status"
//   level_fail       "star_index", "song_index", "song_mode", "time_index"
//   level_complete   "star_index", "song_index", "song_mode", "time_index", "stage_obtain"
//   unlimited_mode   "star_index", "song_index", "song_speed"
//   gem_gain         "star_index", "gemgain_amount", "gain_source"
//   gem_spend        "star_index", "gemspend_amount", "spend_source"
//   ad_reward2       "level_index", "star_index", "ad_sceen"
//   purchase         "star_index", "purchase_value" (when the product is known), "purchase_sceen"
//   touch_signin, touch_turntable   no parameters
#include <string>

#include "data/AnalyticsHooks.h"
#include "data/CoinSources.h"

namespace Velnor::MyEvent {

// song_mode (easy, hard, professional) is declared with the analytics hooks.
enum class stage_obtain { W = 0, F = 1, D = 2, C = 3, B = 4, A = 5, S = 6, SS = 7, SSS = 8 };
enum class level_status { Yes = 0, No = 1 };

// The labels sent: "简单" / "困难" / "专业"; "结算奖励", "内购", "签到", "兑换", "礼包", "广告";
// "3点体力", "补全体力", "解锁歌曲". A value outside its table gives its number.
std::string toCNString(song_mode v);
std::string toCNString(gain_source v);
std::string toCNString(spend_source v);

class MyEventBusiness {
 public:
  // The player's stars summed over every song of the table.
  static int TotalStars();
  // The current song's mode: by its star count (column 3) and the current difficulty.
  static song_mode SongMode();

  static void level_start();
  static void level_start(int star_index, int song_index, song_mode mode, level_status status);
  static void level_fail(int star_index, int song_index, song_mode mode, int time_index);
  static void level_complete();
  static void level_complete(int star_index, int song_index, song_mode mode, int time_index, const std::string& grade);
  // `song_speed` is the play's current endless speed, sent with two decimals.
  static void unlimited_mode(int star_index, int song_index, float song_speed);
  static void gem_gain(int gemgain_amount, gain_source source);
  static void gem_spend(int gemspend_amount, spend_source source);
  // A rewarded video was asked for: the purpose with every space replaced by "-".
  static void ad_reward(const std::string& ad_sceen);
  static void purchase(const std::string& productName);
  static void touch_signin();
  static void touch_turntable();
  // The end of the music: endless mode reports unlimited_mode with `wjSpeed`; otherwise a
  // play at `gameProgress` 0.95 or more reports level_complete, anything less level_fail.
  static void game_over(float gameProgress, float wjSpeed);
};

}  // namespace Velnor::MyEvent
