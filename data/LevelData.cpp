#include "data/LevelData.h"

#include <memory>

#include "data/CachedPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// LevelData's caches: a World service of their own type, apart from UserData's.
class LevelDataCache : public CachedPrefs {};

CachedPrefs& Cache() {
  World& world = World::Current();
  if (LevelDataCache* cache = world.GetService<LevelDataCache>()) return *cache;
  world.SetService(std::make_shared<LevelDataCache>());
  return *world.GetService<LevelDataCache>();
}

constexpr const char* kMusicIdZero = "理论上NowMusicID不应该为0，强制改为1";

std::string Key(const char* prefix, int32_t musicID) { return prefix + std::to_string(musicID); }

std::string Key(const char* prefix, int32_t musicID, const std::string& suffix) {
  return Key(prefix, musicID) + suffix;
}

// The key of the current song, with the current difficulty as suffix.
std::string NowDiffKey(const char* prefix) {
  const int32_t n = LevelData::GetNowMusicID();
  return Key(prefix, n, LevelData::GetNowLevelDiff());
}

std::string NowKey(const char* prefix) { return Key(prefix, LevelData::GetNowMusicID()); }

const char* PlayTimeSuffix(LevelData::Diff diff) { return diff == LevelData::Diff::d2 ? "hard" : "easy"; }

}  // namespace

int32_t LevelData::GetInt(const std::string& key, int32_t defaultVal) { return Cache().GetInt(key, defaultVal); }
void LevelData::SetInt(const std::string& key, int32_t newVal) { Cache().SetInt(key, newVal); }
std::string LevelData::GetString(const std::string& key, const std::string& defaultVal) {
  return Cache().GetString(key, defaultVal);
}
void LevelData::SetString(const std::string& key, const std::string& newVal) { Cache().SetString(key, newVal); }
float LevelData::GetFloat(const std::string& key, float defaultVal) { return Cache().GetFloat(key, defaultVal); }
void LevelData::SetFloat(const std::string& key, float newVal) { Cache().SetFloat(key, newVal); }

void LevelData::ClearCache() { Cache().Clear(); }

// Selection.

int32_t LevelData::GetNowMusicID() {
  const int32_t id = GetInt("NowMusicID", 1);
  if (id != 0) return id;
  Log::Error(kMusicIdZero);
  SetInt("NowMusicID", 1);
  return 1;
}

void LevelData::SetNowMusicID(int32_t value) {
  if (value == 0) {
    Log::Error(kMusicIdZero);
    value = 1;
  }
  SetInt("NowMusicID", value);
}

int32_t LevelData::IsWJ() { return GetInt("isWJ", 0); }
void LevelData::SetWJ(int32_t newVal) { SetInt("isWJ", newVal); }

std::string LevelData::GetNowLevelDiff() { return GetString(NowKey("NowLevelDiff"), "d1"); }
void LevelData::SetNowLevelDiff(const std::string& newVal) { SetString(NowKey("NowLevelDiff"), newVal); }

std::string LevelData::GetLevelID() { return Key("level", GetNowMusicID()); }

// Scores, percentage and grade.

int32_t LevelData::GetNowLevelScore() { return GetInt(NowDiffKey("NowLevelScore"), 0); }
int32_t LevelData::GetScore(int32_t musicID, const std::string& diff) {
  return GetInt(Key("NowLevelScore", musicID, diff), 0);
}
bool LevelData::SetNowLevelScore(int32_t newVal) {
  const std::string key = NowDiffKey("NowLevelScore");
  if (GetInt(key, 0) >= newVal) return false;
  SetInt(key, newVal);
  return true;
}

int32_t LevelData::GetNowLevelScoreWJ() { return GetInt(NowDiffKey("NowLevelScoreWJ"), 0); }
int32_t LevelData::GetScoreWJ(int32_t musicID, const std::string& diff) {
  return GetInt(Key("NowLevelScoreWJ", musicID, diff), 0);
}
bool LevelData::SetNowLevelScoreWJ(int32_t newVal) {
  const std::string key = NowDiffKey("NowLevelScoreWJ");
  if (GetInt(key, 0) >= newVal) return false;
  SetInt(key, newVal);
  return true;
}

