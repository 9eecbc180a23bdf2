/*
 * Maps each per-song record to a stored key and reads or writes it there. The calls without a song
 * number build their key from the saved selection each time they run, so the song and, where it
 * matters, the difficulty must be selected before a result is stored. Best results pass through a
 * compare-then-write step, while the plain setters overwrite.
 */
#include "data/LevelData.h"

#include "data/PrefKeys.h"
#include "engine/core/Log.h"

using namespace PrefKeys;

namespace {

constexpr const char* kMusicIdZero = "理论上NowMusicID不应该为0，强制改为1";

// The key of the current song.
template <class T>
StoredKey<T> Now(const SongPref<T>& pref) {
  return pref.At(LevelData::GetNowMusicID());
}

// The key of the current song on its current difficulty.
template <class T>
StoredKey<T> NowDiff(const SongPref<T>& pref) {
  // The difficulty is itself saved per song, so changing the song can change it too. With song 12
  // set to "d2", a score key ends in "12d2".
  return pref.At(LevelData::GetNowMusicID(), LevelData::GetNowLevelDiff());
}

const char* PlayTimeSuffix(LevelData::Diff diff) { return diff == LevelData::Diff::d2 ? "hard" : "easy"; }

// Stores `newVal` only when it beats the stored value; returns whether it did.
bool SetIfHigher(const StoredKey<int32_t>& key, int32_t newVal) {
  // An equal value is no improvement: with 500 stored, 500 returns false and writes nothing, 501
  // is stored.
  if (key.Get() >= newVal) return false;
  key.Set(newVal);
  return true;
}

}  // namespace

// Selection.

int32_t LevelData::GetNowMusicID() {
  const int32_t id = NowMusicID.Get();
  // Only 0 is repaired; other numbers pass unchecked. The repair is saved, so this getter can
  // write, and later calls no longer log.
  if (id != 0) return id;
  Log::Error(kMusicIdZero);
  NowMusicID.Set(1);
  return 1;
}

void LevelData::SetNowMusicID(int32_t value) {
  if (value == 0) {
    Log::Error(kMusicIdZero);
    value = 1;
  }
  NowMusicID.Set(value);
}

int32_t LevelData::IsWJ() { return isWJ.Get(); }
void LevelData::SetWJ(int32_t newVal) { isWJ.Set(newVal); }

// Keyed by song alone. NowDiff() cannot be used here, because it calls this method to build its
// key.
std::string LevelData::GetNowLevelDiff() { return Now(NowLevelDiff).Get(); }
void LevelData::SetNowLevelDiff(const std::string& newVal) { Now(NowLevelDiff).Set(newVal); }

// Uses the repaired song number, so the result is not "level0": a stored 0 gives "level1".
std::string LevelData::GetLevelID() { return "level" + std::to_string(GetNowMusicID()); }

// Scores, percentage and grade.

int32_t LevelData::GetNowLevelScore() { return NowDiff(NowLevelScore).Get(); }
int32_t LevelData::GetScore(int32_t musicID, const std::string& diff) { return NowLevelScore.At(musicID, diff).Get(); }
bool LevelData::SetNowLevelScore(int32_t newVal) { return SetIfHigher(NowDiff(NowLevelScore), newVal); }

int32_t LevelData::GetNowLevelScoreWJ() { return NowDiff(NowLevelScoreWJ).Get(); }
int32_t LevelData::GetScoreWJ(int32_t musicID, const std::string& diff) {
  return NowLevelScoreWJ.At(musicID, diff).Get();
}
bool LevelData::SetNowLevelScoreWJ(int32_t newVal) { return SetIfHigher(NowDiff(NowLevelScoreWJ), newVal); }

float LevelData::GetNowLevelPer() { return NowDiff(NowLevelPer).Get(); }
bool LevelData::SetNowLevelPer(float percent, const std::string& gradeString) {
  const StoredKey<float> key = NowDiff(NowLevelPer);
  // Written as a negated "greater than" so that a NaN percentage is refused too; `percent <=
  // key.Get()` would let it through.
  if (!(percent > key.Get())) return false;
  key.Set(percent);
  // The grade follows the percentage and is not compared itself, so the saved pair comes from the
  // same play.
  NowDiff(NowGrade).Set(gradeString);
  return true;
}

