/*
 * Turns the command line into an Options value, then checks that the input script can be read and
 * that the report, screenshot and recording can be written. ParseOptions goes through the
 * arguments once, left to right, and gives up at the first bad one with the reason in the error
 * string. CheckOptionFiles works on the finished Options and only queries the file system: it
 * opens and creates nothing.
 */
#include "app/Options.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {
// The whole of `s` as a decimal int: no sign but '-', no spaces, nothing that does not fit.
bool ParseInt(const std::string& s, int& out) {
  // Parsed into a local first, so the caller's value stays as it was when the text is refused.
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops quietly at the first character it can't use: "12abc" gives 12 with no error,
  // and only the comparison of the end pointer refuses it. A number too large for int comes back
  // as an error code.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

// The largest window side we ask SDL for; GL surfaces beyond it fail on most drivers.
constexpr int kMaxSide = 16384;

// Why a file could not be made at `path`, or empty when its folder takes it.
std::string WhyNotWritable(const std::string& path) {
  namespace fs = std::filesystem;
  // Passing an error code keeps these queries from throwing. Its value is not read, so a path that
  // can't be examined counts as not being a folder or not existing.
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return "it is a folder";
  // A bare name such as "out.json" has no parent path, and an empty path is no folder, so the
  // working folder stands in for it.
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) return "there is no folder " + dir.string();
  // Overwriting a file needs write permission on the file itself, while making a new one needs
  // write and search permission on its folder.
  if (fs::exists(p, ec) ? ::access(path.c_str(), W_OK) != 0 : ::access(dir.c_str(), W_OK | X_OK) != 0)
    return "permission denied";
  return {};
}
}  // namespace

