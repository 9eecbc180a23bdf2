#pragma once
// The preference store of the current world, with the defaults the game expects.
// The world must have a store (World::SetService<PreferenceStore>; InstallPreferences does it
// at start-up): using PlayerPrefs in a world without one logs an error and aborts, since
// every save would otherwise be lost. Main thread only.
#include <cstdint>
#include <string>

class PreferenceStore;

class PlayerPrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  static PreferenceStore& Store();
};
