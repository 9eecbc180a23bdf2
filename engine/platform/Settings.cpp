/*
 * Keeps the program's settings as text, each with a record of where its value came from. Settings
 * must be declared first, because loading ignores keys it does not know; Load then lays the file,
 * the environment and the command line over the defaults, each overriding the one before. Numbers
 * are parsed only when read, and one that does not parse or fit falls back to the declared
 * default. Key bindings are parsed from the same text and handed to the InputSystem.
 */
#include "engine/platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"

namespace {
std::string EnvName(const std::string& key) {
  // A setting called "volume" is read from SB_VOLUME. The cast matters because toupper is
  // undefined for negative char values.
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
    // Blank entries are skipped, so "F, ,Space" gives F and Space. Names found before or after a
    // bad one are still appended, so on false the caller must discard `keys`.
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
  // Storing the default at once means a declared key has a value even if Load never runs or finds
  // nothing.
  values_[setting.key] = setting.defaultValue;
  sources_[setting.key] = "default";
}

void Settings::DeclareAction(const InputActionInfo& action) {
  Declare({action.setting, action.defaultKeys, action.description});
  actions_.push_back(action);
}

// Creates and registers a Settings on first use if the world has none; nothing is declared or
// loaded into it here.
Settings& Settings::Current() {
  World& w = World::Current();
  if (Settings* s = w.GetService<Settings>()) return *s;
  w.SetService<Settings>(std::make_shared<Settings>());
  return *w.GetService<Settings>();
}

namespace {
// A settings file is small; anything larger (or a link to a device) is refused rather than read.
constexpr long long kMaxSettingsBytes = 1 << 20;

enum class FileRead { Ok, Missing, Failed };

// Reads the whole settings file into `text`. Failed sets `why`.
FileRead ReadSettingsFile(const std::string& path, std::string& text, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Only a file that does not exist counts as Missing, since Load answers that by writing the
    // defaults. Any other error must be Failed, or a file that is merely unreadable could be
    // replaced.
    if (errno == ENOENT) return FileRead::Missing;
    why = std::strerror(errno);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return FileRead::Failed;
  }
  if (st.st_size > kMaxSettingsBytes) {
    why = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    return FileRead::Failed;
  }
  // The limit is passed to the read too, because the size stat saw may have changed by then.
  std::optional<std::string> read = RegularFile::Read(path, size_t(kMaxSettingsBytes), &why);
  if (!read) return FileRead::Failed;
  text = std::move(*read);
  return FileRead::Ok;
}

// Writes `text` to `path` through a temporary file and a rename, so that a full disk or a crash
// leaves either the old file or the whole new one, never a part.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string& why) {
  // The temporary file sits in the same folder so that the rename stays within one file system,
  // where it replaces the target in one step.
  const std::string temp = path + ".tmp";
  const int fd = RegularFile::Open(temp, O_WRONLY | O_CREAT | O_TRUNC, &why);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    if (fd >= 0) {
      // Here the open worked but fdopen did not: errno is saved before close can change it, and
      // the descriptor is closed by hand because no FILE owns it.
      why = std::strerror(errno);
      ::close(fd);
    }
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  if (!ok) why = std::strerror(errno);
  // The data must reach the disk before the rename, or a crash could leave the final name on a
  // file with missing contents.
  if (ok && ::fsync(fileno(f)) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  // fclose runs even after a failure, to release the descriptor, but its error is reported only if
  // nothing failed earlier.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

// Later layers win: with default 60, 30 in the file, 120 in the environment and 90 in `overrides`,
// the value is 90. An empty `dataDir` skips the file, neither reading nor writing it.
void Settings::Load(const std::string& dataDir, const std::vector<std::string>& overrides) {
  if (!dataDir.empty()) {
    const std::string path = dataDir + "/settings.json";
    std::string text, why;
    FileRead read = ReadSettingsFile(path, text, why);
    if (read == FileRead::Ok && IsBlank(text)) {
      // What an interrupted first start leaves behind: nothing to keep, so it is written afresh.
      Log::Warning("settings: " + path + " is empty; writing the defaults");
      read = FileRead::Missing;
    }
    if (read == FileRead::Ok) {
      ApplyFileText(text, path);
    } else if (read == FileRead::Failed) {
      // The file is left as it is, so its contents are not lost to the defaults.
      Log::Error("settings: cannot read " + path + " (" + why + "); using the defaults for this run");
    } else {
      nlohmann::ordered_json doc = nlohmann::ordered_json::object();
      for (const SettingInfo& s : Known()) {
        const std::string v = s.defaultValue;
        // Plain digits are written as a JSON number. At most nine of them keeps std::stoi within
        // int (999999999); other defaults, such as "-5" or "1.5", are written as text, which
        // ApplyFileText accepts as well.
        const bool number = !v.empty() && v.size() < 10 && v.find_first_not_of("0123456789") == std::string::npos;
        if (number)
          doc[s.key] = std::stoi(v);
        else
          doc[s.key] = v;
      }
      if (!WriteFileWhole(path, doc.dump(2) + "\n", why))
        Log::Warning("settings: cannot write the defaults to " + path + " (" + why + ")");
    }
  }
  for (const SettingInfo& s : Known()) {
    // A variable that is set but empty still counts and replaces the value with an empty text.
    if (const char* env = std::getenv(EnvName(s.key).c_str())) {
      values_[s.key] = env;
      sources_[s.key] = "environment";
    }
  }
  for (const std::string& o : overrides) {
    // Splits at the first '=', so "a=b=c" sets a to "b=c". Without any '=' the entry is refused by
    // the check below.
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

void Settings::ApplyFileText(std::string_view text, const std::string& source) {
  // The final false turns parse exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("settings: " + source + " is not a JSON object; using the defaults for this run");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (!IsKnown(*this, key)) {
      Log::Warning("settings: unknown key " + key + " in " + source);
      continue;
    }
    const nlohmann::json& value = it.value();
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // Stored as its JSON text: 30 becomes "30" and true becomes "true". A 1.5 becomes "1.5",
      // which GetInt will refuse.
      values_[key] = value.dump();
    } else {
      // Lists, objects and null are never a setting's value (and are not written back out).
      Log::Warning("settings: " + key + " in " + source + " is not a text or a number; keeping " + values_[key]);
      continue;
    }
    sources_[key] = "file";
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
  // The number must use up the whole text: "12px" stops at the p and is not whole. For
  // "99999999999" from_chars consumes every digit but reports overflow, so it is warned about as
  // out of range instead.
  const bool whole = !v.empty() && ec != std::errc::invalid_argument && end == v.data() + v.size();
  if (whole && ec == std::errc() && n >= lo && n <= hi) return n;
  for (const SettingInfo& s : Known())
    if (key == s.key) {
      const std::string why =
          !whole ? " is not a whole number ('" + v + "')"
                 : " is out of range ('" + v + "', from " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
      Log::Warning("settings: " + key + why + "; using " + s.defaultValue);
      // The default is returned without being checked against lo and hi, so callers should pass a
      // range that contains it.
      return std::atoi(s.defaultValue);
    }
  // Reached only for an undeclared key.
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
      // One bad name rejects the whole list: "F,Foo" has already put F in `keys`, which must go
      // before the defaults are parsed in.
      keys.clear();
      ParseKeys(action.defaultKeys, keys);
    }
    input.Bind(action.action, keys);
  }
}

// The order matters: declarations come before Load, which drops unknown keys, and bindings come
// after it, so that they use the final values. An InputSystem is installed if the world lacks one.
// The returned pointer does not own the settings; the world's service does.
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
