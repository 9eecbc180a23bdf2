#pragma once
// The real program run headless by a UI script in a fresh folder of its own (its data in
// "data" there), its exit code and what it printed kept; the folder goes with the object.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/platform/SqlitePreferenceStore.h"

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
    output = Read(out);
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // An int the run stored, or -1.
  int Key(const std::string& key) const {
    SqlitePreferenceStore store((dir / "data" / "prefs.sqlite").string());
    return store.GetInt(key, -1);
  }
  std::string Script(const std::string& text) {
    const std::string path = (dir / "script.txt").string();
    std::ofstream(path) << text;
    return path;
  }
};
