// Analytics events as the game reports them: MyEventBusiness builds each event from the saved
// state, MyEventManager hands it through the host bridge to the desktop analytics service,
// whose thread appends it to analytics.jsonl; the tests read the lines back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bridges/AnalyticsAgent.h"
#include "bridges/MyEventBtn.h"
#include "bridges/MyEventBusiness.h"
#include "bridges/MyEventManager.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "hosts/DesktopAnalyticsHost.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using namespace Velnor::MyEvent;
using nlohmann::json;

namespace {

// Songs 1..152; song 1 has 5 stars, song 2 has 3, song 3 has 4, the rest 2.
std::string SongTable() {
  std::string text = "id,name,res,stars,a,b,c,d,e,f\n";
  for (int n = 1; n <= 152; ++n) {
    const int stars = n == 1 ? 5 : n == 2 ? 3 : n == 3 ? 4 : 2;
    text += std::to_string(n) + ",Song " + std::to_string(n) + ",song" + std::to_string(n) + "," +
            std::to_string(stars) + ",1,1,1,1,0,1\n";
  }
  return text;
}

// Members are destroyed in reverse order, so the host handle goes before the world it was
// installed into. The destructor body runs ahead of both, while the service can still be waited
// for.
struct Analytics {
  TestWorld tw;
  fs::path dir;
  std::shared_ptr<DesktopAnalyticsHost> host;

