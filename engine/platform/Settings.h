#pragma once
// Deployment and device settings: one JSON file, "<dataDir>/settings.json", whose keys are
// listed (with defaults and meaning) by Settings::Known() and in docs/settings.md. Each value
// is read, in rising priority, from the built-in default, the file, the environment variable
// SB_<KEY> (upper case, e.g. SB_SCORE_SERVER) and a "KEY=VALUE" override of the command line
// (--set). A missing (or empty) file is written with the defaults so that it can be edited; a
// file that exists but cannot be read is reported and left alone.
// Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class InputSystem;
class World;

struct SettingInfo {
  const char* key;
  const char* defaultValue;
  const char* description;
};

class Settings {
 public:
  Settings();  // the built-in defaults
  static Settings& Current();
  static const std::vector<SettingInfo>& Known();

  // Reads the file in `dataDir` (empty: no file), the environment and `overrides`.
  void Load(const std::string& dataDir, const std::vector<std::string>& overrides);

  // Applies the text of a settings file (`source` names it in the log lines): a JSON object of
  // known keys whose values are texts or numbers; anything else is reported and skipped.
  void ApplyFileText(std::string_view text, const std::string& source);

  std::string GetString(const std::string& key) const;
  // The value as a whole number; a value that is not one, or does not fit an int, logs a
  // warning and gives the default.
  int GetInt(const std::string& key) const;
  // The same, and a number outside [lo, hi] is refused the same way.
  int GetInt(const std::string& key, int lo, int hi) const;
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  // Where a value came from: "default", "file", "environment" or "command line".
  std::string SourceOf(const std::string& key) const;

  // Sets the bindings of the actions lane1, lane2, pause and fullscreen from key_<action>.
  void ApplyKeyBindings(InputSystem& input) const;

 private:
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> sources_;
};

// Loads the settings as above and attaches them to the world; applies the key bindings to the
// world's input.
Settings* InstallSettings(World& world, const std::string& dataDir, const std::vector<std::string>& overrides);