float LevelData::GetNowLevelPer() { return GetFloat(NowDiffKey("NowLevelPer"), 0.0f); }
bool LevelData::SetNowLevelPer(float percent, const std::string& gradeString) {
  const std::string key = NowDiffKey("NowLevelPer");
  if (!(percent > GetFloat(key, 0.0f))) return false;
  SetFloat(key, percent);
  SetString(NowDiffKey("NowGrade"), gradeString);
  return true;
}

std::string LevelData::GetNowGrade() { return GetString(NowDiffKey("NowGrade"), "W"); }
std::string LevelData::GetGrade(int32_t musicID, const std::string& diff) {
  return GetString(Key("NowGrade", musicID, diff), "W");
}

// Stars and completion.

int32_t LevelData::GetNowStar() { return GetInt(NowKey("NowStarNum"), 0); }
bool LevelData::SetHighNowStar(int32_t newVal) {
  const std::string key = NowKey("NowStarNum");
  if (GetInt(key, 0) >= newVal) return false;
  SetInt(key, newVal);
  return true;
}

int32_t LevelData::GetNowMusicStarNum() { return GetInt(NowKey("StarNum"), 0); }
void LevelData::SetNowMusicStarNum(int32_t newVal) { SetInt(NowKey("StarNum"), newVal); }

int32_t LevelData::GetNowPass() { return GetInt(NowKey("pass"), 0); }
void LevelData::SetNowPass(int32_t newVal) { SetInt(NowKey("pass"), newVal); }

// Unlocking.

int32_t LevelData::GetNowMusicUnlocked() { return GetMusicUnlocked(GetNowMusicID()); }

int32_t LevelData::GetMusicUnlocked(int32_t musicID) {
  const std::string key = Key("Unlocked", musicID);
  const int32_t flag = GetInt(key, 0);
  if (flag == 0 && musicID == 1) {
    SetInt(key, 1);
    return 1;
  }
  return flag;
}

void LevelData::SetMusicUnlocked(int32_t newVal) { SetMusicUnlocked(GetNowMusicID(), newVal); }
void LevelData::SetMusicUnlocked(int32_t musicID, int32_t newVal) { SetInt(Key("Unlocked", musicID), newVal); }

float LevelData::GetADUnlockPer(int32_t musicID) { return PlayerPrefs::GetFloat(Key("ADUnlockPer", musicID), 0.0f); }
void LevelData::SetADUnlockPer(int32_t musicID, float newVal) { SetFloat(Key("ADUnlockPer", musicID), newVal); }

float LevelData::GetADUnlockAllTime(int32_t musicID) { return GetFloat(Key("ADUnlockAllTime", musicID), 0.0f); }
void LevelData::SetADUnlockAllTime(int32_t musicID, float newVal) { SetFloat(Key("ADUnlockAllTime", musicID), newVal); }

// Speed.

float LevelData::GetUserSpeed() { return GetFloat(NowKey("userSpeed"), 1.0f); }
void LevelData::SetUserSpeed(float value) { SetFloat(NowKey("userSpeed"), value); }

std::string LevelData::GetSpeedIsUnlocked() { return GetString(NowKey("speedIsUnlocked"), "F"); }
void LevelData::SetSpeedIsUnlocked(const std::string& value) { SetString(NowKey("speedIsUnlocked"), value); }

// Play counts.

int32_t LevelData::GetPlayTime(int32_t musicID, Diff diff) {
  return GetInt(Key("LevelFirstIn", musicID, PlayTimeSuffix(diff)), 0);
}

int32_t LevelData::GetPlayTime(int32_t musicID, const std::string& diff) {
  const char* suffix = diff == "d1" ? "easy" : diff == "d2" ? "hard" : "";
  return GetInt(Key("LevelFirstIn", musicID, suffix), 0);
}

void LevelData::SetPlayTime(int32_t musicID, Diff diff, int32_t newVal) {
  SetInt(Key("LevelFirstIn", musicID, PlayTimeSuffix(diff)), newVal);
}
