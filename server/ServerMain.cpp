// slashbeat-server: the score server on its own, for hosting.
//   slashbeat-server [options]              serve (options below, also from --config FILE and
//                                           SLASHBEAT_* environment variables)
//   slashbeat-server backup FILE [--db sqlite:DB]   a consistent copy of a running SQLite store
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/UtcTime.h"
#include "server/ScoreServer.h"
#include "server/SqliteScoreStore.h"

#ifndef SB_DEV_GIFT_TABLE
// A build may define this path itself. The fallback is relative, so it resolves against the
// directory the server is started from.
#define SB_DEV_GIFT_TABLE "assets/gifts/gift1.txt"
#endif

extern char** environ;

namespace {
// Written by the signal handler and polled by main's loop. A handler may only store to a type like
// this one, so the real shutdown work stays in main.
volatile std::sig_atomic_t stopAsked = 0;
void OnSignal(int) { stopAsked = 1; }

const char* kUsage =
    "usage: slashbeat-server [options]\n"
    "       slashbeat-server backup FILE [--db sqlite:DB]\n"
    "  --db sqlite:FILE | postgresql://USER@HOST:PORT/DB   storage (default sqlite:scores.sqlite)\n"
    "  --listen HOST:PORT        address to listen on (default 127.0.0.1:8000; port 0: any free)\n"
    "  --res-dir DIR             the game's resource folder: boards only for its songs, scores only\n"
    "                            up to their charts' maximum (give it for a public server)\n"
    "  --gift-table NAME=FILE    a gift table clients name as NAME (repeatable; none by default)\n"
    "  --gift-claim-limit N      devices per code when its line gives no limit (default 0: none)\n"
    "  --dev                     local work: the development gift table when none is given\n"
    "  --require-signatures      refuse unsigned uploads and claims but a device's first\n"
    "  --rate N --burst N        requests (and new connections) per second and at once per\n"
    "                            client address (default 20, 60; --rate 0: no limit, e.g. behind\n"
    "                            a load balancer that limits)\n"
    "  --max-connections-per-address N   (default 32)   --max-connections N   (default 20000)\n"
    "  --request-seconds S       a request's headers and body must arrive within S (default 5)\n"
    "  --idle-seconds S          an idle keep-alive connection is closed after S (default 30)\n"
    "  --threads N               request threads (default 128)   --event-threads N   (default 4)\n"
    "  --db-connections N        PostgreSQL connections of this process (default 8)\n"
    "  --tls-cert FILE --tls-key FILE   serve HTTPS (PEM certificate chain and key)\n"
    "  --access-log FILE         one line per request (\"-\": the log on stderr; default none)\n"
    "  --config FILE             KEY = VALUE lines with these option names (# comments)\n"
    "Every option may also come from the environment as SLASHBEAT_<NAME> (SLASHBEAT_DB,\n"
    "SLASHBEAT_TLS_KEY, ...). Flags win over the environment, which wins over the file.\n";

// True only when the whole text was used up: "20" passes, while "20x" leaves a tail and ""
// consumes nothing. `out` is overwritten even on failure.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && end != text.c_str();
}

// Narrows the half-open range [a, b) from both ends; an all-blank string ends with a == b and
// gives "". The unsigned char casts matter because isspace is undefined for negative values.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Options that may stand without a value on the command line. A name listed here also needs its
// on/off branch in Apply.
const char* const kSwitches[] = {"dev", "require-signatures"};
bool IsSwitch(const std::string& name) {
  for (const char* s : kSwitches)
    if (name == s) return true;
  return false;
}

