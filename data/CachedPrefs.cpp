/*
 * Keeps preference values in memory per owner, with a separate map for each value type. Every
 * typed read or write first calls Store(), which empties the maps if the world now has another
 * store object, and then works on the map. Ints and strings share the two templates below; floats
 * need a second map because their kept value may differ from the stored one.
 */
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
  // Indexed by the numeric value of PrefOwner.
  std::array<CachedPrefs, kPrefOwnerCount> byOwner;
};

// The kept value of `key`; on a miss, what `read` answers, kept from now on.
template <class T, class Read>
T KeptOrRead(std::unordered_map<std::string, T>& kept, const std::string& key, Read read) {
  auto it = kept.find(key);
  if (it != kept.end()) return it->second;
  T value = read();
  kept.emplace(key, value);
  return value;
}

// Runs `write` unless `newVal` is the kept value of `key`; keeps `newVal` in every case.
template <class T, class Write>
void WriteIfChanged(std::unordered_map<std::string, T>& kept, const std::string& key, const T& newVal, Write write) {
  auto it = kept.find(key);
  if (it != kept.end() && it->second == newVal) return;
  // Written before the map is updated, so an exception from the store leaves the old value kept.
  write();
  if (it != kept.end()) {
    it->second = newVal;
  } else {
    kept.emplace(key, newVal);
  }
}

}  // namespace

CachedPrefs* CachedPrefs::Of(PrefOwner owner) {
  // This owner has no cache, so callers must handle the null; CachedAccess dereferences the result
  // and cannot be used with it.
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
  // Stores are told apart by address. `store_` starts null, so the first use also lands here and
  // clears maps that are still empty.
  if (&store != store_) {
    Clear();
    store_ = &store;
  }
  return store;
}

void CachedPrefs::Forget(const std::string& key) {
  // The same key may sit in several maps if it was used with different types, so all are erased.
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
  return KeptOrRead(intDic_, key, [&] { return store.GetInt(key, defaultVal); });
}

void CachedPrefs::SetInt(const std::string& key, int32_t newVal) {
  PreferenceStore& store = Store();
  WriteIfChanged(intDic_, key, newVal, [&] { store.SetInt(key, newVal); });
}

std::string CachedPrefs::GetString(const std::string& key, const std::string& defaultVal) {
  PreferenceStore& store = Store();
  return KeptOrRead(strDic_, key, [&] { return store.GetString(key, defaultVal); });
}

void CachedPrefs::SetString(const std::string& key, const std::string& newVal) {
  PreferenceStore& store = Store();
  WriteIfChanged(strDic_, key, newVal, [&] { store.SetString(key, newVal); });
}

float CachedPrefs::GetFloat(const std::string& key, float defaultVal) {
  PreferenceStore& store = Store();
  return KeptOrRead(floatDic_, key, [&] {
    const float value = store.GetFloat(key, defaultVal);
    floatStored_[key] = value;
    return value;
  });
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
  // Kept even when the write was skipped, so reads return the exact value last set.
  floatDic_[key] = newVal;
}
