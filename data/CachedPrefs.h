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
// value. The cache mirrors one store: if the world's store object is replaced, the cache
// empties itself on its next use. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

class PreferenceStore;

class CachedPrefs {
 public:
  int32_t GetInt(const std::string& key, int32_t defaultVal);
  void SetInt(const std::string& key, int32_t newVal);
  std::string GetString(const std::string& key, const std::string& defaultVal);
  void SetString(const std::string& key, const std::string& newVal);
  float GetFloat(const std::string& key, float defaultVal);
  void SetFloat(const std::string& key, float newVal);

  // Forgets every kept value, so that the next reads ask the store again (after a store wipe).
  void Clear();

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
