#pragma once
// The analytics events the game's lower folders report (the play scene, the economy), as
// hooks the analytics front fills when it starts: the reporters call a hook and never reach up
// into the front. Each hook is empty by default (nothing is sent):
//
//   AnalyticsHooks::Current().touch_signin = [] { ... };
//   if (auto& report = AnalyticsHooks::Current().touch_signin) report();
//
// The events' names, parameters and labels are the front's; a reporter only says which event
// happened, with the values only it knows. Coin gains and spends are reported through
// SavedDataHooks (UserData's own calls). The hooks belong to the current World (a World
// service), so a hook that captures an object of one world is never called from another.
// Main thread only.
#include <functional>
#include <string>
#include <utility>

namespace Velnor::MyEvent {

// A song's mode as analytics names it: a song of at most 3 stars plays "d1" as easy and
// "d2" as hard; from 4 stars "d1" is hard and "d2" professional.
enum class song_mode {
  easy = 0,
  hard = 1,
  professional = 2,
};

}  // namespace Velnor::MyEvent

class AnalyticsHooks {
 public:
  // The current world's hooks, made empty on first use.
  static AnalyticsHooks& Current();

  // A play of the current song starts ("level_start"; the front gathers the song, its mode
  // and whether it was played before).
  std::function<void()> level_start;
  // A level-mode play ended short of the song's end ("level_fail").
  std::function<void(int star_index, int song_index, Velnor::MyEvent::song_mode mode, int time_index)> level_fail;
  // A level-mode play reached the song's end ("level_complete"; the front gathers the values).
  std::function<void()> level_complete;
  // An endless play ended ("unlimited_mode"), at the endless tempo `song_speed`.
  std::function<void(int star_index, int song_index, float song_speed)> unlimited_mode;
  // The play's music ended (GameCenter::MusicEnd), at `gameProgress` (0..1 of the song) and
  // the endless tempo `song_speed`: the front reports one of the three above.
  std::function<void(float gameProgress, float song_speed)> game_over;
  // The sign-in panel opened ("touch_signin").
  std::function<void()> touch_signin;
  // The lottery wheel was touched ("touch_turntable").
  std::function<void()> touch_turntable;
  // A purchase of the product `productName` (its store identifier) was asked for ("purchase").
  std::function<void(const std::string& productName)> purchase;
  // A step the agent labels, sending nothing today: "First_teach" (a play opens with the
  // tutorial), "ChouJiang_Press", "ChouJiang_finish", "Shop_GetCoin_Press",
  // "Shop_GetCoin_Geted", "LB_Press", "LB_Geted".
  std::function<void(const std::string& label)> agent_event;

  // Calls the hook when it is set: AnalyticsHooks::Report(&AnalyticsHooks::game_over).
  template <typename Hook, typename... Args>
  static void Report(Hook AnalyticsHooks::*hook, Args&&... args) {
    if (const Hook& fn = Current().*hook) fn(std::forward<Args>(args)...);
  }
};
