#pragma once
// Deployment and device settings: one JSON file, "<dataDir>/settings.json", whose keys the
// program declares (Declare, DeclareAction: key, default, meaning) before it loads them; the
// engine declares none of its own. Each value is read, in rising priority, from the declared
// default, the file, the environment variable SB_<KEY> (upper case, e.g. SB_AUDIO_SAMPLE_RATE)
// and a "KEY=VALUE" override of the command line (--set). A missing (or empty) file is written
// with the defaults so that it can be edited; a file that exists but cannot be read is
// reported and left alone. Main thread only.
#include <functional>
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

// A named input action whose keys are a setting: `setting` holds comma-separated key names.
struct InputActionInfo {
  const char* action;
  const char* setting;
  const char* defaultKeys;
  const char* description;
};

class Settings {
 public:
  static Settings& Current();

  // Declares a setting with its default (a second declaration of a key is ignored, with a
  // warning). Declare before Load.
  void Declare(const SettingInfo& setting);
  // Declares an action and the setting that binds its keys.
  void DeclareAction(const InputActionInfo& action);
  // Every declared setting, in declaring order.
  const std::vector<SettingInfo>& Known() const { return known_; }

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

  // Binds every declared action to the keys its setting names; a setting naming an unknown key
  // is reported and the action gets its declared default keys.
  void ApplyKeyBindings(InputSystem& input) const;

 private:
  std::vector<SettingInfo> known_;
  std::vector<InputActionInfo> actions_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> sources_;
};

// Makes the world's settings, lets `declare` declare them, loads them as above and applies
// the key bindings to the world's input.
Settings* InstallSettings(World& world, const std::string& dataDir, const std::vector<std::string>& overrides,
                          const std::function<void(Settings&)>& declare);
