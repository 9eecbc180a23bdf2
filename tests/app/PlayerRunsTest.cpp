// The game as a player drives it through whole plays: the real program, headless, run by UI
// scripts; what it stored is read back from its SQLite file afterwards. (Long runs: ctest
// label "slow".)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "economy/LocalDateTime.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "server/ScoreStore.h"
#include "tests/app/GameRun.h"

namespace {

TEST(NewPlayerRun, TutorialThenSongThreeFromTheListStoresItsResult) {
  GameRun run;
  run.Game(std::string(SB_SCRIPTS_DIR) + "/new-player.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(store.GetInt("isFirstPlayed", 0), 1);
  EXPECT_EQ(store.GetInt("NowMusicID", 0), 3);
  EXPECT_EQ(store.GetInt("CoinNum", 0), 5);
  EXPECT_GT(store.GetInt("NowLevelScore3d1", 0), 0);
  EXPECT_EQ(store.GetString("NowGrade3d1", "W"), "SSS");
  EXPECT_EQ(store.GetInt("LevelFirstIn3easy", 0), 1);
  EXPECT_EQ(store.GetInt("NowStarNum3", 0), 2);  // 3 stars: passed, and SS on "d1"
  EXPECT_EQ(store.GetInt("RankScore3", 0), store.GetInt("NowLevelScore3d1", -1));
  EXPECT_FLOAT_EQ(store.GetFloat("hitVolume", 0), 0.75f);
}

TEST(ShopRun, ANewPlayerBuysTheSmallDiamondPackThroughTheBillingCard) {
  GameRun run;
  run.Game(std::string(SB_SCRIPTS_DIR) + "/shop-purchase.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  {
    SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
    EXPECT_EQ(store.GetInt("IsAgreePrivacy", 0), 1);
    EXPECT_EQ(store.GetInt("CoinNum", 0), 60);
    EXPECT_EQ(store.GetInt("IAPOwn_dim_p1", 0), 1);
  }
  // The billing service used the pack up, and the analytics service wrote the events.
  std::ifstream billing(run.dir / "data" / "billing.json");
  const nlohmann::json account = nlohmann::json::parse(billing, nullptr, false);
  EXPECT_TRUE(account.value("pending", nlohmann::json::array()).empty()) << account.dump();
  std::ifstream events(run.dir / "data" / "analytics.jsonl");
  std::vector<std::string> names;
  for (std::string line; std::getline(events, line);)
    names.push_back(nlohmann::json::parse(line, nullptr, false).value("event", ""));
  const auto purchase = std::find(names.begin(), names.end(), "purchase");
  ASSERT_NE(purchase, names.end());
  EXPECT_NE(std::find(purchase, names.end(), "gem_gain"), names.end()) << "the bought diamonds after the purchase";
}

TEST(AnalyticsRun, APlayWritesItsEventsToTheAnalyticsFile) {
  GameRun run;
  run.Game(run.Script("wait-for award/get_btn_2 300\nclick award/get_btn_2\nwait 1\nquit\n"),
           "--song 10 --autoplay");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(run.dir / "data" / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  ASSERT_EQ(lines.size(), 2u) << run.output;
  // The music's end, then the result's coins.
  EXPECT_EQ(lines[0]["event"], "level_complete");
  EXPECT_EQ(lines[0]["params"]["song_index"], "10");
  EXPECT_EQ(lines[0]["params"]["time_index"], "1");
  EXPECT_EQ(lines[0]["params"]["stage_obtain"], "SSS");
  EXPECT_EQ(lines[1]["event"], "gem_gain");
  EXPECT_EQ(lines[1]["params"]["gain_source"], "结算奖励");
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(lines[1]["params"]["gemgain_amount"], std::to_string(store.GetInt("CoinNum", 0)));
  for (const auto& line : lines) EXPECT_TRUE(line["time"].is_string());
}

TEST(ReviveRun, AVideoReviveThenTheFinishedPlaysMedalAndMultipliedCoins) {
  GameRun run;
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");
  run.Game(std::string(SB_SCRIPTS_DIR) + "/revive-medal.txt", "--song 1 --diff d2 --autoplay");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  // The taps that cost the health may catch a note early or miss it: the play ends at 99.5 %
  // or more either way, a gold medal.
  const std::string medal = store.GetString("NowLevelMedal1", "");
  EXPECT_TRUE(medal == "J1" || medal == "J2" || medal == "J3") << medal;
  EXPECT_EQ(store.GetInt("CoinNum", -1), 20);
  EXPECT_EQ(store.GetInt("coinget", -1), 1);
  const std::string grade = store.GetString("NowGrade1d2", "W");
  EXPECT_TRUE(grade == "SS" || grade == "SSS") << grade;
}

TEST(EnergyRun, AnHourAwayBringsTenPointsBack) {
  GameRun run;
  // No ads fill in this run: the interstitial after the third result is the ad tests' business.
  run.Game(std::string(SB_SCRIPTS_DIR) + "/energy-day.txt", "--autoplay --set ad_fill_rate=0");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int left = 0, countdown = 0;
  LocalDateTime closedAt;
  {
    SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
    left = store.GetInt("TestEnergy", -1);
    countdown = store.GetInt("ExitGameEnergyTime_tili", -1);
    ASSERT_TRUE(LocalDateTime::Parse(store.GetString("endGameTime_tili", ""), closedAt));
  }
  // Four starts at 3 from 20, and what came back during the plays.
  ASSERT_GE(left, 8);
  ASSERT_LE(left, 9);
  ASSERT_GT(countdown, 0);
  // The builtin server's clock moves on to an hour after the game was closed (a headless run's
  // game clock runs ahead of the real one, so the offset starts from the stored time).
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const long long offset = std::llround(closedAt.SecondsSince(LocalDateTime::FromUnixLocal(now))) + 3600;
  // Ten points; one more only if the countdown ran out in the second or two of the restart.
  const std::string expected = std::to_string(left + 10) + "/20";
  run.Game(run.Script("wait-for JeSuan/tltie/songName 20\nwait 1\nexpect Top/TiLi/num " + expected + "\nquit\n"),
           "--set builtin_clock_offset=" + std::to_string(offset));
  if (countdown > 3) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
  } else {
    EXPECT_TRUE(run.exitCode == 0 || run.output.find(std::to_string(left + 11) + "/20") != std::string::npos)
        << run.output;
  }
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_GE(store.GetInt("TestEnergy", -1), left + 10);
}

TEST(ReplayRun, AReplayCountsASecondPlayAndTheBoardShowsTheUploadedBest) {
  GameRun run;
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");  // a returning player on song 1
  const int playsBefore =
      SqlitePreferenceStore((run.dir / "data" / "prefs.sqlite").string()).GetInt("LevelFirstIn1easy", 0);
  std::ifstream in(std::string(SB_SCRIPTS_DIR) + "/rank-after-replay.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  for (size_t at = script.find("@DIR@"); at != std::string::npos; at = script.find("@DIR@"))
    script.replace(at, 5, run.dir.string());
  run.Game(run.Script(script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(store.GetInt("LevelFirstIn1easy", 0), playsBefore + 2);  // the play and its replay
  EXPECT_EQ(store.GetInt("CoinNum", 0), 10);
  const int best = store.GetInt("RankScore1", 0);
  EXPECT_GT(best, 0);
  // Both boards show the uploaded best in the one row of the player.
  for (const char* board : {"result-board.json", "main-board.json"}) {
    std::ifstream dump(run.dir / board);
    const nlohmann::json scene = nlohmann::json::parse(dump, nullptr, false);
    std::string score = "(no row)";
    for (const auto& w : scene.value("widgets", nlohmann::json::array()))
      if (w.value("path", "").find("RankPanel/Grid/RankItem/lbScore") != std::string::npos) score = w.value("text", "");
    EXPECT_EQ(score, std::to_string(best)) << board;
  }
  // The builtin server keeps the board in the data folder.
  EXPECT_TRUE(std::filesystem::exists(run.dir / "data" / "scores.sqlite"));
}

// The profile set through its panel (the name typed, icon 15 picked) shows on the badge, and
// a play's upload takes both to the board: the builtin server's rows and the board's row.
TEST(ProfileRun, TheTypedNameAndIconFifteenReachTheBadgeAndTheBoard) {
  GameRun run;
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");  // a returning player on song 1
  std::ifstream in(std::string(SB_SCRIPTS_DIR) + "/profile-board.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  for (size_t at = script.find("@DIR@"); at != std::string::npos; at = script.find("@DIR@"))
    script.replace(at, 5, run.dir.string());
  run.Game(run.Script(script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  {
    SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
    EXPECT_EQ(store.GetString("USER_NAME", ""), "Aurora Nightingale");
    EXPECT_EQ(store.GetInt("ICON_INDEX", 0), 15);
  }
  std::string error;
  auto scores = ScoreStore::Open("sqlite:" + (run.dir / "data" / "scores.sqlite").string(), error, 1);
  ASSERT_TRUE(scores) << error;
  const std::vector<BoardRow> rows = scores->Top("level1", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Aurora Nightingale");
  EXPECT_EQ(rows[0].head, 15);
  std::ifstream dump(run.dir / "board.json");
  const nlohmann::json scene = nlohmann::json::parse(dump, nullptr, false);
  std::string icon = "(no row)";
  for (const auto& w : scene.value("widgets", nlohmann::json::array()))
    if (w.value("path", "").find("RankPanel/Grid/RankItem/") != std::string::npos && w.value("kind", "") == "texture")
      icon = w.value("sprite", "");
  EXPECT_NE(icon.find("icon/15"), std::string::npos) << icon;
}

// Two days of the daily rewards: day 1 claimed, the game closed, the builtin server's clock a
// day later, day 2 claimed, a lottery spin through the desktop ad host, a daily gift.
TEST(DailyRun, TwoServerDaysOfSignInASpinAndAGift) {
  GameRun run;
  run.Game(std::string(SB_SCRIPTS_DIR) + "/daily-day1.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  LocalDateTime seen;
  {
    SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
    EXPECT_EQ(1, store.GetInt("dayHasGet1", -1));
    EXPECT_EQ(1, store.GetInt("getTime", -1));
    EXPECT_EQ(20, store.GetInt("CoinNum", -1));
    ASSERT_TRUE(LocalDateTime::Parse(store.GetString("netTimeSeen", ""), seen));
  }
  // A day after the latest server time the game saw (a headless run's clock runs ahead of
  // the real one).
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const long long offset = std::llround(seen.SecondsSince(LocalDateTime::FromUnixLocal(now))) + 86400;
  run.Game(std::string(SB_SCRIPTS_DIR) + "/daily-day2.txt",
           "--set builtin_clock_offset=" + std::to_string(offset) + " --set ad_load_delay=0");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(1, store.GetInt("dayHasGet2", -1));
  EXPECT_EQ(2, store.GetInt("getTime", -1));
  EXPECT_EQ(0, store.GetInt("reFreshTime", -1));
  EXPECT_EQ(1, store.GetInt("lotteryTimes", -1));
  EXPECT_EQ(2, store.GetInt("ChoujiangLeft", -1));
  EXPECT_EQ(0, store.GetInt("lotteryPending", -1)) << "the prize was paid";
  EXPECT_EQ(1, store.GetInt("libao", -1));
  // Day 1's 20, a first spin's prize (rows 2 to 7: 12 to 28 coins, or minutes) and the gift.
  const int coins = store.GetInt("CoinNum", -1);
  EXPECT_GE(coins, 20 + 6);
  EXPECT_LE(coins, 20 + 28 + 19);
  // Day 2's 30 minutes, less the time since, and the spin's minutes if it gave minutes.
  EXPECT_GT(store.GetFloat("wuxianleft", 0), 25 * 60);
}

}  // namespace

namespace {

// The ways out of a play a player expects: each script checks the list's energy itself.
TEST(WaysOutRun, PauseRetryTakesItsEnergyAndPauseQuitStoresNothing) {
  GameRun run;
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");  // a returning player on song 1
  run.Game(std::string(SB_SCRIPTS_DIR) + "/pause-quit-retry.txt", "");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(store.GetInt("TestEnergy", -1), 14);  // the start and the retry
  EXPECT_FALSE(store.HasKey("NowLevelScore1d1"));
  EXPECT_FALSE(store.HasKey("NowGrade1d1"));
  EXPECT_FALSE(store.HasKey("pass1"));
  EXPECT_EQ(store.GetInt("CoinNum", 0), 0);
}

TEST(WaysOutRun, BackFromTheGoldSwordOfferGivesTheEnergyBack) {
  GameRun run;
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");
  run.Game(std::string(SB_SCRIPTS_DIR) + "/preplay-back.txt", "");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(store.GetInt("TestEnergy", -1), 20);
  EXPECT_EQ(store.GetInt("LevelFirstIn1easy", -1), 0) << "no play was counted";
}

TEST(WaysOutRun, AFailedTutorialSkippedLandsOnTheSongList) {
  GameRun run;
  run.Game(std::string(SB_SCRIPTS_DIR) + "/tutorial-skip.txt", "");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SqlitePreferenceStore store((run.dir / "data" / "prefs.sqlite").string());
  EXPECT_EQ(store.GetInt("isFirstPlayed", 0), 1);
}

}  // namespace
