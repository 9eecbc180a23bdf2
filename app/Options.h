#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  int frames = -1;  // frames to run; -1 = until the game quits (given: 0 or more)
  int plays = 1;    // headless: plays to run before stopping
  std::string resDir;
  std::string dataDir;
  std::string platform = "android";
  int song = 0;  // 0: the normal start-up
  std::string diff = "d1";
  bool endless = false;
  bool autoplay = false;
  std::string reportFile;
  std::string inputScript;
  std::string uiScript;  // --ui-script: the UI driver's commands
  bool drawEveryFrame = false;  // --draw-every-frame: a headless UI-script run draws every frame
  std::string recordAudio;  // --record-audio: the mixer's output as a 16-bit WAV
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
// Checks the files the options name before the run starts: the input script can be read and
// is not a folder; the report and screenshot can be made (their folder exists and is
// writable, they are not folders). On a fault writes the reason to `error` and returns false.
bool CheckOptionFiles(const Options& o, std::string& error);