const char* UsageText() {
  // The ranges and defaults in this text are typed by hand: a change to the song range or to frame
  // 60 in ParseOptions must be made here too.
  return "usage: slashbeat [options]\n"
         "  --song N              start straight into a play of song N (1-152)\n"
         "  --diff d1|d2          difficulty of that play (default d1)\n"
         "  --endless             endless mode\n"
         "  --headless            no window, no audio device; runs at a fixed step\n"
         "  --frames N            stop after N frames (0 or more)\n"
         "  --plays N             headless: stop after N plays have ended (default 1)\n"
         "  --autoplay            a bot presses every note at its start sample\n"
         "  --input-script FILE   replay presses: '<sample> <lane> down|up' per line\n"
         "  --ui-script FILE      drive the screens: tap, swipe, key, click, click-if, wait, wait-for, type, expect,\n"
         "                        shot, dump, quit\n"
         "  --draw-every-frame    headless with --ui-script: draw every frame, not only those a shot takes\n"
         "  --report FILE         write the play's judgements and totals as JSON\n"
         "  --record-audio FILE   write what the game plays (headless too) as a 16-bit stereo WAV\n"
         "  --screenshot FILE     write a PNG of frame --screenshot-frame N\n"
         "  --screenshot-frame N  the frame to capture (default 60)\n"
         "  --size WxH            window size (default 540x960)\n"
         "  --fullscreen          start fullscreen (F11 or Alt+Enter toggles)\n"
         "  --data-dir DIR        where saves, settings and logs live\n"
         "  --res-dir DIR         where generated resources are read from\n"
         "  --platform android|editor|other   which platform rules apply (default android)\n"
         "  --set KEY=VALUE       override one setting for this run\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves the loop's index past it, so the loop never reads a value
    // as an option. The argument is taken as it stands, even when it starts with "--".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // A whole number from `lo` to `hi`; anything else is refused, never wrapped or clamped.
    auto intValue = [&](int& out, int lo, int hi) {
      std::string s;
      if (!value(s)) return false;
      // The number is stored before its range is checked. That does no harm, as callers return
      // nullopt on false and the half-filled Options is dropped.
      if (!ParseInt(s, out) || out < lo || out > hi) {
        error =
            a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + s + "'";
        return false;
      }
      return true;
    };
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    std::string s;
    // Help doesn't end the loop: the arguments after it are still parsed, and a bad one still
    // fails the whole command line.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!intValue(o.frames, 0, kMaxInt)) return std::nullopt;
    } else if (a == "--plays") {
      if (!intValue(o.plays, 1, kMaxInt)) return std::nullopt;
    } else if (a == "--song") {
      if (!intValue(o.song, 1, 152)) return std::nullopt;
    } else if (a == "--diff") {
      if (!value(o.diff)) return std::nullopt;
      if (o.diff != "d1" && o.diff != "d2") {
        error = "--diff must be d1 or d2";
        return std::nullopt;
      }
    } else if (a == "--endless") {
      o.endless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--report") {
      if (!value(o.reportFile)) return std::nullopt;
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) return std::nullopt;
    } else if (a == "--ui-script") {
      if (!value(o.uiScript)) return std::nullopt;
    } else if (a == "--record-audio") {
      if (!value(o.recordAudio)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
      // A negative frame means none was given yet. The two options therefore work in either order:
      // after "--screenshot-frame 5" the 5 stays, and a frame given later replaces the 60.
      if (o.screenshotFrame < 0) o.screenshotFrame = 60;
    } else if (a == "--screenshot-frame") {
      if (!intValue(o.screenshotFrame, 0, kMaxInt)) return std::nullopt;
    } else if (a == "--size") {
      if (!value(s)) return std::nullopt;
      const auto x = s.find('x');
      // The split is at the first 'x', so "540x960x2" leaves "960x2" as the height, which ParseInt
      // refuses. The limits are compared only once both numbers have parsed.
      if (x == std::string::npos || !ParseInt(s.substr(0, x), o.width) || !ParseInt(s.substr(x + 1), o.height) ||
          o.width < 64 || o.height < 64 || o.width > kMaxSide || o.height > kMaxSide) {
        error =
            "--size needs WIDTHxHEIGHT from 64 to " + std::to_string(kMaxSide) + " each, like 540x960, not '" + s + "'";
        return std::nullopt;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--res-dir") {
      if (!value(o.resDir)) return std::nullopt;
    } else if (a == "--platform") {
      if (!value(o.platform)) return std::nullopt;
      if (o.platform != "android" && o.platform != "editor" && o.platform != "other") {
        error = "--platform must be android, editor or other";
        return std::nullopt;
      }
    } else if (a == "--set") {
      if (!value(s)) return std::nullopt;
      if (s.find('=') == std::string::npos) {
        error = "--set needs KEY=VALUE";
        return std::nullopt;
      }
      // Kept whole, with its '=', and in command-line order. Repeated settings add up here,
      // whereas a repeated option with a single value keeps the last one.
      o.extra.push_back(s);
    } else {
      // A bare word without dashes ends up here too, as there are no positional arguments.
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

bool CheckOptionFiles(const Options& o, std::string& error) {
  std::error_code ec;
  if (!o.inputScript.empty()) {
    // Asked before the permission test, because a readable folder would pass that one.
    if (std::filesystem::is_directory(o.inputScript, ec)) {
      error = "--input-script " + o.inputScript + " is a folder, not a script";
      return false;
    }
    if (::access(o.inputScript.c_str(), R_OK) != 0) {
      error = "cannot read the input script " + o.inputScript;
      return false;
    }
  }
  // A new option that names an output file needs its own row here to be checked before the run.
  // The rows point into the caller's Options and copy no path.
  const std::pair<const char*, const std::string*> outputs[] = {{"--report", &o.reportFile},
                                                                {"--screenshot", &o.screenshotFile},
                                                                {"--record-audio", &o.recordAudio}};
  for (const auto& [flag, path] : outputs) {
    if (path->empty()) continue;
    const std::string why = WhyNotWritable(*path);
    if (!why.empty()) {
      error = std::string(flag) + ": cannot write " + *path + ": " + why;
      return false;
    }
  }
  return true;
}
