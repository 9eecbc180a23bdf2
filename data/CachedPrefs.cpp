#include "data/CachedPrefs.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"

namespace {
// The caches of every owner of one world. A World service.
struct PrefCaches {
  std::array<CachedPrefs, kPrefOwnerCount> byOwner;
};
}  // namespace

CachedPrefs* CachedPrefs::Of(PrefOwner owner) {
  if (owner == PrefOwner::Store) return nullptr;
  World& world = World::Current();
  PrefCaches* caches = world.GetService<PrefCaches>();
  if (!caches) {
    world.SetService(std::make_shared<PrefCaches>());
    caches = world.GetService<PrefCaches>();
  }
  return &caches->byOwner[size_t(owner)];
}

PreferenceStore& CachedPrefs::Store() {
  PreferenceStore& store = PlayerPrefs::Store();
  if (&store != store_) {
    Clear();
    store_ = &store;
  }
  return store;
}

void CachedPrefs::Forget(const std::string& key) {
  intDic_.erase(key);
  strDic_.erase(key);
  floatDic_.erase(key);
  floatStored_.erase(key);
}

void CachedPrefs::Clear() {
  intDic_.clear();
  strDic_.clear();
  floatDic_.clear();
  floatStored_.clear();
}

int32_t CachedPrefs::GetInt(const std::string& key, int32_t defaultVal) {
  PreferenceStore& store = Store();
  auto it = intDic_.find(key);
  if (it != intDic_.end()) return it->second;
  const int32_t value = store.GetInt(key, defaultVal);
  intDic_.emplace(key, value);
  return value;
}

void CachedPrefs::SetInt(const std::string& key, int32_t newVal) {
  PreferenceStore& store = Store();
  auto it = intDic_.find(key);
  if (it != intDic_.end() && it->second == newVal) return;
  store.SetInt(key, newVal);
  if (it != intDic_.end()) {
    it->second = newVal;
  } else {
    intDic_.emplace(key, newVal);
  }
}

std::string CachedPrefs::GetString(const std::string& key, const std::string& defaultVal) {
  PreferenceStore& store = Store();
  auto it = strDic_.find(key);
  if (it != strDic_.end()) return it->second;
  std::string value = store.GetString(key, defaultVal);
  strDic_.emplace(key, value);
  return value;
}

void CachedPrefs::SetString(const std::string& key, const std::string& newVal) {
  PreferenceStore& store = Store();
  auto it = strDic_.find(key);
  if (it != strDic_.end() && it->second == newVal) return;
  store.SetString(key, newVal);
  if (it != strDic_.end()) {
    it->second = newVal;
  } else {
    strDic_.emplace(key, newVal);
  }
}

float CachedPrefs::GetFloat(const std::string& key, float defaultVal) {
  PreferenceStore& store = Store();
  auto it = floatDic_.find(key);
  if (it != floatDic_.end()) return it->second;
  const float value = store.GetFloat(key, defaultVal);
  floatDic_.emplace(key, value);
  floatStored_[key] = value;
  return value;
}

void CachedPrefs::SetFloat(const std::string& key, float newVal) {
  PreferenceStore& store = Store();
  auto stored = floatStored_.find(key);
  // NaN never compares as close, so it is written (and then kept) like any changed value.
  const bool close = stored != floatStored_.end() && std::fabs(stored->second - newVal) <= kFloatTolerance;
  if (!close) {
    store.SetFloat(key, newVal);
    floatStored_[key] = newVal;
  }
  floatDic_[key] = newVal;
}