// Applies one option; false with `error` when it is unknown or its value is bad.
bool Apply(const std::string& name, const std::string& v, ScoreServerOptions& o, bool& dev, std::string& error) {
  double n = 0;
  // Worked out before the option is known; the text options ignore it. A negative value makes it
  // false, so a numeric option such as "--rate -1" falls through to the final error.
  const bool number = ParseNumber(v, n) && n >= 0;
  if (name == "db") {
    o.db = v;
  } else if (name == "listen") {
    // The last colon separates the port, so "[::1]:8000" splits into "[::1]" and 8000 despite the
    // colons in the address.
    const size_t colon = v.rfind(':');
    if (colon == std::string::npos || !ParseNumber(v.substr(colon + 1), n) || n < 0 || n > 65535) {
      error = "--listen wants HOST:PORT, got " + v;
      return false;
    }
    o.host = v.substr(0, colon);
    // Takes the brackets off an IPv6 literal, "[::1]" becoming "::1".
    if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']') o.host = o.host.substr(1, o.host.size() - 2);
    o.port = int(n);
  } else if (name == "gift-table") {
    const size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) {
      error = "--gift-table wants NAME=FILE, got " + v;
      return false;
    }
    // Split at the first '=', so the file name may contain more. Tables of different names add up
    // across all the sources, while a repeated name replaces the earlier file.
    o.giftTableFiles[v.substr(0, eq)] = v.substr(eq + 1);
  } else if (name == "res-dir") {
    o.resDir = v;
  } else if (name == "tls-cert") {
    o.tlsCertFile = v;
  } else if (name == "tls-key") {
    o.tlsKeyFile = v;
  } else if (name == "access-log") {
    o.accessLog = v;
  } else if (name == "dev" || name == "require-signatures") {
    const bool on = v == "1" || v == "true" || v == "yes" || v == "on";
    if (!on && v != "0" && v != "false" && v != "no" && v != "off") {
      error = "--" + name + " is on or off, got " + v;
      return false;
    }
    if (name == "dev") dev = on;
    if (name == "require-signatures") o.limits.requireSignatures = on;
  } else if (number && (name == "rate" || name == "burst" || name == "request-seconds" || name == "idle-seconds")) {
    // These four accept fractions, so a rate of 0.5 means one request every two seconds.
    if (name == "rate") o.limits.ratePerSecond = n;
    if (name == "burst") o.limits.rateBurst = n;
    if (name == "request-seconds") o.requestSeconds = n;
    if (name == "idle-seconds") o.idleSeconds = n;
  } else if (number && n == double(int64_t(n)) &&
             (name == "threads" || name == "event-threads" || name == "db-connections" ||
              name == "max-connections" || name == "max-connections-per-address" || name == "gift-claim-limit")) {
    // Whole numbers only: 2.5 fails the round trip through int64_t above and is refused. Zero
    // threads or connections are raised to 1, but the claim limit keeps its 0, which means no
    // limit.
    if (name == "threads") o.threads = std::max(1, int(n));
    if (name == "event-threads") o.eventThreads = std::max(1, int(n));
    if (name == "db-connections") o.dbConnections = std::max(1, int(n));
    if (name == "max-connections") o.maxConnections = std::max(1, int(n));
    if (name == "max-connections-per-address") o.maxConnectionsPerAddress = std::max(1, int(n));
    if (name == "gift-claim-limit") o.limits.giftClaimLimit = int64_t(n);
  } else {
    // Reached by known names too, when a numeric option got an unusable value such as "--threads
    // 2.5".
    error = "unknown or bad option --" + name + " " + v;
    return false;
  }
  return true;
}

// The options in force: the file of --config, then the environment, then the flags.
bool Gather(int argc, char** argv, int first, std::vector<std::pair<std::string, std::string>>& out,
            std::string& error) {
  std::vector<std::pair<std::string, std::string>> flags;
  std::string config;
  // Only a starting value: a --config flag met in the loop below replaces it.
  if (const char* c = std::getenv("SLASHBEAT_CONFIG")) config = c;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      error = "unexpected argument " + a;
      return false;
    }
    a = a.substr(2);
    std::string value;
    const size_t eq = a.find('=');
    if (eq != std::string::npos && a.substr(0, eq) != "gift-table") {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
    } else if (IsSwitch(a)) {
      // A bare switch leaves the next argument alone, so "--dev --rate 5" reads as two options.
      value = "true";
    } else if (i + 1 < argc) {
      // Advancing i here keeps the loop from meeting the value again as a stray argument.
      value = argv[++i];
    } else {
      error = "--" + a + " needs a value";
      return false;
    }
    // The config path is used up here and never passed on, since Apply knows no such option.
    if (a == "config")
      config = value;
    else
      flags.emplace_back(a, value);
  }
  if (!config.empty()) {
    std::ifstream in(config);
    if (!in) {
      error = "cannot read the config file " + config;
      return false;
    }
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
      line = Trim(line);
      // Only a whole line can be a comment; a '#' after a value stays part of that value.
      if (line.empty() || line[0] == '#') continue;
      // The first '=' ends the key, so "gift-table = gift1=codes.txt" keeps "gift1=codes.txt"
      // whole as its value.
      const size_t eq = line.find('=');
      if (eq == std::string::npos) {
        error = config + ":" + std::to_string(number) + ": wants KEY = VALUE";
        return false;
      }
      out.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
  }
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("SLASHBEAT_", 0) != 0) continue;
    const size_t eq = entry.find('=');
    // 10 is the length of "SLASHBEAT_". SLASHBEAT_DB_CONNECTIONS=4 ends up as "db-connections"
    // with "4"; a variable that matches no option makes the server refuse to start.
    std::string name = entry.substr(10, eq - 10);
    // SERVER_ARGS is the packaged unit's command line, not an option.
    if (name == "CONFIG" || name == "SERVER_ARGS") continue;
    for (char& c : name) c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    out.emplace_back(name, entry.substr(eq + 1));
  }
  // Precedence is purely this order: the entries are applied front to back and later ones
  // overwrite earlier ones, so the flags must go last.
  out.insert(out.end(), flags.begin(), flags.end());
  return true;
}

