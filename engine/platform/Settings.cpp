#include "engine/platform/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"

namespace {
const char* const kActions[] = {"lane1", "lane2", "pause", "fullscreen"};

std::string EnvName(const std::string& key) {
  std::string name = "SB_";
  for (char c : key) name += char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool IsKnown(const std::string& key) {
  for (const SettingInfo& s : Settings::Known())
    if (key == s.key) return true;
  return false;
}
}  // namespace

const std::vector<SettingInfo>& Settings::Known() {
  static const std::vector<SettingInfo> known = {
      {"score_server", "builtin",
       "base address of the score server (scheme, host, port; no trailing slash), or builtin: the game's own "
       "server on loopback, keeping the boards in the data directory"},
      {"gift_table", "", "gift table file (public,private,group per line); empty: the development table"},
      {"time_site", "https://time.slashbeat.invalid", "HTTPS address whose Date response header gives the server time"},
      {"page_site", "https://pages.slashbeat.invalid", "scheme and host of the agreement and privacy pages"},
      {"company_name", "Slashbeat Placeholder Company", "operating company's name, shown in the agreement pages"},
      {"company_address", "Placeholder Street 1, Placeholder Town", "operating company's registered address"},
      {"audio_buffer_frames", "256", "audio device buffer, in sample frames"},
      {"audio_sample_rate", "48000", "audio device sample rate, in Hz"},
      {"frame_rate", "60", "frames per second when the display does not pace them (30, 60, 90 or 120)"},
      {"key_lane1", "F,LeftArrow", "keys that play lane 1 (left), comma-separated key names"},
      {"key_lane2", "J,RightArrow", "keys that play lane 2 (right)"},
      {"key_pause", "Escape", "keys that pause"},
      {"key_fullscreen", "F11", "keys that toggle fullscreen"},
  };
  return known;
}

Settings::Settings() {
  for (const SettingInfo& s : Known()) {
    values_[s.key] = s.defaultValue;
    sources_[s.key] = "default";
  }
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
          if (!IsKnown(key)) {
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
    if (eq == std::string::npos || !IsKnown(key)) {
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
  return GetInt(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int Settings::GetInt(const std::string& key, int lo, int hi) const {
  const std::string v = GetString(key);
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  const bool whole = !v.empty() && ec != std::errc::invalid_argument && end == v.data() + v.size();
  if (whole && ec == std::errc() && n >= lo && n <= hi) return n;
  for (const SettingInfo& s : Known())
    if (key == s.key) {
      const std::string why =
          !whole ? " is not a whole number ('" + v + "')"
                 : " is out of range ('" + v + "', from " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
      Log::Warning("settings: " + key + why + "; using " + s.defaultValue);
      return std::atoi(s.defaultValue);
    }
  return 0;
}

std::string Settings::SourceOf(const std::string& key) const {
  auto it = sources_.find(key);
  return it == sources_.end() ? "" : it->second;
}

void Settings::ApplyKeyBindings(InputSystem& input) const {
  for (const char* action : kActions) {
    const std::string key = std::string("key_") + action;
    std::vector<KeyCode> keys;
    std::stringstream list(GetString(key));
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
    if (bad || keys.empty()) {
      Log::Warning("settings: " + key + " names an unknown key ('" + GetString(key) + "'); keeping the default");
      continue;
    }
    input.Bind(action, keys);
  }
}

Settings* InstallSettings(World& world, const std::string& dataDir, const std::vector<std::string>& overrides) {
  auto settings = std::make_shared<Settings>();
  settings->Load(dataDir, overrides);
  world.SetService<Settings>(settings);
  InputSystem* input = world.GetService<InputSystem>();
  if (!input) input = InstallInput(world);
  settings->ApplyKeyBindings(*input);
  return settings.get();
}
