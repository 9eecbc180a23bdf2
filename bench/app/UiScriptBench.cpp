// What a UI script costs a headless run: the CPU of the game (its own executable) playing 60
// seconds of song 1 with the bot, without a UI script, with one that dumps the scene half-way
// and takes a picture at the end (drawing only that frame), and with the same script drawing
// every frame as it did before (--draw-every-frame). The ratios to the plain play are the
// headline: a UI script should cost at most three times the play.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The CPU seconds (user and system) of one run of the game with `extra` arguments; -1 when it
// could not run or failed.
double RunCpu(const fs::path& dir, const std::string& name, const std::vector<std::string>& extra) {
  const fs::path data = dir / (name + "-data");
  fs::remove_all(data);
  std::vector<std::string> args = {SB_APP_EXE, "--headless", "--song",     "1",        "--diff",
                                   "d2",       "--autoplay", "--data-dir", data.string(), "--res-dir",
                                   SB_BENCH_RES_DIR};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string log = (dir / (name + ".log")).string();
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, SB_APP_EXE, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: the game failed (see %s)\n", name.c_str(), log.c_str());
    return -1;
  }
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("sb_ui_script_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // 60 s at the default 60 frames a second; the script ends at the same frame.
  const std::string script = (dir / "script.txt").string();
  std::ofstream(script) << "wait 30\ndump " << (dir / "half.json").string() << "\nwait 30\nshot "
                        << (dir / "end.png").string() << "\nquit\n";
  const double plain = RunCpu(dir, "plain", {"--frames", "3601"});
  const double script1 = RunCpu(dir, "ui-script", {"--ui-script", script});
  const double every = RunCpu(dir, "every-frame", {"--ui-script", script, "--draw-every-frame"});
  std::printf("play_headless_60s_cpu: %.2f s\n", plain);
  std::printf("play_headless_60s_ui_script_cpu: %.2f s\n", script1);
  std::printf("play_headless_60s_ui_script_every_frame_cpu: %.2f s\n", every);
  if (plain > 0 && script1 > 0) std::printf("ui_script_cpu_ratio: %.2f x\n", script1 / plain);
  if (plain > 0 && every > 0) std::printf("ui_script_every_frame_cpu_ratio: %.2f x\n", every / plain);
  const bool ok = plain > 0 && script1 > 0 && every > 0 && fs::exists(dir / "end.png") && fs::exists(dir / "half.json");
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