std::string LevelData::GetNowGrade() { return NowDiff(NowGrade).Get(); }
std::string LevelData::GetGrade(int32_t musicID, const std::string& diff) { return NowGrade.At(musicID, diff).Get(); }

// Stars and completion.

int32_t LevelData::GetNowStar() { return Now(NowStarNum).Get(); }
// This star record can only rise here, whereas SetNowMusicStarNum() below overwrites a different
// record with any value, lower ones included.
bool LevelData::SetHighNowStar(int32_t newVal) { return SetIfHigher(Now(NowStarNum), newVal); }

int32_t LevelData::GetNowMusicStarNum() { return Now(StarNum).Get(); }
void LevelData::SetNowMusicStarNum(int32_t newVal) { Now(StarNum).Set(newVal); }

int32_t LevelData::GetNowPass() { return Now(pass).Get(); }
void LevelData::SetNowPass(int32_t newVal) { Now(pass).Set(newVal); }

// Unlocking.

int32_t LevelData::GetNowMusicUnlocked() { return GetMusicUnlocked(GetNowMusicID()); }

int32_t LevelData::GetMusicUnlocked(int32_t musicID) {
  const StoredKey<int32_t> key = Unlocked.At(musicID);
  const int32_t flag = key.Get();
  // Song 1 cannot stay locked: after SetMusicUnlocked(1, 0) the next read finds 0, stores 1 and
  // returns 1. Other songs return their flag as it is.
  if (flag == 0 && musicID == 1) {
    key.Set(1);
    return 1;
  }
  return flag;
}

void LevelData::SetMusicUnlocked(int32_t newVal) { SetMusicUnlocked(GetNowMusicID(), newVal); }
void LevelData::SetMusicUnlocked(int32_t musicID, int32_t newVal) { Unlocked.At(musicID).Set(newVal); }

// GetStored() instead of Get(): this read passes by the cache, unlike the other getters here.
float LevelData::GetADUnlockPer(int32_t musicID) { return ADUnlockPer.At(musicID).GetStored(); }
void LevelData::SetADUnlockPer(int32_t musicID, float newVal) { ADUnlockPer.At(musicID).Set(newVal); }

float LevelData::GetADUnlockAllTime(int32_t musicID) { return ADUnlockAllTime.At(musicID).Get(); }
void LevelData::SetADUnlockAllTime(int32_t musicID, float newVal) { ADUnlockAllTime.At(musicID).Set(newVal); }

// Speed.

float LevelData::GetUserSpeed() { return Now(userSpeed).Get(); }
void LevelData::SetUserSpeed(float value) { Now(userSpeed).Set(value); }

std::string LevelData::GetSpeedIsUnlocked() { return Now(speedIsUnlocked).Get(); }
void LevelData::SetSpeedIsUnlocked(const std::string& value) { Now(speedIsUnlocked).Set(value); }

// Play counts.

int32_t LevelData::GetPlayTime(int32_t musicID, Diff diff) {
  return LevelFirstIn.At(musicID, PlayTimeSuffix(diff)).Get();
}

int32_t LevelData::GetPlayTime(int32_t musicID, const std::string& diff) {
  // An unknown difficulty reads the key without a suffix, such as "LevelFirstIn12". SetPlayTime()
  // does not write that key, since it adds "easy" or "hard" in each case.
  const char* suffix = diff == "d1" ? "easy" : diff == "d2" ? "hard" : "";
  return LevelFirstIn.At(musicID, suffix).Get();
}

void LevelData::SetPlayTime(int32_t musicID, Diff diff, int32_t newVal) {
  // Stores the count as given and adds nothing; a caller that counts a play must read the old
  // number first.
  LevelFirstIn.At(musicID, PlayTimeSuffix(diff)).Set(newVal);
}
