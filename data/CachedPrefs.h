#pragma once
// A read-through, write-on-change cache in front of the current world's preference store.
//
// Reads: the first read of a key asks the store (with the caller's default) and keeps the
// answer; every later read of that key returns the kept value without touching the store,
// whatever default it passes.
// Writes: a value equal to the kept one (floats: within 0.001 of what the store holds) does
// not reach the store; the kept value is the new one in every case.
//
// Every key cached here must be written only through this cache, or reads keep serving the old
// value: the key declarations (data/Pref.h) route every access of an owned key through its
// owner's cache. The cache mirrors one store: if the world's store object is replaced, the
// cache empties itself on its next use. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "data/Pref.h"

class PreferenceStore;

class CachedPrefs {
 public:
  // The current world's cache of `owner` (made empty on first use); null for PrefOwner::Store.
  static CachedPrefs* Of(PrefOwner owner);

  int32_t GetInt(const std::string& key, int32_t defaultVal);
  void SetInt(const std::string& key, int32_t newVal);
  std::string GetString(const std::string& key, const std::string& defaultVal);
  void SetString(const std::string& key, const std::string& newVal);
  float GetFloat(const std::string& key, float defaultVal);
  void SetFloat(const std::string& key, float newVal);

  // Forgets every kept value, so that the next reads ask the store again (after a store wipe).
  void Clear();
  // Forgets the kept values of one key (after it was deleted from the store).
  void Forget(const std::string& key);

  // Floats closer than this to the stored value are not written.
  static constexpr float kFloatTolerance = 0.001f;

 private:
  PreferenceStore& Store();

  PreferenceStore* store_ = nullptr;
  std::unordered_map<std::string, int32_t> intDic_;
  std::unordered_map<std::string, std::string> strDic_;
  std::unordered_map<std::string, float> floatDic_;
  // What the store holds for each key of floatDic_: writes are compared with this, so a run of
  // small changes can never drift away from the store unwritten.
  std::unordered_map<std::string, float> floatStored_;
};

// The cached typed access of a class that owns keys (UserData, LevelData), written once:
// the class derives from CachedAccess<its owner> and reaches its own cache through these.
template <PrefOwner Owner>
class CachedAccess {
 protected:
  static int32_t GetInt(const std::string& key, int32_t defaultVal) { return Cache().GetInt(key, defaultVal); }
  static void SetInt(const std::string& key, int32_t newVal) { Cache().SetInt(key, newVal); }
  static std::string GetString(const std::string& key, const std::string& defaultVal) {
    return Cache().GetString(key, defaultVal);
  }
  static void SetString(const std::string& key, const std::string& newVal) { Cache().SetString(key, newVal); }
  static float GetFloat(const std::string& key, float defaultVal) { return Cache().GetFloat(key, defaultVal); }
  static void SetFloat(const std::string& key, float newVal) { Cache().SetFloat(key, newVal); }

 public:
  // Forgets the cached values; call after the store was wiped (PlayerPrefs::DeleteAll).
  static void ClearCache() { Cache().Clear(); }

 private:
  static CachedPrefs& Cache() { return *CachedPrefs::Of(Owner); }
};