// Runs without starting a server. It reads the same sources as serving does, so a database set in
// the config file or environment is found here too. Returns 2 for bad usage and 1 for a failed
// copy.
int Backup(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string file = argv[2];
  std::vector<std::pair<std::string, std::string>> options;
  std::string error;
  if (!Gather(argc, argv, 3, options, error)) {
    std::fprintf(stderr, "slashbeat-server: %s\n", error.c_str());
    return 2;
  }
  std::string db = "sqlite:scores.sqlite";
  // No break, because the last entry has the highest precedence.
  for (const auto& [k, v] : options)
    if (k == "db") db = v;
  if (db.rfind("sqlite:", 0) != 0) {
    std::fprintf(stderr,
                 "slashbeat-server: backup copies an SQLite store; back up PostgreSQL with pg_dump "
                 "(see the README)\n");
    return 2;
  }
  // Drops the seven characters of "sqlite:" to leave the bare file name.
  if (!SqliteScoreStore::Backup(db.substr(7), file, error)) {
    std::fprintf(stderr, "slashbeat-server: backup failed: %s\n", error.c_str());
    return 1;
  }
  std::printf("backed up %s to %s\n", db.substr(7).c_str(), file.c_str());
  return 0;
}
}  // namespace

// Collects the options, applies them, starts the server and then waits for a signal. Exits with 2
// for bad options, 1 when the server cannot start and 0 after a stop.
int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "backup") == 0) return Backup(argc, argv);

  ScoreServerOptions o;
  bool dev = false;
  std::vector<std::pair<std::string, std::string>> options;
  std::string error;
  if (!Gather(argc, argv, 1, options, error)) {
    std::fprintf(stderr, "slashbeat-server: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Each entry is checked even if a later one overrides it, so a bad rate in the config file stops
  // the start despite a good --rate flag.
  for (const auto& [name, value] : options)
    if (!Apply(name, value, o, dev, error)) {
      std::fprintf(stderr, "slashbeat-server: %s\n%s", error.c_str(), kUsage);
      return 2;
    }
  // Decided after every source has been applied, so a table from any of them keeps the development
  // one out.
  if (o.giftTableFiles.empty()) {
    if (dev) {
      o.giftTableFiles["gift1"] = SB_DEV_GIFT_TABLE;
      std::fprintf(stderr, "%s score server: --dev: serving the development gift table %s (public codes)\n",
                   UtcTimestamp().c_str(), SB_DEV_GIFT_TABLE);
    } else {
      std::fprintf(stderr, "%s score server: no --gift-table given: no gift code is served\n",
                   UtcTimestamp().c_str());
    }
  }

  // Installed before Start, so a stop asked for during startup is still seen by the loop below.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Without this, writing to a connection the peer has closed could kill the whole process instead
  // of failing that one write.
  std::signal(SIGPIPE, SIG_IGN);
  ScoreServer server;
  if (!server.Start(o, error)) {
    std::fprintf(stderr, "slashbeat-server: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on %s\n", server.url().c_str());
  // Stdout is block-buffered when it is a pipe or file, so a program waiting for this line would
  // not see it without the flush.
  std::fflush(stdout);
  // Looks every 100 ms, which bounds the delay when the signal lands on another thread and does
  // not cut this sleep short. It also ends if the server stops running by itself.
  while (!stopAsked && server.running()) {
    struct timespec ts {
      0, 100 * 1000 * 1000
    };
    nanosleep(&ts, nullptr);
  }
  server.Stop();
  return 0;
}
