#pragma once
// A preference store held in memory only: for tests, and the fallback when the file store
// cannot be used. Counts its reads and writes so tests can check caching above it.
#include <map>
#include <string>
#include <variant>

#include "engine/platform/PreferenceStore.h"

class MemoryPreferenceStore : public PreferenceStore {
 public:
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  void SetInt(const std::string& key, int32_t value) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}

  int reads = 0;
  int writes = 0;

 private:
  std::map<std::string, PreferenceValue> values_;
};
