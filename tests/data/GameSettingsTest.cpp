#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/GameSettings.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// A first start with the game's declarations: its own folder under XDG_DATA_HOME, a settings
// file holding every declared setting at its default, and the lanes on their keys.
TEST(GameSettingsTest, AFirstStartWritesTheGamesDefaultsIntoItsOwnFolderAndBindsItsKeys) {
  TempDir home;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  {
    TestWorld tw;
    PlatformConfig config;
    GameSettings::Configure(config);
    EXPECT_EQ(home / "slashbeat", InstallPlatform(tw.world(), config));

    std::ifstream in(home / "slashbeat/settings.json");
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(Settings::Current().Known().size(), doc.size());
    EXPECT_EQ("builtin", doc["score_server"]);
    EXPECT_EQ("F,LeftArrow", doc["key_lane1"]);
    EXPECT_EQ(48000, doc["audio_sample_rate"]);

    const InputSystem& input = Input::System();
    const std::pair<const char*, std::vector<KeyCode>> bindings[] = {
        {"lane1", {KeyCode::F, KeyCode::LeftArrow}},
        {"lane2", {KeyCode::J, KeyCode::RightArrow}},
        {"pause", {KeyCode::Escape}},
        {"fullscreen", {KeyCode::F11}},
    };
    for (const auto& [action, keys] : bindings) EXPECT_EQ(keys, input.Binding(action)) << action;
  }
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

// docs/settings.md is what players and deployers read: every setting the game declares is in
// its table, with the declared default.
TEST(GameSettingsTest, TheSettingsPageListsEveryDeclaredSettingWithItsDefault) {
  std::ifstream in(std::string(std::getenv("SB_SOURCE_DIR")) + "/docs/settings.md");
  ASSERT_TRUE(in) << "docs/settings.md";
  std::stringstream text;
  text << in.rdbuf();
  Settings settings;
  GameSettings::Declare(settings);
  for (const SettingInfo& s : settings.Known()) {
    const std::string shown = *s.defaultValue ? std::string("`") + s.defaultValue + "`" : "(empty)";
    const std::string row = std::string("| `") + s.key + "` | " + shown + " |";
    EXPECT_NE(std::string::npos, text.str().find(row)) << row;
  }
}

}  // namespace
