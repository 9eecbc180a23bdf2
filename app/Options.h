#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  int frames = -1;          // headless: frames to run; -1 = until the game quits
  int plays = 1;            // headless: plays to run before stopping
  float fixedStep = 1.0f / 60.0f;
  std::string resDir;
  std::string dataDir;
  std::string platform = "android";
  int song = 0;             // 0: the normal start-up
  std::string diff = "d1";
  bool endless = false;
  bool autoplay = false;
  std::string reportFile;
  std::string inputScript;
  std::string screenshotFile;
  int screenshotFrame = -1;
  int width = 540, height = 960;
  bool fullscreen = false;
  bool help = false;
  std::vector<std::string> extra;  // KEY=VALUE settings overrides (--set)
};

// Parses argv; on a bad argument writes the reason to `error` and returns nullopt.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
