#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

// What a program declares: a few deployment settings, two numbers and four actions.
void DeclareSome(Settings& s) {
  s.Declare({"score_server", "http://scores.example.invalid:8000", "score server"});
  s.Declare({"time_site", "https://time.example.invalid", "time site"});
  s.Declare({"page_site", "https://pages.example.invalid", "page site"});
  s.Declare({"company_name", "Example Company", "company"});
  s.Declare({"company_address", "Example Street 1", "address"});
  s.Declare({"audio_buffer_frames", "256", "buffer"});
  s.Declare({"audio_sample_rate", "48000", "rate"});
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
  EXPECT_EQ("http://scores.example.invalid:8000", s.GetString("score_server"));
  EXPECT_EQ(256, s.GetInt("audio_buffer_frames"));
  EXPECT_EQ(48000, s.GetInt("audio_sample_rate"));
  std::ifstream in(dir / "settings.json");
  const auto doc = nlohmann::json::parse(in);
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
  ScopedEnv env1("SB_TIME_SITE", "https://env-time.invalid");
  ScopedEnv env2("SB_SCORE_SERVER", "http://env.invalid:8000");
  Settings s;
  DeclareSome(s);
  s.Load(dir.path(), {"score_server=http://flag.invalid:9000", "company_name=A=B Co"});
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
  EXPECT_EQ(1, LogLinesWith("settings: unknown key bogus", LogLevel::Warning));
}

TEST(SettingsTest, BadValuesAreReportedAndTheDefaultsKept) {
  TestWorld tw;
  TempDir dir;
  std::ofstream(dir / "settings.json") << "{ not json";
  Settings s;
  DeclareSome(s);
  s.Load(dir.path(), {"audio_buffer_frames=lots", "nosuchkey=1", "novalue"});
  EXPECT_EQ(1, LogLinesWith("is not a JSON object; using the defaults"));
  EXPECT_EQ(256, s.GetInt("audio_buffer_frames"));
  EXPECT_EQ(1, LogLinesWith("audio_buffer_frames is not a whole number", LogLevel::Warning));
  EXPECT_EQ(2, LogLinesWith("settings: unknown setting in --set", LogLevel::Warning));
  std::ifstream in(dir / "settings.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("{ not json", text) << "the player's file is left alone";
}

TEST(SettingsTest, KeyBindingsCanBeRemapped) {
  TestWorld tw;
  TempDir dir;
  InstallSettings(tw.world(), dir.path(), {"key_lane1=D, Space", "key_pause=NoSuchKey"}, DeclareSome);
  const InputSystem& input = Input::System();
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::D, KeyCode::Space}), input.Binding("lane1"));
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::J, KeyCode::RightArrow}), input.Binding("lane2"));
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::Escape}), input.Binding("pause")) << "an unknown key keeps the default";
  EXPECT_EQ((std::vector<KeyCode>{KeyCode::F11}), input.Binding("fullscreen"));
  EXPECT_EQ(1, LogLinesWith("key_pause names an unknown key", LogLevel::Warning));
  EXPECT_TRUE(input.Binding("undeclared").empty()) << "the engine binds no action of its own";
}

}  // namespace
