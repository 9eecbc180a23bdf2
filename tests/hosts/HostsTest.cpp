// The desktop billing and analytics services on their own, as the host bridge reaches them:
// what the billing service keeps in its file and refuses, and what the analytics service
// writes. A receiver object stands where the purchase front would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"
#include "hosts/DesktopAnalyticsHost.h"
#include "hosts/DesktopBillingHost.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Runs the desktop billing and analytics hosts against a throwaway folder and checks both what
// they send and what they leave on disk. Billing puts the host into a headless world and calls it
// by method name through the bridge; the answers come back as messages to a Receiver, which
// records them in order of arrival. Since answers need frames to arrive, a call is followed by a
// number of steps before its result is checked. A Folder has to be declared before the world that
// writes into it, so that it is destroyed after it.
struct Folder {
  fs::path path;
  Folder() {
    // Seeded once per process; each folder then takes the next number, so folders of one run and
    // of parallel runs get names of their own.
    static std::mt19937_64 rng{std::random_device{}()};
    path = fs::temp_directory_path() / ("sb-hosts-" + std::to_string(rng()));
    fs::create_directories(path);
  }
  ~Folder() {
    // With an error code, remove_all reports a failure instead of throwing, and a throw out of a
    // destructor would end the test process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string Read(const std::string& name) const {
    // A file that is not there reads as an empty string, so a missing file shows up at the
    // caller's parse or comparison.
    std::ifstream in(path / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// What the service sent, by method.
class Receiver : public Component {
 public:
  std::vector<std::pair<std::string, std::string>> got;

 protected:
  void Awake() override {
    for (const char* m : {"Purchased", "SetProductDetails", "PurchaseRestoreCallback"})
      RegisterMessage(m, [this, m](const std::string& text) { got.emplace_back(m, text); });
  }
};

struct Billing {
  TestWorld tw;
  std::shared_ptr<DesktopBillingHost> host;
  HostObjectRef instance;
  Receiver* receiver;

  explicit Billing(const Folder& folder) {
    DesktopBillingHostConfig c;
    c.connectDelaySeconds = 0.2;
    c.answer = "buy";
    c.dataDir = folder.path.string();
    host = DesktopBillingHost::Install(tw.world(), c);
    receiver = GameObject::Create("MyIAP")->AddComponent<Receiver>();
    instance = HostBridge::Current().CallStatic<HostObjectRef>(DesktopBillingHost::kHostClass, "getInstance");
  }
  // Runs before the members are destroyed, so the host finishes while the world still exists; tw
  // is declared first and therefore goes last.
  ~Billing() { host->WaitIdle(); }
  // Waiting for the host after each frame keeps the outcome from depending on how fast the machine
  // is.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      tw.Step(1);
      host->WaitIdle();
    }
  }
  void Connect() {
    HostBridge::Current().Call(instance, "connectGooglePlay");
    // The 30 frames have to cover the 0.2 s connect delay set in the constructor; a longer delay
    // needs more of them.
    Step(30);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(HostBridge::Current().Call<int>(instance, "GetClientConnectionState"), DesktopBillingHost::CONNECTED);
  }
  void Purchase(const std::string& id) {
    // The id is pasted in unescaped: dim_p1 gives {"productIds":["dim_p1"]}, so it must not
    // contain quotes or backslashes.
    HostBridge::Current().Call(instance, "Purchase", HostActivity{1}, R"({"productIds":[")" + id + R"("]})");
    Step(60);
  }
};

TEST(BillingHost, ConnectsAfterItsDelayAndRefusesWhatItCannotSell) {
  Folder folder;
  Billing b(folder);
  HostBridge& bridge = HostBridge::Current();
  EXPECT_EQ(bridge.Call<int>(b.instance, "GetClientConnectionState"), DesktopBillingHost::CLOSED);
  b.Purchase("dim_p1");
  // Still empty after the 60 frames of Purchase: a refusal sends the receiver no message and shows
  // only in the log.
  EXPECT_TRUE(b.receiver->got.empty());
  EXPECT_TRUE(b.tw.LogHas("billing host: purchase refused (not connected)"));
  bridge.Call(b.instance, "connectGooglePlay");
  EXPECT_EQ(bridge.Call<int>(b.instance, "GetClientConnectionState"), DesktopBillingHost::CONNECTING);
  // Asks to connect a second time while the first attempt is under way; the state must still end
  // at CONNECTED.
  b.Connect();
  b.Purchase("gold_bar");
  EXPECT_TRUE(b.tw.LogHas("billing host: purchase refused (no such product: gold_bar)"));
  b.Purchase("remove_all_ad");
  ASSERT_EQ(b.receiver->got.size(), 1u);
  EXPECT_EQ(b.receiver->got[0].first, "Purchased");
  // Order SB.1 although two purchases were refused before it: a refusal uses up no order number.
  EXPECT_EQ(b.receiver->got[0].second, R"({"productIds":["remove_all_ad"],"orderId":"SB.1"})");
  b.Purchase("remove_all_ad");
  EXPECT_TRUE(b.tw.LogHas("billing host: purchase refused (already owned: remove_all_ad)"));
  EXPECT_EQ(b.receiver->got.size(), 1u);
  // The details of what was asked, in the store's words.
  bridge.Call(b.instance, "QueryProduct", std::string(R"({"productIds":["dim_p3","nope"]})"));
  b.Step(2);
  ASSERT_EQ(b.receiver->got.back().first, "SetProductDetails");
  const auto details = nlohmann::json::parse(b.receiver->got.back().second);
  // The unknown id "nope" is left out of the answer rather than failing the whole query.
  EXPECT_EQ(details.size(), 1u);
  EXPECT_EQ(details["dim_p3"]["formattedPrice"], "$9.99");
  EXPECT_EQ(details["dim_p3"]["name"], "Chest of 1000 Diamonds");
}

TEST(BillingHost, ItsFileKeepsTheAccountAndAnUnreadableOneIsMovedAside) {
  Folder folder;
  {
    // The inner scope ends the service before its file is read, and lets the next one start from
    // that file alone.
    Billing b(folder);
    b.Connect();
    b.Purchase("unlock_all_songs");
    b.Purchase("dim_p3");
    // Only the pack is acknowledged.
    HostBridge::Current().Call(b.instance, "PurchasedHandled", b.receiver->got.back().second);
    b.Step(2);
  }
  const auto file = nlohmann::json::parse(folder.Read("billing.json"));
  // dim_p3 was bought too but is not listed: once acknowledged, a pack leaves no entry in owned or
  // pending.
  EXPECT_EQ(file["owned"], nlohmann::json::array({"unlock_all_songs"}));
  ASSERT_EQ(file["pending"].size(), 1u);
  EXPECT_EQ(file["pending"][0]["orderId"], "SB.1");
  // Orders 1 and 2 are used, so the next is 3; the counter is in the file so that numbers do not
  // repeat after a restart.
  EXPECT_EQ(file["nextOrder"], 3);
  {
    Billing b(folder);
    EXPECT_EQ(b.host->owned(), (std::set<std::string>{"unlock_all_songs"}));
    b.Connect();
    b.Step(2);
    ASSERT_FALSE(b.receiver->got.empty());
    // The purchase never acknowledged is delivered again after reconnecting, under its first order
    // id.
    EXPECT_EQ(b.receiver->got[0].second, R"({"productIds":["unlock_all_songs"],"orderId":"SB.1"})");
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next host opens the file.
  std::ofstream(folder.path / "billing.json") << "{ half a file";
  Billing b(folder);
  EXPECT_TRUE(b.host->owned().empty());
  const std::string moved = (folder.path / "billing.json").string();
  EXPECT_TRUE(Log::Contains("billing host: " + moved + " is not readable; moved aside to " + moved + ".unreadable",
                            LogLevel::Error));
  // The broken text is kept byte for byte under the new name, while the account starts empty.
  EXPECT_EQ(folder.Read("billing.json.unreadable"), "{ half a file");
}

TEST(AnalyticsHost, WritesEveryEventHandedOverEvenAtTheEnd) {
  Folder folder;
  {
    TestWorld tw;
    auto host = DesktopAnalyticsHost::Install(tw.world(), folder.path.string());
    HostBridge& bridge = HostBridge::Current();
    for (int i = 0; i < 200; ++i)
      bridge.CallStatic(DesktopAnalyticsHost::kHostClass, "event",
                        std::string(R"({"eventName":"e)") + std::to_string(i) + R"(","params":{"n":")" +
                            std::to_string(i) + R"("}})");
    bridge.CallStatic(DesktopAnalyticsHost::kHostClass, "event", std::string("not an event"));
    // The world (and the service) ends now, with lines still queued.
  }
  std::ifstream in(folder.path / "analytics.jsonl");
  int n = 0;
  // n is both the line count and the number expected in the line, so a lost, doubled or reordered
  // event fails here.
  for (std::string line; std::getline(in, line); ++n) {
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["event"], "e" + std::to_string(n));
    EXPECT_EQ(j["params"]["n"], std::to_string(n));
  }
  EXPECT_EQ(n, 200) << "every event, and the text that is not one dropped";
}

}  // namespace
