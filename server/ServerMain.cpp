// slashbeat-server: the score server on its own, for hosting.
//   slashbeat-server [--db sqlite:FILE | --db postgresql://...] [--listen HOST:PORT]
//                    [--gift-table NAME=FILE]... [--rate N] [--burst N] [--threads N]
//                    [--db-connections N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/ScoreServer.h"

#ifndef SB_DEFAULT_GIFT_TABLE
#define SB_DEFAULT_GIFT_TABLE "assets/gifts/gift1.txt"
#endif

namespace {
// The handler only sets this flag, since little else is allowed inside a signal handler; main
// polls it and does the actual shutdown.
volatile std::sig_atomic_t stopAsked = 0;
void OnSignal(int) { stopAsked = 1; }

const char* kUsage =
    "usage: slashbeat-server [options]\n"
    "  --db sqlite:FILE | postgresql://USER@HOST:PORT/DB   storage (default sqlite:scores.sqlite)\n"
    "  --listen HOST:PORT        address to listen on (default 127.0.0.1:8000; port 0: any free)\n"
    "  --gift-table NAME=FILE    a gift table clients name as NAME (repeatable; default gift1=the\n"
    "                            development table)\n"
    "  --rate N --burst N        requests per second and at once per client address (default 20,\n"
    "                            60; --rate 0: no limit, e.g. behind a load balancer that limits)\n"
    "  --threads N               request threads (default 32)\n"
    "  --db-connections N        PostgreSQL connections of this process (default 8)\n";

// Takes the text only when strtod consumes all of it: "80x" stops at the x, and an empty text
// leaves `end` at its start, so both fail. `out` is written even then.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}
}  // namespace

int main(int argc, char** argv) {
  ScoreServerOptions o;
  bool tablesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Past the help flags each option takes a value, so a lone last argument is an error, whatever
    // its name.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "slashbeat-server: %s needs a value\n%s", a.c_str(), kUsage);
      return 2;
    }
    const std::string v = argv[++i];
    double n = 0;
    if (a == "--db") {
      o.db = v;
    } else if (a == "--listen") {
      // The last colon splits off the port, so an IPv6 host may hold colons: "[::1]:8000" gives
      // port 8000 and, once the brackets are dropped below, host "::1".
      const size_t colon = v.rfind(':');
      if (colon == std::string::npos || !ParseNumber(v.c_str() + colon + 1, n) || n < 0 || n > 65535) {
        std::fprintf(stderr, "slashbeat-server: --listen wants HOST:PORT, got %s\n", v.c_str());
        return 2;
      }
      o.host = v.substr(0, colon);
      if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
        o.host = o.host.substr(1, o.host.size() - 2);
      o.port = int(n);
    } else if (a == "--gift-table") {
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "slashbeat-server: --gift-table wants NAME=FILE, got %s\n", v.c_str());
        return 2;
      }
      // Only the first '=' splits, so the file name may contain more of them; a repeated NAME
      // keeps the last file.
      o.giftTableFiles[v.substr(0, eq)] = v.substr(eq + 1);
      tablesGiven = true;
    } else if ((a == "--rate" || a == "--burst" || a == "--threads" || a == "--db-connections") &&
               ParseNumber(v.c_str(), n) && n >= 0) {
      if (a == "--rate") o.limits.ratePerSecond = n;
      if (a == "--burst") o.limits.rateBurst = n;
      if (a == "--threads") o.threads = int(n);
      if (a == "--db-connections") o.dbConnections = int(n);
    } else {
      // A known numeric option with a malformed or negative value also ends up here.
      std::fprintf(stderr, "slashbeat-server: unknown or bad option %s %s\n%s", a.c_str(), v.c_str(), kUsage);
      return 2;
    }
  }
  // One --gift-table is enough to drop the default, so gift1 must then be named explicitly to be
  // served.
  if (!tablesGiven) o.giftTableFiles["gift1"] = SB_DEFAULT_GIFT_TABLE;

  // Installed before the start, so a signal arriving during it is remembered and the loop below
  // ends at once.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  ScoreServer server;
  std::string error;
  if (!server.Start(o, error)) {
    std::fprintf(stderr, "slashbeat-server: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on %s\n", server.url().c_str());
  // Output to a pipe or file is block-buffered; without the flush a waiting parent process would
  // not see the line.
  std::fflush(stdout);
  while (!stopAsked && server.running()) {
    struct timespec ts {
      0, 100 * 1000 * 1000
    };
    // Bounds the delay to about 100 ms when the signal lands on another thread and does not
    // interrupt this sleep.
    nanosleep(&ts, nullptr);
  }
  server.Stop();
  return 0;
}
