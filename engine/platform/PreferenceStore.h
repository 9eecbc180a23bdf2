#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and strings by key.
// A key holds one value of one type; reading it as another type gives the default.
// Main thread only. The world's store is a service (World::SetService<PreferenceStore>);
// PlayerPrefs forwards to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

// What keeps a store's changes from reaching its file.
enum class SaveProblem {
  None,         // saving works (or the store has no file to save to)
  DiskFull,     // no space left on the device
  ReadOnly,     // the file or its folder cannot be written
  CannotWrite,  // any other failure to write
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every write so far durable (the real store also commits at the end of each frame).
  virtual void Save() = 0;

  // Why changes are not being saved now; None while they are, or for a store without a file.
  virtual SaveProblem saveProblem() const { return SaveProblem::None; }
  // Changes made that are not in the file yet (and would be lost if the game ended now).
  virtual size_t unsavedChanges() const { return 0; }
  // How many times saving has worked again after failing.
  virtual int savedAgainCount() const { return 0; }
  // The last try before the game closes (it may wait a moment for another writer): true when
  // nothing is left unsaved.
  virtual bool SaveBeforeClosing() {
    Save();
    return unsavedChanges() == 0;
  }
};

// One stored value, for the stores that keep their values in memory.
using PreferenceValue = std::variant<int32_t, float, std::string>;

// What `values` (a map of key to PreferenceValue) holds for `key` as a T; `defaultValue` when the
// key is missing or holds another type.
template <class T, class Map>
T StoredValueOr(const Map& values, const std::string& key, const T& defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}
