// The game binary as a script or a shell sees it: bad command lines and settings are refused
// or warned about with their reason, stop signals end a run with its report and store kept
// and a status that says so, and the frame rate does not change how presses are judged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One run of the game with its output in files of a fresh folder, which is also its data folder.
class GameProcess {
 public:
  explicit GameProcess(const std::string& name)
      : dir_(fs::temp_directory_path() / ("sb-game-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  // `makesGlContext`: the run draws, and in a sanitizer build the GL driver, unloaded before the
  // leak check, would leave its own allocations reported as leaks: that run skips the check.
  void Start(std::vector<std::string> args, bool makesGlContext = false) {
    args.insert(args.begin(), {SB_GAME_BINARY, "--data-dir", data().string()});
    const std::string out = (dir_ / "stdout").string(), err = (dir_ / "stderr").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      if (makesGlContext) ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  // The exit status, or 1000 + the signal that killed it.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  int Run(std::vector<std::string> args, bool makesGlContext = false) {
    Start(std::move(args), makesGlContext);
    return Wait();
  }
  void Signal(int signal) const { ::kill(pid_, signal); }

  const fs::path& dir() const { return dir_; }
  fs::path data() const { return dir_ / "data"; }
  std::string out() const { return ReadText(dir_ / "stdout"); }
  std::string err() const { return ReadText(dir_ / "stderr"); }
  std::string log() const { return ReadText(data() / "slashbeat.log"); }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
};

TEST(GameRunTest, BadCommandLinesAndSettingsAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the run's own folder
    int status;
    const char* message;  // on stderr
  };
  const Case cases[] = {
      {"a song number past 32 bits", {"--song", "4294967297"}, 2, "--song needs a whole number from 1 to 152"},
      {"song 0", {"--song", "0"}, 2, "--song needs a whole number from 1 to 152, not '0'"},
      {"a sign that is not a minus", {"--song", "+5"}, 2, "not '+5'"},
      {"frames past 32 bits", {"--frames", "4294967296"}, 2, "--frames needs a whole number from 0 to 2147483647"},
      {"negative frames", {"--frames", "-5"}, 2, "not '-5'"},
      {"a width past 32 bits", {"--size", "4294967836x960"}, 2, "not '4294967836x960'"},
      {"a window too small", {"--size", "10x960"}, 2, "--size needs WIDTHxHEIGHT from 64"},
      {"no plays", {"--plays", "0"}, 2, "--plays needs a whole number from 1"},
      {"an input script that is a folder", {"--input-script", "@"}, 2, "is a folder, not a script"},
      {"a missing input script", {"--input-script", "@/none.txt"}, 2, "cannot read the input script"},
      {"a report that is a folder", {"--report", "@"}, 2, "--report: cannot write"},
      {"a report in a missing folder", {"--report", "@/none/r.json"}, 2, "there is no folder"},
      {"a screenshot in a missing folder", {"--screenshot", "@/none/s.png"}, 2, "there is no folder"},
      {"a report the system refuses",
       {"--headless", "--frames", "3", "--report", "/proc/sb-report.json"},
       1,
       "the report was not written to /proc/sb-report.json"},
      {"a screenshot whose frame never comes",
       {"--headless", "--frames", "3", "--screenshot", "@/s.png", "--screenshot-frame", "50"},
       1,
       "the screenshot was not written to"},
      {"a sample rate past 32 bits",
       {"--headless", "--frames", "3", "--set", "audio_sample_rate=4294967297"},
       0,
       "audio_sample_rate is out of range ('4294967297', from 8000 to 192000); using 48000"},
      {"a frame rate not offered",
       {"--headless", "--frames", "3", "--set", "frame_rate=45"},
       0,
       "frame_rate must be 30, 60, 90 or 120, not 45; using 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameProcess game("args");
    std::vector<std::string> args;
    for (std::string a : c.args) {
      if (a[0] == '@') a = game.dir().string() + a.substr(1);
      args.push_back(a);
    }
    const bool draws = std::find(args.begin(), args.end(), "--screenshot") != args.end() &&
                       std::find(args.begin(), args.end(), "--headless") != args.end();
    EXPECT_EQ(c.status, game.Run(args, draws));
    EXPECT_NE(std::string::npos, game.err().find(c.message)) << game.err();
  }
}

TEST(GameRunTest, AStoppedHeadlessRunKeepsItsReportAndStore) {
  const int signals[] = {SIGTERM, SIGINT};
  for (const int signal : signals) {
    SCOPED_TRACE(signal);
    GameProcess game("stop");
    const std::string report = (game.dir() / "r.json").string();
    // An endless play runs until it is stopped.
    game.Start({"--headless", "--song", "1", "--endless", "--autoplay", "--report", report});
    bool started = false;
    for (int i = 0; i < 3000 && !started; ++i) {
      started = game.log().find("play started: song 1 d1") != std::string::npos;
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(started) << game.log();
    game.Signal(signal);
    EXPECT_EQ(128 + signal, game.Wait());

    EXPECT_NE(std::string::npos, game.out().find("not ended")) << game.out();
    EXPECT_NE(std::string::npos, game.out().find("stopped by signal " + std::to_string(signal))) << game.out();
    const nlohmann::json r = nlohmann::json::parse(ReadText(report), nullptr, false);
    ASSERT_TRUE(r.is_object()) << ReadText(report);
    EXPECT_EQ(1, r["song"]);
    EXPECT_EQ(true, r["endless"]);
    SqlitePreferenceStore store((game.data() / "prefs.sqlite").string());
    EXPECT_EQ(1, store.GetInt("NowMusicID", 0));
    EXPECT_EQ(1, store.GetInt("isWJ", 0));
    EXPECT_EQ(1, store.GetInt("isFirstPlayed", 0));
  }
}

TEST(GameRunTest, TheFrameRateDoesNotChangeTheJudgements) {
  // The notes of song 1, from a play at the default rate.
  GameProcess probe("notes");
  const std::string notesReport = (probe.dir() / "notes.json").string();
  ASSERT_EQ(0, probe.Run({"--headless", "--song", "1", "--autoplay", "--frames", "1800", "--report", notesReport}));
  // The notes after the grace period (the first 6 s of play, lead-in included), where every
  // grade still counts as itself; the song's first notes come within it.
  const nlohmann::json probeReport = nlohmann::json::parse(ReadText(notesReport));
  nlohmann::json notes = nlohmann::json::array();
  for (const auto& n : probeReport["judgements"]) {
    if (n["startSample"].get<int64_t>() >= 4 * 48000) notes.push_back(n);
  }
  ASSERT_GE(notes.size(), 8u);

  // Presses early, late, far early and none at all, each well inside its grade at any frame
  // length up to 1600 samples (30 fps), released 400 samples later or after a held note.
  const int offsets[] = {-800, 1600, -6800, 0};
  std::ostringstream script;
  int lastNote = 0;
  for (size_t i = 0; i < 8; ++i) {
    const int start = notes[i]["startSample"], end = notes[i]["endSample"], lane = notes[i]["lane"];
    lastNote = end;
    if (i % 4 == 3) continue;
    script << start + offsets[i % 4] << ' ' << lane << " down\n"
           << std::max(start + offsets[i % 4], end) + 400 << ' ' << lane << " up\n";
  }

  std::vector<nlohmann::json> plays;
  for (const int fps : {30, 60, 120}) {
    SCOPED_TRACE(fps);
    GameProcess game("fps" + std::to_string(fps));
    const fs::path scriptFile = game.dir() / "presses.txt";
    std::ofstream(scriptFile) << script.str();
    const std::string report = (game.dir() / "r.json").string();
    // Until one second after the last note: the lead-in is 3 s, and the clip plays at 48 kHz.
    const int frames = (lastNote / 48000 + 5) * fps;
    ASSERT_EQ(0, game.Run({"--headless", "--song", "1", "--input-script", scriptFile.string(), "--frames",
                           std::to_string(frames), "--set", "frame_rate=" + std::to_string(fps), "--report", report}));
    // Each frame is one step of the setting (the first frame starts the clock).
    int ran = 0;
    double gameTime = 0;
    const std::string out = game.out();
    const size_t at = out.find("headless: ");
    ASSERT_NE(std::string::npos, at) << out;
    ASSERT_EQ(2, std::sscanf(out.c_str() + at, "headless: %d frames, %lf s", &ran, &gameTime)) << out;
    EXPECT_EQ(frames, ran);
    EXPECT_NEAR(double(frames) / fps, gameTime, 1.0 / fps + 0.01);
    nlohmann::json play = nlohmann::json::parse(ReadText(report));
    for (auto& j : play["judgements"]) j.erase("judgedAt");  // when within the frame it was seen
    plays.push_back(play);
  }
  std::vector<int> grades;
  for (const auto& j : plays[0]["judgements"]) {
    if (j["startSample"].get<int64_t>() >= 4 * 48000) grades.push_back(j["grade"]);
  }
  ASSERT_GE(grades.size(), 8u) << plays[0].dump();
  grades.resize(8);
  EXPECT_EQ((std::vector<int>{4, 3, 1, 0, 4, 3, 1, 0}), grades);
  EXPECT_EQ(plays[0]["judgements"], plays[1]["judgements"]);
  EXPECT_EQ(plays[0]["judgements"], plays[2]["judgements"]);
  EXPECT_EQ(plays[0]["totals"], plays[1]["totals"]);
  EXPECT_EQ(plays[0]["totals"], plays[2]["totals"]);
}

}  // namespace

// A headless run ends once what its plays store is stored: a trial that unlocks its song
// stores the play's result as a play of an open song does, one that does not pays its coins;
// and a run of several plays goes back to the song list after each result and plays on.
TEST(GameRunTest, HeadlessPlaysEndOnceTheirOutcomeIsStoredAndPlayOn) {
  {
    SCOPED_TRACE("a trial that unlocks song 5");
    GameProcess game("trial5");
    ASSERT_EQ(0, game.Run({"--headless", "--song", "5", "--autoplay"})) << game.err();
    SqlitePreferenceStore store((game.data() / "prefs.sqlite").string());
    EXPECT_EQ(1, store.GetInt("Unlocked5", 0));
    EXPECT_GT(store.GetInt("NowLevelScore5d1", 0), 0);
    EXPECT_EQ("SSS", store.GetString("NowGrade5d1", ""));
    EXPECT_EQ(1, store.GetInt("pass5", 0));
  }
  {
    SCOPED_TRACE("a trial of song 30, which needs more than one play");
    GameProcess game("trial30");
    ASSERT_EQ(0, game.Run({"--headless", "--song", "30", "--autoplay"})) << game.err();
    SqlitePreferenceStore store((game.data() / "prefs.sqlite").string());
    EXPECT_EQ(0, store.GetInt("Unlocked30", 0));
    EXPECT_FLOAT_EQ(1.0f, store.GetFloat("ADUnlockPer30", 0));
    EXPECT_EQ(5, store.GetInt("CoinNum", 0)) << "a whole trial pays 5 coins";
  }
  {
    SCOPED_TRACE("three plays of song 2");
    GameProcess game("plays3");
    const std::string report = (game.dir() / "r.json").string();
    ASSERT_EQ(0, game.Run({"--headless", "--song", "2", "--autoplay", "--plays", "3", "--report", report}))
        << game.err();
    const nlohmann::json r = nlohmann::json::parse(ReadText(report), nullptr, false);
    ASSERT_TRUE(r.is_array()) << ReadText(report);
    ASSERT_EQ(3u, r.size());
    for (const nlohmann::json& play : r) {
      EXPECT_EQ(2, play["song"]);
      EXPECT_EQ(true, play["totals"]["isPass"]);
    }
    SqlitePreferenceStore store((game.data() / "prefs.sqlite").string());
    EXPECT_EQ(3, store.GetInt("LevelFirstIn2easy", 0)) << "three plays counted";
  }
}
