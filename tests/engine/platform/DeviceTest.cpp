/*
 * Tests what the engine asks of the device: a lasting identifier, the platform kind, focus
 * changes, opening addresses, reachability, screen sleep and vibration. The identifier lives in a
 * file in the data directory, so those tests prepare or read that file and build a new Device for
 * each question. Focus and vibration reach listeners, and addresses go to a launcher that can be
 * replaced. Application and Vibration work through Device::Current(), while other tests use a
 * Device of their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Vibration.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Accepts lower case only, the form in which identifiers are given out.
bool IsHex32(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceTest, TheIdentifierIsMadeOnceAndKeptInTheDataDirectory) {
  TempDir a, b;
  // Each question goes to a new temporary Device, so equal answers can only come from the stored
  // file.
  const std::string first = Device(a.path()).deviceUniqueIdentifier();
  EXPECT_TRUE(IsHex32(first)) << first;
  EXPECT_EQ(first, Device(a.path()).deviceUniqueIdentifier()) << "stable across runs";
  EXPECT_NE(first, Device(b.path()).deviceUniqueIdentifier()) << "another install, another id";
  std::ifstream in(a / "device-id");
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(first, stored);

  // A damaged file is replaced by a fresh identifier, which is then kept.
  std::ofstream(b / "device-id") << "not an id";
  const std::string replaced = Device(b.path()).deviceUniqueIdentifier();
  EXPECT_TRUE(IsHex32(replaced)) << replaced;
  EXPECT_EQ(replaced, Device(b.path()).deviceUniqueIdentifier());
}

// How an identifier may come back from an editor or another machine: the same player, so the
// same identifier (in lower case), and the file is left as it was.
TEST(DeviceTest, AStoredIdentifierIsKeptWhateverItsCaseAndSurroundings) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  const std::pair<const char*, std::string> cases[] = {
      {"as written", id + "\n"},
      {"upper case", "0123456789ABCDEF0123456789ABCDEF\n"},
      {"CRLF", id + "\r\n"},
      {"trailing space", id + " \n"},
      {"no line feed", id},
      {"byte-order mark", "\xEF\xBB\xBF" + id + "\n"},
      {"all of them", "\xEF\xBB\xBF  0123456789abcdeF0123456789ABCDEF \t\r\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    // Binary mode keeps line ends as given, here and in the comparison below.
    std::ofstream(dir / "device-id", std::ios::binary) << text;
    EXPECT_EQ(id, Device(dir.path()).deviceUniqueIdentifier());
    std::ifstream in(dir / "device-id", std::ios::binary);
    // Reading must not rewrite the file in its tidied form, so the text is compared byte for byte.
    EXPECT_EQ(text, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  // One digit short, a last letter that is not hexadecimal, and a space in the middle: only the
  // surroundings may be trimmed, never the inside.
  for (const char* bad :
       {"0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdeg", "0123456789abcdef 0123456789abcdef"}) {
    SCOPED_TRACE(bad);
    TempDir dir;
    std::ofstream(dir / "device-id") << bad << "\n";
    const std::string fresh = Device(dir.path()).deviceUniqueIdentifier();
    EXPECT_TRUE(IsHex32(fresh)) << fresh;
    EXPECT_NE(std::string(bad), fresh);
  }
}

TEST(DeviceTest, PlatformKindsParseFromTheirNames) {
  const std::pair<const char*, PlatformKind> cases[] = {
      {"android", PlatformKind::Android}, {"editor", PlatformKind::Editor}, {"other", PlatformKind::Other}};
  for (auto [name, kind] : cases) {
    // For "other" this start value already equals the result, so that row relies on the return
    // value.
    PlatformKind parsed = PlatformKind::Other;
    EXPECT_TRUE(ParsePlatformKind(name, parsed));
    EXPECT_EQ(kind, parsed);
    EXPECT_STREQ(name, PlatformKindName(kind));
  }
  PlatformKind parsed = PlatformKind::Other;
  // Names must match in case as well.
  EXPECT_FALSE(ParsePlatformKind("Android", parsed));
  EXPECT_EQ(PlatformKind::Android, Device().platform()) << "the desktop runs the Android rules by default";
  EXPECT_FALSE(Device().isEditor());

  TestWorld tw;
  EXPECT_EQ(PlatformKind::Android, Application::platformKind());
  Device::Current().SetPlatform(PlatformKind::Editor);
  EXPECT_TRUE(Application::isEditor());
  EXPECT_EQ(PlatformKind::Editor, Application::platformKind());
}

struct FocusWatcher : Component {
  std::vector<bool> seen;
  void Awake() override {
    // The callback holds a bare this, so the life token is what ends the registration together
    // with the component.
    Device::Current().AddFocusListener([this](bool focused) { seen.push_back(focused); }, LifeToken());
  }
};

TEST(DeviceTest, FocusListenersHearEveryChangeUntilTheirOwnerIsGone) {
  TestWorld tw;
  Device& device = Device::Current();
  std::vector<bool> unowned;
  // Registered without a token, so it stays until it is removed by its id.
  const int id = device.AddFocusListener([&](bool f) { unowned.push_back(f); });
  GameObject* go = GameObject::Create("NetTimer");
  auto* watcher = go->AddComponent<FocusWatcher>();
  device.SetFocus(false);
  device.SetFocus(false);  // no change, no call
  device.SetFocus(true);
  EXPECT_EQ((std::vector<bool>{false, true}), watcher->seen);
  GameObject::Destroy(go);
  tw.Step();
  device.SetFocus(false);  // the destroyed watcher is not called (it would crash)
  device.RemoveFocusListener(id);
  // Comes after the removal and is therefore missing from unowned, while hasFocus shows that the
  // change itself took place.
  device.SetFocus(true);
  EXPECT_EQ((std::vector<bool>{false, true, false}), unowned);
  EXPECT_TRUE(device.hasFocus());
}

TEST(DeviceTest, OpenUrlHandsTheAddressOverUnchangedAsOneArgument) {
  TestWorld tw;
  Device device;
  std::vector<std::string> opened;
  // Stands in for the real launcher: it records the address and reports success, which OpenURL
  // passes on.
  device.SetLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const std::string privacy =
      "https://pages.slashbeat.invalid/game_sdk/fe/clauseNew?game=Moonquill_android&company=某公司 Ltd"
      "&register_address=某地 1号&update_date=2020-12-20&valid_date=2021-12-20";
  EXPECT_TRUE(device.OpenURL(privacy));
  // Spaces, quotes and shell characters are no reason to refuse, as long as the address starts
  // with a scheme.
  EXPECT_TRUE(device.OpenURL("https://x.invalid/a b;rm -rf ~ $(id) `id` 'q' \"d\""));
  // In turn: empty, starting with a dash like an option, without a scheme, with an empty scheme,
  // and with a line feed. Each is refused before the launcher and logged once, hence 5 lines and
  // only 2 opened addresses.
  for (const char* bad : {"", "-x https://x.invalid", "no scheme here", ":nothing", "https://x.invalid/\nsecond"})
    EXPECT_FALSE(device.OpenURL(bad)) << bad;
  ASSERT_EQ(2u, opened.size());
  EXPECT_EQ(privacy, opened[0]);
  EXPECT_EQ(5, LogLinesWith("device: not an address to open"));
}

TEST(DeviceTest, TheRealLauncherStartsTheProgramWithoutAShell) {
  TempDir dir;
  const std::string script = dir / "fake-open", out = dir / "args";
  // The script writes its argument count and first argument to a temporary file and then renames
  // it, so the waiting loop never reads a half-written result.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << ".tmp && mv " << out << ".tmp " << out
                        << "\n";
  // Without the execute permission the script could not be started as a program.
  chmod(script.c_str(), 0755);
  // A shell would run the touch and split the text at the semicolon. Passed directly, it arrives
  // as one argument, and the file "pwned" does not appear.
  const std::string url = "https://x.invalid/?a=1&b=$(touch " + dir.path() + "/pwned);c";
  ASSERT_TRUE(Device::SpawnLauncher(script, url));
  std::string text;
  // Until the rename the file can't be opened, the text stays empty, and the loop sleeps 1 ms and
  // tries again.
  for (int i = 0; i < 2000 && text.empty(); ++i) {  // the child runs on its own; wait up to 2 s
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    if (text.empty()) usleep(1000);
  }
  EXPECT_EQ("1\n" + url + "\n", text);
  EXPECT_FALSE(std::ifstream(dir / "pwned").good());
  // A program that can't be started is reported to the caller as false.
  EXPECT_FALSE(Device::SpawnLauncher(dir / "missing-program", url));
}

TEST(DeviceTest, ReachabilityScreenSleepAndVibrationFollowWhatIsSet) {
  TestWorld tw;
  Device device;
  device.SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(NetworkReachability::NotReachable, device.internetReachability());
  device.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  // Also fixes the number behind this value, not just its name.
  EXPECT_EQ(1, int(device.internetReachability()));
  std::vector<bool> felt;
  // Registered on the current device rather than the local one, because Vibration goes through the
  // former. The flag is true for the full vibration and false for the light impact.
  Device::Current().AddVibrationListener([&](bool strong) { felt.push_back(strong); });
  Vibration::Vibrate();
  Vibration::LightImpact();
  EXPECT_EQ((std::vector<bool>{true, false}), felt);
  EXPECT_TRUE(Log::Contains("device: vibrate") && Log::Contains("device: light impact"));
  EXPECT_FALSE(device.screenNeverSleeps());
  device.SetScreenNeverSleeps(true);
  EXPECT_TRUE(device.screenNeverSleeps());
}

}  // namespace
