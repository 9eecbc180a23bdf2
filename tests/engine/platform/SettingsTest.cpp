/*
 * Checks how declared settings get their values from defaults, a JSON file, environment variables
 * and command line overrides, and how key bindings reach the input system. A test puts a file or
 * variables in place, declares the same set through DeclareSome, loads, and then compares values,
 * their sources and the number of log lines. Declaring comes before loading, because a key that
 * was not declared is reported as unknown. The later tests look at the file itself: a missing or
 * empty one is filled with the defaults, while one that cannot be used stays as it was.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  // Declared before Load is called, so that the variable is there when the settings are read.
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  // The pointer is kept without a copy for the destructor, so the name must outlive the object;
  // the string literals used here do.
  const char* name_;
};

// What a program declares: a few deployment settings, two numbers and four actions.
void DeclareSome(Settings& s) {
  // Defaults are given as text even for numbers: "256" is read with GetInt and written to the file
  // as a JSON number.
  s.Declare({"score_server", "builtin", "score server"});
  s.Declare({"time_site", "https://time.example.invalid", "time site"});
  s.Declare({"page_site", "https://pages.example.invalid", "page site"});
  s.Declare({"company_name", "Example Company", "company"});
  s.Declare({"company_address", "Example Street 1", "address"});
  s.Declare({"audio_buffer_frames", "256", "buffer"});
  s.Declare({"audio_sample_rate", "48000", "rate"});
  // An action also brings a setting of its own: lane1 is bound through the key key_lane1, whose
  // default names two keys separated by a comma.
  s.DeclareAction({"lane1", "key_lane1", "F,LeftArrow", "lane 1"});
  s.DeclareAction({"lane2", "key_lane2", "J,RightArrow", "lane 2"});
  s.DeclareAction({"pause", "key_pause", "Escape", "pause"});
  s.DeclareAction({"fullscreen", "key_fullscreen", "F11", "fullscreen"});
}

TEST(SettingsTest, AMissingFileIsWrittenWithTheDefaults) {
  TestWorld tw;
  TempDir dir;
  Settings s;
  DeclareSome(s);
  s.Load(dir.path(), {});
  EXPECT_EQ("builtin", s.GetString("score_server"));
  EXPECT_EQ(256, s.GetInt("audio_buffer_frames"));
  EXPECT_EQ(48000, s.GetInt("audio_sample_rate"));
  std::ifstream in(dir / "settings.json");
  const auto doc = nlohmann::json::parse(in);
  // Every known setting is in the file, the key bindings included, so a player finds all that can
  // be changed.
  EXPECT_EQ(s.Known().size(), doc.size());
  EXPECT_EQ("F,LeftArrow", doc["key_lane1"]);
  EXPECT_EQ(256, doc["audio_buffer_frames"]);
}

TEST(SettingsTest, TheCommandLineBeatsTheEnvironmentWhichBeatsTheFile) {
  TestWorld tw;
  TempDir dir;
  std::ofstream(dir / "settings.json")
      << R"({"score_server": "http://file.invalid:8000", "time_site": "https://file-time.invalid",
            "page_site": "https://file-pages.invalid", "audio_sample_rate": 44100, "bogus": 1})";
  // The variable name is SB_ and the key in capitals. time_site is in the file too, so the
  // environment must win there; score_server is set in all three places, and the command line must
  // win.
  ScopedEnv env1("SB_TIME_SITE", "https://env-time.invalid");
  ScopedEnv env2("SB_SCORE_SERVER", "http://env.invalid:8000");
  Settings s;
  DeclareSome(s);
  // An override is split at its first equals sign, so company_name becomes "A=B Co".
  s.Load(dir.path(), {"score_server=http://flag.invalid:9000", "company_name=A=B Co"});
  // In each row the first pair is the key and its expected value; the second pair carries only the
  // expected source, in its second half.
  const std::pair<const char*, const char*> expected[][2] = {
      {{"score_server", "http://flag.invalid:9000"}, {"", "command line"}},
      {{"time_site", "https://env-time.invalid"}, {"", "environment"}},
      {{"page_site", "https://file-pages.invalid"}, {"", "file"}},
      {{"audio_sample_rate", "44100"}, {"", "file"}},
      {{"company_name", "A=B Co"}, {"", "command line"}},
      {{"company_address", "Example Street 1"}, {"", "default"}},
  };
  for (const auto& row : expected) {
    EXPECT_EQ(row[0].second, s.GetString(row[0].first)) << row[0].first;
    EXPECT_EQ(row[1].second, s.SourceOf(row[0].first)) << row[0].first;
  }
  // An undeclared key in the file costs one warning and does not stop the keys beside it from
  // being used.
  EXPECT_EQ(1, LogLinesWith("settings: unknown key bogus", LogLevel::Warning));
}

TEST(SettingsTest, BadValuesAreReportedAndTheDefaultsKept) {
  TestWorld tw;
  TempDir dir;
  std::ofstream(dir / "settings.json") << "{ not json";
  Settings s;
  DeclareSome(s);
  // Three different mistakes: a value that is no number, a key that was not declared, and an
  // argument without an equals sign. The last two give the same message, hence the count of 2
  // below.
  s.Load(dir.path(), {"audio_buffer_frames=lots", "nosuchkey=1", "novalue"});
  EXPECT_EQ(1, LogLinesWith("is not a JSON object; using the defaults"));
  EXPECT_EQ(256, s.GetInt("audio_buffer_frames"));
  EXPECT_EQ(1, LogLinesWith("audio_buffer_frames is not a whole number", LogLevel::Warning));
  EXPECT_EQ(2, LogLinesWith("settings: unknown setting in --set", LogLevel::Warning));
  // The file is read back as raw text because it has to be the same broken content, not a repaired
  // one.
  std::ifstream in(dir / "settings.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("{ not json", text) << "the player's file is left alone";
}

TEST(SettingsTest, KeyBindingsCanBeRemapped) {
  TestWorld tw;
  TempDir dir;
  // The override for lane1 replaces both default keys, F and LeftArrow, and does not add to them;
  // the blank after the comma is ignored. lane2 has no override and keeps its declared keys.
  InstallSettings(tw.world(), dir.path(), {"key_lane1=D, Space", "key_pause=NoSuchKey"}, DeclareSome);
  const InputSystem& input = Input::System();
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::D, KeyCode::Space}), input.Binding("lane1"));
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::J, KeyCode::RightArrow}), input.Binding("lane2"));
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::Escape}), input.Binding("pause")) << "an unknown key keeps the default";
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::F11}), input.Binding("fullscreen"));
  EXPECT_EQ(1, LogLinesWith("key_pause names an unknown key", LogLevel::Warning));
  EXPECT_TRUE(input.Binding("undeclared").empty()) << "the engine binds no action of its own";
}

// Files a player or a fault may leave behind: each start goes on with the defaults where the
// file gives no usable value, says why, and never replaces a file it could not read.
TEST(SettingsTest, BadFilesAreReportedAndNeverOverwritten) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
    const char* logged;  // part of the line that says what went wrong
    LogLevel level;
    bool fileKept;  // the player's file is still what it was
  };
  // Valid JSON of 104,000 characters, under the size limit of 1,048,576 bytes, so it is refused
  // for its value and not its length. Code that recursed once per level could run out of stack on
  // it.
  const std::string deep = std::string(52000, '[') + std::string(52000, ']');
  // The first two files parse and only one value in them is unusable. The others must be refused
  // before they are read whole: /dev/zero, for one, has no end.
  const Case cases[] = {
      {"a value nested 52,000 deep",
       [&](const TempDir& d) { std::ofstream(d / "settings.json") << R"({"score_server": )" << deep << "}"; },
       "score_server in", LogLevel::Warning, true},
      {"a list value", [](const TempDir& d) { std::ofstream(d / "settings.json") << R"({"score_server": [1, 2]})"; },
       "is not a text or a number", LogLevel::Warning, true},
      {"a directory", [](const TempDir& d) { std::filesystem::create_directory(d / "settings.json"); },
       "(not a regular file); using the defaults", LogLevel::Error, true},
      {"a link to a device",
       [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d / "settings.json"); },
       "(not a regular file); using the defaults", LogLevel::Error, true},
      {"larger than a mebibyte",
       [](const TempDir& d) {
         // 2 << 20 is 2,097,152 characters, twice the limit, in otherwise good JSON with a
         // declared key, so size is the only ground for refusing it.
         std::ofstream(d / "settings.json") << R"({"company_name": ")" << std::string(2 << 20, 'x') << "\"}";
       },
       "(larger than 1048576 bytes)", LogLevel::Error, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    TempDir dir;
    c.make(dir);
    // symlink_status looks at the link itself and does not follow it, so replacing the link with a
    // plain file would show as a change of type.
    const auto before = std::filesystem::symlink_status(dir / "settings.json").type();
    // The size is asked of regular files only, as file_size reports an error for a directory; the
    // 0 is not compared later.
    const auto sizeBefore =
        before == std::filesystem::file_type::regular ? std::filesystem::file_size(dir / "settings.json") : 0;
    Settings s;
    DeclareSome(s);
    s.Load(dir.path(), {});
    EXPECT_EQ("builtin", s.GetString("score_server"));
    EXPECT_EQ("Example Company", s.GetString("company_name"));
    EXPECT_EQ("default", s.SourceOf("score_server"));
    // Exactly one line, at the level the case names: a fault in one value is a warning, a file
    // that cannot be used at all is an error.
    EXPECT_EQ(1, LogLinesWith(c.logged, c.level));
    EXPECT_EQ(before, std::filesystem::symlink_status(dir / "settings.json").type());
    if (before == std::filesystem::file_type::regular) {
      EXPECT_EQ(sizeBefore, std::filesystem::file_size(dir / "settings.json"));
    }
  }
}

TEST(SettingsTest, AnEmptyFileIsRepairedAndAFailedWriteLeavesNoPartFile) {
  {
    TestWorld tw;
    TempDir dir;
    // A lone newline counts as empty. It holds nothing of the player's, so unlike broken JSON it
    // may be overwritten.
    std::ofstream(dir / "settings.json") << "\n";
    Settings s;
    DeclareSome(s);
    s.Load(dir.path(), {});
    EXPECT_EQ(1, LogLinesWith("is empty; writing the defaults", LogLevel::Warning));
    std::ifstream in(dir / "settings.json");
    // With exceptions off, a failed parse gives a discarded value that is not an object, so the
    // assertion below stops the test before the value is indexed.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ("F,LeftArrow", doc["key_lane1"]);
  }
  {
    // The temporary file cannot be made (a directory is in its place), as on a full disk.
    TestWorld tw;
    TempDir dir;
    std::filesystem::create_directory(dir / "settings.json.tmp");
    Settings s;
    DeclareSome(s);
    s.Load(dir.path(), {});
    EXPECT_EQ(1, LogLinesWith("cannot write the defaults to", LogLevel::Warning));
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json")) << "no empty file is left to trip later starts";
    // A failed write costs only the file; the settings in memory still have their defaults.
    EXPECT_EQ(256, s.GetInt("audio_buffer_frames"));
  }
}

}  // namespace
