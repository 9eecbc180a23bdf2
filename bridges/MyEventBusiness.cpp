/*
 * Builds the parameters of each analytics event from saved progress, the song table and the
 * product table, and passes them to MyEventManager::LogEvent. The overloads without arguments
 * gather the current song's state and call the ones that take it explicitly. game_over is the
 * branching point at the end of a play and picks one of three events. The enum values are turned
 * into the label texts here, just before sending.
 */
#include "bridges/MyEventBusiness.h"

#include <algorithm>
#include <cstdio>

#include "bridges/IAPBusiness.h"
#include "bridges/MyEventManager.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/Log.h"

namespace Velnor::MyEvent {

std::string toCNString(song_mode v) {
  switch (v) {
    case song_mode::easy:
      return "简单";
    case song_mode::hard:
      return "困难";
    case song_mode::professional:
      return "专业";
  }
  // With no default in the switch, a compiler can warn about an enumerator that lacks a label. A
  // value outside the enum, say 7, falls through to here and is sent as "7".
  return std::to_string(int(v));
}

std::string toCNString(gain_source v) {
  switch (v) {
    case gain_source::level:
      return "结算奖励";
    case gain_source::buy:
      return "内购";
    case gain_source::sign_in:
      return "签到";
    case gain_source::exchange:
      return "兑换";
    case gain_source::libao:
      return "礼包";
    case gain_source::AD:
      return "广告";
  }
  return std::to_string(int(v));
}

std::string toCNString(spend_source v) {
  switch (v) {
    case spend_source::level:
      return "3点体力";
    case spend_source::tili:
      return "补全体力";
    case spend_source::unlock:
      return "解锁歌曲";
  }
  return std::to_string(int(v));
}

namespace {

std::string Str(int v) { return std::to_string(v); }

const char* StatusName(level_status s) { return s == level_status::No ? "No" : "Yes"; }

// Looks up the count for the current song at the current difficulty; it becomes "time_index" in
// both level_complete and level_fail.
int CurrentPlayCount() {
  const int song = LevelData::GetNowMusicID();
  return LevelData::GetPlayTime(song, LevelData::GetNowLevelDiff());
}

// One of the nine known grades, else "F" (logged).
std::string Stage(const std::string& grade) {
  // The comparison is exact and case-sensitive: "SS" passes unchanged, while "ss" or an empty
  // grade is logged and sent as "F".
  for (const char* g : {"W", "F", "D", "C", "B", "A", "S", "SS", "SSS"})
    if (grade == g) return grade;
  Log::Warning("unknown:" + grade);
  return "F";
}

}  // namespace

int MyEventBusiness::TotalStars() {
  int total = 0;
  const int songs = CSV::GetInstance()->getMusicClount();
  // Songs are numbered from 1, so the last one is `songs` itself and the loop must include it. An
  // empty table gives 0.
  for (int n = 1; n <= songs; ++n) total += PrefKeys::NowStarNum.At(n).Get();
  return total;
}

// The same difficulty means a harder mode for a song whose column 3 is above 3. With 3, d1 gives
// easy and d2 gives hard; with 4, d1 gives hard and d2 gives professional. Any other difficulty
// text gives easy whatever the column holds.
song_mode MyEventBusiness::SongMode() {
  const int r = CSV::GetInstance()->getInt(LevelData::GetNowMusicID(), 3);
  const std::string d = LevelData::GetNowLevelDiff();
  if (d == "d1") return r <= 3 ? song_mode::easy : song_mode::hard;
  if (d == "d2") return r <= 3 ? song_mode::hard : song_mode::professional;
  return song_mode::easy;
}

void MyEventBusiness::level_start() {
  const int song = LevelData::GetNowMusicID();
  // Anything but "d2" is counted as d1, so an unexpected difficulty text still reads a valid play
  // count.
  const LevelData::Diff diff = LevelData::GetNowLevelDiff() == "d2" ? LevelData::Diff::d2 : LevelData::Diff::d1;
  // The status tells whether this song was played before at this difficulty: a count of 0 sends
  // "No", 1 or more sends "Yes".
  const level_status status = LevelData::GetPlayTime(song, diff) < 1 ? level_status::No : level_status::Yes;
  level_start(TotalStars(), song, SongMode(), status);
}

void MyEventBusiness::level_start(int star_index, int song_index, song_mode mode, level_status status) {
  MyEventManager::LogEvent("level_start", {{"star_index", Str(star_index)},
                                           {"song_index", Str(song_index)},
                                           {"song_mode", toCNString(mode)},
                                           {"level_status", StatusName(status)}});
}

void MyEventBusiness::level_fail(int star_index, int song_index, song_mode mode, int time_index) {
  MyEventManager::LogEvent("level_fail", {{"star_index", Str(star_index)},
                                          {"song_index", Str(song_index)},
                                          {"song_mode", toCNString(mode)},
                                          {"time_index", Str(time_index)}});
}

void MyEventBusiness::level_complete() {
  level_complete(TotalStars(), LevelData::GetNowMusicID(), SongMode(), CurrentPlayCount(), LevelData::GetNowGrade());
}

void MyEventBusiness::level_complete(int star_index, int song_index, song_mode mode, int time_index,
                                     const std::string& grade) {
  MyEventManager::LogEvent("level_complete", {{"star_index", Str(star_index)},
                                              {"song_index", Str(song_index)},
                                              {"song_mode", toCNString(mode)},
                                              {"time_index", Str(time_index)},
                                              {"stage_obtain", Stage(grade)}});
}

void MyEventBusiness::unlimited_mode(int star_index, int song_index, float song_speed) {
  char speed[32];
  // Two decimals are always written, so 1.5 is sent as "1.50". snprintf cuts off anything beyond
  // the buffer rather than overrunning it.
  std::snprintf(speed, sizeof speed, "%.2f", double(song_speed));
  MyEventManager::LogEvent("unlimited_mode",
                           {{"star_index", Str(star_index)}, {"song_index", Str(song_index)}, {"song_speed", speed}});
}

void MyEventBusiness::gem_gain(int gemgain_amount, gain_source source) {
  MyEventManager::LogEvent("gem_gain", {{"star_index", Str(TotalStars())},
                                        {"gemgain_amount", Str(gemgain_amount)},
                                        {"gain_source", toCNString(source)}});
}

void MyEventBusiness::gem_spend(int gemspend_amount, spend_source source) {
  MyEventManager::LogEvent("gem_spend", {{"star_index", Str(TotalStars())},
                                         {"gemspend_amount", Str(gemspend_amount)},
                                         {"spend_source", toCNString(source)}});
}

void MyEventBusiness::ad_reward(const std::string& ad_sceen) {
  // Works on a copy because the argument is const; "double coins" becomes "double-coins".
  std::string sceen = ad_sceen;
  std::replace(sceen.begin(), sceen.end(), ' ', '-');
  MyEventManager::LogEvent(
      "ad_reward2", {{"level_index", LevelData::GetLevelID()}, {"star_index", Str(TotalStars())}, {"ad_sceen", sceen}});
}

void MyEventBusiness::purchase(const std::string& productName) {
  MyEventManager::Params params{{"star_index", Str(TotalStars())}};
  // Appended between the other two to keep the parameter order. An unknown product leaves the
  // value out altogether, while a known one whose store details have not arrived sends the
  // placeholder "-".
  if (const IAPItem* item = IAPBusiness::Item(productName)) params.emplace_back("purchase_value", item->formattedPrice);
  params.emplace_back("purchase_sceen", productName);
  MyEventManager::LogEvent("purchase", params);
}

void MyEventBusiness::touch_signin() { MyEventManager::LogEvent("touch_signin", {}); }
void MyEventBusiness::touch_turntable() { MyEventManager::LogEvent("touch_turntable", {}); }

void MyEventBusiness::game_over(float gameProgress, float wjSpeed) {
  const int song = LevelData::GetNowMusicID();
  // Endless mode is tested first, so gameProgress has no influence there, and wjSpeed is used in
  // no other branch. Otherwise the limit is inclusive: 0.95f completes the level, 0.94f fails it.
  if (LevelData::IsWJ() == 1) {
    unlimited_mode(TotalStars(), song, wjSpeed);
  } else if (gameProgress >= 0.95f) {
    level_complete();
  } else {
    level_fail(TotalStars(), song, SongMode(), CurrentPlayCount());
  }
}

}  // namespace Velnor::MyEvent
