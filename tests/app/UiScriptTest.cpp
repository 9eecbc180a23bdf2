// The game as a player drives it: the real program, headless, run by UI scripts; what it
// stored is read back from its SQLite file afterwards.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "app/UiScript.h"
#include "economy/LocalDateTime.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {

struct GameRun {
  std::filesystem::path dir;
  int exitCode = -1;
  std::string output;

  GameRun() {
    static std::mt19937_64 rng{std::random_device{}()};
    dir = std::filesystem::temp_directory_path() / ("sb-ui-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
  }
  ~GameRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Game(const std::string& script, const std::string& flags = "--autoplay") {
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = std::string(SB_GAME_EXE) + " --headless " + flags + " --data-dir " +
                            (dir / "data").string() + " --ui-script " + script + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
  }
  std::string Script(const std::string& text) {
    const std::string path = (dir / "script.txt").string();
    std::ofstream(path) << text;
    return path;
  }
};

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
  EXPECT_EQ(store.GetInt("CoinNum", -1), 10);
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

// The builtin server refused its file (a folder, or a FIFO, in place of the boards' file): the
// game runs offline, asks no host named "builtin", and the board says it is offline.
TEST(BuiltinServerRun, AServerThatCannotStartLeavesTheBoardsOffline) {
  const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0644)); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    GameRun run;
    run.Game(run.Script("quit\n"), "--song 1 --frames 2");  // a returning player, on the list next
    std::filesystem::remove(run.dir / "data" / "scores.sqlite");
    make(run.dir / "data" / "scores.sqlite");
    run.Game(run.Script("wait-for JeSuan/tltie/songName 10\nwait 1\nclick StartPanel/rankBtn\n"
                        "wait-for RankPanel/Offline 5\nexpect RankPanel/Offline Offline: the board cannot be reached\n"
                        "wait 1\nquit\n"),
             "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(run.dir / "data" / "slashbeat.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("the builtin server did not start"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("score server: offline; /getTop not sent"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("url:builtin"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("server time: no time site to ask"), std::string::npos) << log.str();
  }
}

// A data folder that is full (a small tmpfs, in this test process's own mount namespace, which
// the game inherits): the song list and the result say the progress cannot be saved, and the
// run ends with status 3 and the reason; with room again, the next run saves and ends with 0.
TEST(FullDiskRun, TheNoticeIsShownAndTheRunEndsWithTheReason) {
  GameRun run;
  const std::filesystem::path data = run.dir / "data";
  std::filesystem::create_directories(data);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=4m") != 0)
    GTEST_SKIP() << "no permission to mount a tmpfs here";
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");  // a returning player, on the list next
  ASSERT_EQ(run.exitCode, 0) << run.output;
  {
    std::ofstream filler(data / "filler");
    const std::string block(4096, 'f');
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
    }
  }
  // Straight into a play (without the server clock, energy would refuse one from the list).
  const std::string full = "Progress cannot be saved: the disk is full";
  run.Game(run.Script("wait-for award/get_btn_2 200\nexpect JieSuan/SaveNotice/Strip/Label " + full +
                      "\nclick award/get_btn_2\nwait-for returnBTN/home 5\nclick returnBTN/home\n"
                      "wait-for JeSuan/tltie/songName 10\nwait 1\nexpect SaveNotice/Strip/Label " +
                      full + "\nquit\n"),
           "--autoplay --song 1");
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("slashbeat: progress not saved: the disk is full ("), std::string::npos) << run.output;

  std::filesystem::remove(data / "filler");
  run.Game(run.Script("quit\n"), "--song 1 --frames 2");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("progress not saved"), std::string::npos) << run.output;
  ::umount2(data.c_str(), MNT_DETACH);
}

TEST(UiScriptRun, ALineThatCannotRunStopsWithItsNumberAndReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 0.2\nclick noSuchButton\nquit\n", "line 3: click noSuchButton: no active, visible clickable object"},
      {"\n# comment\nexpect JeSuan/ID 9.\n", "line 4: expect JeSuan/ID: shows '1.', not '9.'"},
      {"wait-for nothingHere 0.5\n", "line 2: wait-for nothingHere: not shown within 0.5 s"},
      {"jump 3\n", "line 2: unknown command 'jump'"},
  };
  for (const auto& [script, reason] : cases) {
    GameRun run;
    // A returning player lands on the list (the script's first line waits for it).
    run.Game(run.Script("quit\n"), "--song 1 --frames 2");
    run.Game(run.Script(std::string("wait 0.5\n") + script), "");
    EXPECT_NE(run.exitCode, 0) << script;
    EXPECT_NE(run.output.find(reason), std::string::npos) << script << "\n" << run.output;
  }
}

TEST(UiScriptParse, RejectsMalformedLinesWithTheirNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"tap 10\n", "line 1: tap takes 2 arguments"},
      {"quit\nwait soon\n", "line 2: 'soon' is not a number"},
      {"key Hyper\n", "line 1: unknown key 'Hyper'"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(UiScript::Parse(text, error)) << text;
    EXPECT_EQ(error, reason);
  }
  std::string error;
  EXPECT_TRUE(UiScript::Parse("# ok\n\nexpect a/b two words\nquit\n", error)) << error;
}

}  // namespace