  Analytics() {
    // Static, so it is seeded once per process and each further fixture draws the next number.
    // Several fixtures in one run then write to separate folders, and Lines() reads back only its
    // own events.
    static std::mt19937_64 rng{std::random_device{}()};
    dir = fs::temp_directory_path() / ("sb-events-" + std::to_string(rng()));
    fs::create_directories(dir);
    // The store and the song table come first because events are built from saved state. The host
    // has to be installed before Init, which looks it up and logs a failure when there is none, as
    // the last test shows.
    tw.InstallMemoryStore();
    CSV::GetInstance()->LoadFromText(SongTable());
    host = DesktopAnalyticsHost::Install(tw.world(), dir.string());
    MyEventManager::Init();
  }
  ~Analytics() {
    // The service appends on its own thread, so its queue is let run dry before the folder is
    // removed under it.
    host->WaitIdle();
    // With an error_code, remove_all reports a failure by value. The throwing form would end the
    // process if it threw from a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Every line written so far.
  std::vector<json> Lines() {
    // Without this wait the file could still lack the newest event, and the counts in the tests
    // would depend on thread timing.
    host->WaitIdle();
    std::vector<json> out;
    std::ifstream in(dir / "analytics.jsonl");
    // A file that does not exist yet fails to open, so the loop ends at once and the result is
    // empty. A line that is not complete JSON makes parse throw, which fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  json Last() {
    auto lines = Lines();
    // With no lines there is no back() to take, so the caller gets a null value.
    return lines.empty() ? json() : lines.back();
  }
};

json Params(std::initializer_list<std::pair<const char*, const char*>> kv) {
  // Starts as an object so that an empty list gives {} and not null. Values stay strings: an event
  // carrying the number 60 would not equal "60".
  json j = json::object();
  for (const auto& [k, v] : kv) j[k] = v;
  return j;
}

TEST(AnalyticsEvents, EachEventIsOneLineWithItsNameParamsInOrderAndTime) {
  Analytics a;
  EXPECT_TRUE(a.host->initialised());
  // star_index is the sum over the songs, here 3 + 2 = 5. The stars sit on the first and last song
  // of the table, so a sum that skips either end gives another number.
  PrefKeys::NowStarNum.At(1).Set(3);
  PrefKeys::NowStarNum.At(152).Set(2);
  MyEventBusiness::gem_gain(60, gain_source::buy);
  MyEventBusiness::touch_signin();
  const auto lines = a.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "gem_gain");
  EXPECT_EQ(lines[0]["params"], Params({{"star_index", "5"}, {"gemgain_amount", "60"}, {"gain_source", "内购"}}));
  // In the order sent.
  std::ifstream in(a.dir / "analytics.jsonl");
  std::string first;
  std::getline(in, first);
  // json sorts its keys when parsing, so the comparison above cannot see the order. Only the raw
  // text of the line shows it.
  EXPECT_NE(first.find(R"("params":{"star_index":"5","gemgain_amount":"60","gain_source":"内购"})"), std::string::npos)
      << first;
  EXPECT_EQ(lines[1]["event"], "touch_signin");
  EXPECT_EQ(lines[1]["params"], json::object());
  EXPECT_TRUE(lines[1]["time"].is_string());
  // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
  EXPECT_EQ(lines[1]["time"].get<std::string>().size(), 24u);  // 2027-01-02T14:00:00.000Z
}

TEST(AnalyticsEvents, TheEventTable) {
  struct Case {
    const char* name;
    // Run only after the loop has built a fixture, since it writes to the store that the fixture
    // installs.
    std::function<void()> setUp;  // the state, then the event
    const char* event;
    json params;
  };
  // Chooses the song and tier that the next event reads from the saved state. wj is 0 for a normal
  // play and 1 for an endless one.
  auto song = [](int n, const char* diff, int wj = 0) {
    LevelData::SetNowMusicID(n);
    LevelData::SetNowLevelDiff(diff);
    LevelData::SetWJ(wj);
  };
  // The mode label depends on stars and tier together: d1 is 简单 for 3 stars but 困难 for 4 or 5,
  // while d2 is 困难 for 3 stars and 专业 for 5.
  const std::vector<Case> cases = {
      {"5 stars on d1: hard",
       [&] {
         song(1, "d1");
         MyEventBusiness::level_start();
       },
       "level_start",
       Params({{"star_index", "0"}, {"song_index", "1"}, {"song_mode", "困难"}, {"level_status", "No"}})},
      {"5 stars on d2: expert",
       [&] {
         song(1, "d2");
         MyEventBusiness::level_start();
       },
       "level_start",
       Params({{"star_index", "0"}, {"song_index", "1"}, {"song_mode", "专业"}, {"level_status", "No"}})},
      {"3 stars on d2: hard",
       [&] {
         song(2, "d2");
         MyEventBusiness::level_start();
       },
       "level_start",
       Params({{"star_index", "0"}, {"song_index", "2"}, {"song_mode", "困难"}, {"level_status", "No"}})},
      {"3 stars on d1: easy, played before",
       [&] {
         song(2, "d1");
         // One stored play is enough to turn level_status from No to Yes.
         LevelData::SetPlayTime(2, LevelData::Diff::d1, 1);
         MyEventBusiness::level_start();
       },
       "level_start",
       Params({{"star_index", "0"}, {"song_index", "2"}, {"song_mode", "简单"}, {"level_status", "Yes"}})},
      {"4 stars on d1: hard",
       [&] {
         song(3, "d1");
         MyEventBusiness::level_start();
       },
       "level_start",
       Params({{"star_index", "0"}, {"song_index", "3"}, {"song_mode", "困难"}, {"level_status", "No"}})},
      {"game over at 94 %",
       [&] {
         song(2, "d1");
         LevelData::SetPlayTime(2, LevelData::Diff::d1, 4);
         MyEventBusiness::game_over(0.94f, 1.0f);
       },
       "level_fail", Params({{"star_index", "0"}, {"song_index", "2"}, {"song_mode", "简单"}, {"time_index", "4"}})},
      {"game over at 95 %",
       [&] {
         song(2, "d1");
         // Same state as the case before, so only the progress differs: 0.94 reports a fail, while
         // 0.95 itself already counts as complete.
         LevelData::SetPlayTime(2, LevelData::Diff::d1, 4);
         PrefKeys::NowGrade.At(2, "d1").Set("SS");
         MyEventBusiness::game_over(0.95f, 1.0f);
       },
       "level_complete",
       Params({{"star_index", "0"},
               {"song_index", "2"},
               {"song_mode", "简单"},
               {"time_index", "4"},
               {"stage_obtain", "SS"}})},
      {"unknown grade: F",
       [&] {
         song(2, "d1");
         // Q is not a known grade, so the event carries F and the log names the value. No play
         // count is stored here, hence time_index 0.
         PrefKeys::NowGrade.At(2, "d1").Set("Q");
         MyEventBusiness::level_complete();
       },
       "level_complete",
       Params({{"star_index", "0"},
               {"song_index", "2"},
               {"song_mode", "简单"},
               {"time_index", "0"},
               {"stage_obtain", "F"}})},
      {"endless: the play's speed",
       [&] {
         song(3, "d2", 1);
         // A progress of 0.2 would be a fail in a normal play, but the endless flag is looked at
         // first. As a float, 1.255 lies just below that value, so two decimals give 1.25.
         MyEventBusiness::game_over(0.2f, 1.255f);
       },
       "unlimited_mode", Params({{"star_index", "0"}, {"song_index", "3"}, {"song_speed", "1.25"}})},
      {"spaces as -",
       [&] {
         song(4, "d1");
         MyEventBusiness::ad_reward("广告 开局 双倍血");
       },
       "ad_reward2", Params({{"level_index", "level4"}, {"star_index", "0"}, {"ad_sceen", "广告-开局-双倍血"}})},
      {"spend", [&] { MyEventBusiness::gem_spend(3, spend_source::tili); }, "gem_spend",
       Params({{"star_index", "0"}, {"gemspend_amount", "3"}, {"spend_source", "补全体力"}})},
      {"purchase of an unknown product: no value", [&] { MyEventBusiness::purchase("gold_bar"); }, "purchase",
       Params({{"star_index", "0"}, {"purchase_sceen", "gold_bar"}})},
      {"turntable", [&] { MyEventBusiness::touch_turntable(); }, "touch_turntable", json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case keeps state from leaking: the play count of 4 set by one case must
    // not show up in the next.
    Analytics a;
    c.setUp();
    const json last = a.Last();
    EXPECT_EQ(last["event"], c.event);
    EXPECT_EQ(last["params"], c.params);
    // Checked in both directions. The cases after the unknown grade expect no such line, so the
    // log must not carry over from one fixture to the next.
    EXPECT_EQ(Log::Contains("unknown:Q"), std::string(c.name) == "unknown grade: F");
  }
}

TEST(AnalyticsEvents, LabelsAndNumbersOutsideTheTables) {
  EXPECT_EQ(toCNString(gain_source::libao), "礼包");
  EXPECT_EQ(toCNString(gain_source::AD), "广告");
  EXPECT_EQ(toCNString(spend_source::level), "3点体力");
  // A value cast from outside the enum has no label and comes back as its decimal number.
  EXPECT_EQ(toCNString(song_mode(7)), "7");
  EXPECT_EQ(toCNString(gain_source(9)), "9");
}

TEST(AnalyticsEvents, CoinChangesReportTheirSourceBeforeTheBalanceChanges) {
  Analytics a;
  // The fixture does not fill the hooks, and they have to be in place before the first coin change
  // for that change to be reported.
  AnalyticsAgent::FillHooks();
  PrefKeys::NowStarNum.At(7).Set(2);
  UserData::AddCoinNum(60, gain_source::sign_in);
  UserData::ReduceCounNum(20, spend_source::unlock);
  const auto lines = a.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["params"], Params({{"star_index", "2"}, {"gemgain_amount", "60"}, {"gain_source", "签到"}}));
  EXPECT_EQ(lines[1]["params"], Params({{"star_index", "2"}, {"gemspend_amount", "20"}, {"spend_source", "解锁歌曲"}}));
  // 0 + 60 - 20 = 40, so reporting leaves the amounts themselves alone.
  EXPECT_EQ(UserData::GetCoinNum(), 40);
}

TEST(AnalyticsEvents, TheEventButtonsAndTheEditor) {
  Analytics a;
  LevelData::SetNowMusicID(2);
  MyEventBtn* btn = GameObject::Create("signBtn")->AddComponent<MyEventBtn>();
  const std::pair<MyEventBtn::BtnName, const char*> kinds[] = {
      {MyEventBtn::BtnName::level_start, "level_start"},
      {MyEventBtn::BtnName::signin, "touch_signin"},
      {MyEventBtn::BtnName::turntable, "touch_turntable"},
  };
  for (const auto& [kind, event] : kinds) {
    btn->btnName = kind;
    btn->OnClick();
    EXPECT_EQ(a.Last()["event"], event);
  }
  // No button kind has the value 5. The click is logged and sends nothing, so the count below
  // stays at the three events from the loop.
  btn->btnName = MyEventBtn::BtnName(5);
  btn->OnClick();
  EXPECT_TRUE(Log::Contains("unknown btn:5"));
  EXPECT_EQ(a.Lines().size(), 3u);
  // In the editor nothing reaches the host; the log keeps the event.
  Device::Current().SetPlatform(PlatformKind::Editor);
  MyEventBusiness::touch_signin();
  EXPECT_EQ(a.Lines().size(), 3u);
  EXPECT_TRUE(Log::Contains("log event:touch_signin, par:{}"));
}

TEST(AnalyticsEvents, WithoutTheHostTheEventIsLoggedAndGoesNoFurther) {
  // A bare world in place of the fixture, so no analytics host is installed when Init looks for
  // one.
  TestWorld tw;
  tw.InstallMemoryStore();
  MyEventManager::Init();
  EXPECT_TRUE(Log::Contains("MyEventManager.Init: no host class com.velnor.myevent.MyEventManager"));
  MyEventBusiness::touch_turntable();
  EXPECT_TRUE(Log::Contains("log event:touch_turntable, par:{}"));
}

}  // namespace
