#pragma once
// Per-song saved records: the chosen song, difficulty and mode, and for every song its best
// scores, best percentage and grade, stars, unlock state, trial progress, note speed and play
// counts.
//
// Keys are a prefix, the song number in decimal and, where records differ by difficulty, "d1"/
// "d2" (or "easy"/"hard" for play counts), joined with nothing between: "NowLevelScore12d2",
// "LevelFirstIn12hard". Operations on "the current song" use GetNowMusicID() and, for records
// by difficulty, GetNowLevelDiff() of that song.
//
// Static only. Reads and writes go through this class's own read-through, write-on-change cache
// (apart from UserData's), which belongs to the current World and starts empty in every world;
// every write of a key cached here must go through this class or its declaration in
// data/PrefKeys.h (which routes through the same cache). Main thread only.
#include <cstdint>
#include <string>

#include "data/CachedPrefs.h"

class LevelData : public CachedAccess<PrefOwner::LevelData> {
 public:
  LevelData() = delete;

  enum class Diff { d1 = 0, d2 = 1 };

  // Selection.
  // "NowMusicID", default 1. A stored 0 logs "理论上NowMusicID不应该为0，强制改为1", is
  // replaced by 1 in the store and 1 is returned.
  static int32_t GetNowMusicID();
  // 0 logs the same error and stores 1.
  static void SetNowMusicID(int32_t value);
  // "isWJ": 1 for endless mode, 0 for level mode.
  static int32_t IsWJ();
  static void SetWJ(int32_t newVal);
  // "NowLevelDiff" + n of the current song, default "d1".
  static std::string GetNowLevelDiff();
  static void SetNowLevelDiff(const std::string& newVal);
  // "level" + the current song number: the level's name for the score server and analytics.
  static std::string GetLevelID();

  // Scores, percentage and grade. The Set operations write only a strictly better value and
  // return whether they did.
  static int32_t GetNowLevelScore();
  static int32_t GetScore(int32_t musicID, const std::string& diff);
  static bool SetNowLevelScore(int32_t newVal);
  static int32_t GetNowLevelScoreWJ();
  static int32_t GetScoreWJ(int32_t musicID, const std::string& diff);
  static bool SetNowLevelScoreWJ(int32_t newVal);
  static float GetNowLevelPer();
  // A better percentage is stored together with its grade; otherwise neither changes.
  static bool SetNowLevelPer(float percent, const std::string& gradeString);
  // "NowGrade", default "W" (never graded).
  static std::string GetNowGrade();
  static std::string GetGrade(int32_t musicID, const std::string& diff);

  // Stars and completion.
  static int32_t GetNowStar();
  static bool SetHighNowStar(int32_t newVal);
  static int32_t GetNowMusicStarNum();
  static void SetNowMusicStarNum(int32_t newVal);
  static int32_t GetNowPass();
  static void SetNowPass(int32_t newVal);

  // Unlocking. Song 1 reads as unlocked from the first time anything asks (and is stored so).
  static int32_t GetNowMusicUnlocked();
  static int32_t GetMusicUnlocked(int32_t musicID);
  static void SetMusicUnlocked(int32_t newVal);
  static void SetMusicUnlocked(int32_t musicID, int32_t newVal);
  // The read goes straight to the store.
  static float GetADUnlockPer(int32_t musicID);
  static void SetADUnlockPer(int32_t musicID, float newVal);
  static float GetADUnlockAllTime(int32_t musicID);
  static void SetADUnlockAllTime(int32_t musicID, float newVal);

  // Speed of the current song: factor (default 1) and whether its control is unlocked ("T"/"F").
  static float GetUserSpeed();
  static void SetUserSpeed(float value);
  static std::string GetSpeedIsUnlocked();
  static void SetSpeedIsUnlocked(const std::string& value);

  // Level-mode play counts: "LevelFirstIn" + n + "easy" (d1) or "hard" (d2). The text form maps
  // "d1" and "d2" so, and any other text to no suffix at all.
  static int32_t GetPlayTime(int32_t musicID, Diff diff);
  static int32_t GetPlayTime(int32_t musicID, const std::string& diff);
  static void SetPlayTime(int32_t musicID, Diff diff, int32_t newVal);

  // ClearCache() (from CachedAccess) forgets the cached values after a store wipe.
};
