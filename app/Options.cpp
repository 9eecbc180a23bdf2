#include "app/Options.h"

#include <cstdlib>
#include <string_view>

namespace {
bool ParseInt(const std::string& s, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0') return false;
  out = int(v);
  return true;
}
}  // namespace

const char* UsageText() {
  return "usage: slashbeat [options]\n"
         "  --song N              start straight into a play of song N (1-152)\n"
         "  --diff d1|d2          difficulty of that play (default d1)\n"
         "  --endless             endless mode\n"
         "  --headless            no window, no audio device; runs at a fixed step\n"
         "  --frames N            headless: stop after N frames\n"
         "  --plays N             headless: stop after N plays have ended (default 1)\n"
         "  --autoplay            a bot presses every note at its start sample\n"
         "  --input-script FILE   replay presses: '<sample> <lane> down|up' per line\n"
         "  --report FILE         write the play's judgements and totals as JSON\n"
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
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto intValue = [&](int& out) {
      std::string s;
      if (!value(s)) return false;
      if (!ParseInt(s, out)) {
        error = a + " needs a whole number, not '" + s + "'";
        return false;
      }
      return true;
    };
    std::string s;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!intValue(o.frames)) return std::nullopt;
    } else if (a == "--plays") {
      if (!intValue(o.plays)) return std::nullopt;
      if (o.plays < 1) {
        error = "--plays must be 1 or more";
        return std::nullopt;
      }
    } else if (a == "--song") {
      if (!intValue(o.song)) return std::nullopt;
      if (o.song < 1 || o.song > 152) {
        error = "--song must be between 1 and 152";
        return std::nullopt;
      }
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
    } else if (a == "--report") {
      if (!value(o.reportFile)) return std::nullopt;
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
      if (o.screenshotFrame < 0) o.screenshotFrame = 60;
    } else if (a == "--screenshot-frame") {
      if (!intValue(o.screenshotFrame)) return std::nullopt;
    } else if (a == "--size") {
      if (!value(s)) return std::nullopt;
      const auto x = s.find('x');
      if (x == std::string::npos || !ParseInt(s.substr(0, x), o.width) || !ParseInt(s.substr(x + 1), o.height) ||
          o.width < 64 || o.height < 64) {
        error = "--size needs WIDTHxHEIGHT, like 540x960";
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
      o.extra.push_back(s);
    } else {
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    }
  }
  return o;
}
