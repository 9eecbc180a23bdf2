/*
 * Checks that a single install call gives a world its platform services over one data directory,
 * and how that directory is chosen. Once installed, the services are reached through their static
 * accessors, and what they stored is read back from disk after the world is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Http.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(PlatformTest, InstallingGivesTheWorldEveryServiceOverOneDataDirectory) {
  TempDir dir;
  // Two levels that are not made here, so the install has to create the directories itself.
  const std::string data = dir / "nested/data";
  {
    // The inner scope ends the world before the files are checked and the preference store is
    // opened a second time.
    TestWorld tw;
    PlatformConfig config;
    config.dataDir = data;
    config.platform = PlatformKind::Editor;
    // Wins over the default F declared below, so lane1 ends up bound to A; time_site has no
    // override and keeps its default.
    config.overrides = {"key_lane1=A"};
    config.appName = "someprogram";
    config.declareSettings = [](Settings& s) {
      s.Declare({"time_site", "https://time.example.invalid", "time site"});
      s.DeclareAction({"lane1", "key_lane1", "F", "lane 1"});
    };
    EXPECT_EQ(data, InstallPlatform(tw.world(), config));
    EXPECT_NE(nullptr, tw.world().GetService<Http>());
    EXPECT_NE(nullptr, tw.world().GetService<HostBridge>());
    EXPECT_TRUE(Device::Current().isEditor());
    EXPECT_EQ((std::vector<KeyCode>{KeyCode::A}), Input::System().Binding("lane1"));
    EXPECT_EQ("https://time.example.invalid", Settings::Current().GetString("time_site"));
    PlayerPrefs::SetString("USER_NAME", "玩家");
    tw.Step();
    EXPECT_EQ(32u, Device::Current().deviceUniqueIdentifier().size());
  }
  for (const char* file : {"settings.json", "prefs.sqlite", "device-id"})
    EXPECT_TRUE(std::filesystem::exists(data + "/" + file)) << file;
  SqlitePreferenceStore reopened(data + "/prefs.sqlite");
  EXPECT_EQ("玩家", reopened.GetString("USER_NAME", ""));
}

TEST(PlatformTest, TheDataDirectoryFollowsXdgDataHome) {
  TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(dir / "someprogram", ResolveDataDirectory("", "someprogram"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "someprogram"));
  // A directory given explicitly is used as it is, ahead of the variable and without the program
  // name appended.
  EXPECT_EQ(dir / "given", ResolveDataDirectory(dir / "given", "someprogram"));
  // The environment belongs to the whole process, so later tests would see the change; a variable
  // that was not set is removed again, not left empty.
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
