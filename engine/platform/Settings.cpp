#include "engine/platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"

namespace {
std::string EnvName(const std::string& key) {
  std::string name = "SB_";
  for (char c : key) name += char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool IsKnown(const Settings& settings, const std::string& key) {
  for (const SettingInfo& s : settings.Known())
    if (key == s.key) return true;
  return false;
}

// The keys a comma-separated list names; false when it names an unknown key or none.
bool ParseKeys(const std::string& text, std::vector<KeyCode>& keys) {
  std::stringstream list(text);
  std::string name;
  bool bad = false;
  while (std::getline(list, name, ',')) {
    const auto first = name.find_first_not_of(" \t");
    const auto last = name.find_last_not_of(" \t");
    if (first == std::string::npos) continue;
    const KeyCode k = KeyCodeFromName(name.substr(first, last - first + 1));
    if (k == KeyCode::None)
      bad = true;
    else
      keys.push_back(k);
  }
  return !bad && !keys.empty();
}
}  // namespace

void Settings::Declare(const SettingInfo& setting) {
  if (IsKnown(*this, setting.key)) {
    Log::Warning(std::string("settings: ") + setting.key + " is declared twice; keeping the first");
    return;
  }
  known_.push_back(setting);
  values_[setting.key] = setting.defaultValue;
  sources_[setting.key] = "default";
}

void Settings::DeclareAction(const InputActionInfo& action) {
  Declare({action.setting, action.defaultKeys, action.description});
  actions_.push_back(action);
}

Settings& Settings::Current() {
  World& w = World::Current();
  if (Settings* s = w.GetService<Settings>()) return *s;
  w.SetService<Settings>(std::make_shared<Settings>());
  return *w.GetService<Settings>();
}

void Settings::Load(const std::string& dataDir, const std::vector<std::string>& overrides) {
  if (!dataDir.empty()) {
    const std::string path = dataDir + "/settings.json";
    std::ifstream in(path);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("settings: " + path + " is not a JSON object; using the defaults for this run");
      } else {
        for (auto& [key, value] : doc.items()) {
          if (!IsKnown(*this, key)) {
            Log::Warning("settings: unknown key " + key + " in " + path);
            continue;
          }
          values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
          sources_[key] = "file";
        }
      }
    } else {
      nlohmann::ordered_json doc = nlohmann::ordered_json::object();
      for (const SettingInfo& s : Known()) {
        const std::string v = s.defaultValue;
        const bool number = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
        if (number)
          doc[s.key] = std::stoi(v);
        else
          doc[s.key] = v;
      }
      std::ofstream out(path);
      out << doc.dump(2) << "\n";
      if (!out) Log::Warning("settings: cannot write the defaults to " + path);
    }
  }
  for (const SettingInfo& s : Known()) {
    if (const char* env = std::getenv(EnvName(s.key).c_str())) {
      values_[s.key] = env;
      sources_[s.key] = "environment";
    }
  }
  for (const std::string& o : overrides) {
    const auto eq = o.find('=');
    const std::string key = o.substr(0, eq);
    if (eq == std::string::npos || !IsKnown(*this, key)) {
      Log::Warning("settings: unknown setting in --set " + o);
      continue;
    }
    values_[key] = o.substr(eq + 1);
    sources_[key] = "command line";
  }
}

std::string Settings::GetString(const std::string& key) const {
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  Log::Warning("settings: no setting " + key);
  return "";
}

int Settings::GetInt(const std::string& key) const {
  const std::string v = GetString(key);
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  if (!v.empty() && *end == '\0') return int(n);
  for (const SettingInfo& s : Known())
    if (key == s.key) {
      Log::Warning("settings: " + key + " is not a whole number ('" + v + "'); using " + s.defaultValue);
      return std::atoi(s.defaultValue);
    }
  return 0;
}

std::string Settings::SourceOf(const std::string& key) const {
  auto it = sources_.find(key);
  return it == sources_.end() ? "" : it->second;
}

void Settings::ApplyKeyBindings(InputSystem& input) const {
  for (const InputActionInfo& action : actions_) {
    std::vector<KeyCode> keys;
    if (!ParseKeys(GetString(action.setting), keys)) {
      Log::Warning(std::string("settings: ") + action.setting + " names an unknown key ('" + GetString(action.setting) +
                   "'); keeping the default");
      keys.clear();
      ParseKeys(action.defaultKeys, keys);
    }
    input.Bind(action.action, keys);
  }
}

Settings* InstallSettings(World& world, const std::string& dataDir, const std::vector<std::string>& overrides,
                          const std::function<void(Settings&)>& declare) {
  auto settings = std::make_shared<Settings>();
  if (declare) declare(*settings);
  settings->Load(dataDir, overrides);
  world.SetService<Settings>(settings);
  InputSystem* input = world.GetService<InputSystem>();
  if (!input) input = InstallInput(world);
  settings->ApplyKeyBindings(*input);
  return settings.get();
}
