// The game on a data folder it cannot fully use, as a player meets it: the builtin server's
// file refused (the boards offline, no request to a host named "builtin"), and a full disk
// (the notice on the song list and the result, and the exit status that says so).
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "tests/app/GameRun.h"

namespace {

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
    run.Game(run.Script("wait-for btnAgree 10\nclick btnAgree\nwait-for JeSuan/tltie/songName 10\nwait 1\n"
                        "click StartPanel/rankBtn\n"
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
  run.Game(run.Script("wait-for btnAgree|award/get_btn_2 200\nclick-if btnAgree\nwait-for award/get_btn_2 200\n"
                      "expect JieSuan/SaveNotice/Strip/Label " +
                      full +
                      "\nclick award/get_btn_2\nwait-for returnBTN/home|Advertisement/Close 5\n"
                      "click-if Advertisement/Close\nwait-for returnBTN/home 5\nclick returnBTN/home\n"
                      "wait-for btnAgree|JeSuan/tltie/songName 10\nclick-if btnAgree\n"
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

}  // namespace
