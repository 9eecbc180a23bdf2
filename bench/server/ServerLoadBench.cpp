// Load on the score server: 64 concurrent keep-alive clients on loopback mixing uploads, top
// lists and own places for a fixed time (20 s; SB_BENCH_SECONDS changes it), against SQLite
// and against PostgreSQL served by two server instances. Prints requests per second and p50 /
// p99 latency (also by kind of request), and whether both PostgreSQL instances then give the same
// boards. SB_BENCH_SQLITE_ONLY=1 runs SQLite alone.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "server/ScoreServer.h"
#include "tests/server/PostgresCluster.h"

namespace {

constexpr int kClients = 64;
constexpr int kLevels = 20;
constexpr int kPlayers = 5000;

struct Result {
  double perSecond = 0, p50 = 0, p99 = 0;
  long failures = 0;
  double kp50[3]{}, kp99[3]{}, kmax[3]{};  // by kind: upload, top list, own place
};

Result Load(const std::vector<int>& ports, double seconds) {
  std::vector<std::vector<float>> latencies(kClients);
  std::vector<std::vector<float>> kinds(kClients * 3);
  std::atomic<long> failures{0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", ports[size_t(c) % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      std::mt19937 rng(uint32_t(c) * 7919u + 1);
      std::vector<float>& mine = latencies[size_t(c)];
      mine.reserve(400000);
      char body[200];
      for (long n = 0; std::chrono::steady_clock::now() < end; ++n) {
        const int level = 1 + int(rng() % kLevels);
        const int player = int(rng() % kPlayers);
        const char* path;
        switch (n % 3) {
          case 0:
            path = "/uploadscore";
            std::snprintf(body, sizeof body,
                          R"({"uid":"p%d","level":"level%d","name":"Player %d","score":%u,"head":%d})", player, level,
                          player, unsigned(rng() % 1000000), 1 + player % 13);
            break;
          case 1:
            path = "/getTop";
            std::snprintf(body, sizeof body, R"({"level":"level%d","count":10})", level);
            break;
          default:
            path = "/myscore";
            std::snprintf(body, sizeof body, R"({"uid":"p%d","level":"level%d"})", player, level);
        }
        const auto t0 = std::chrono::steady_clock::now();
        auto r = client.Post(path, body, "application/json");
        const auto t1 = std::chrono::steady_clock::now();
        if (!r || r->status != 200) ++failures;
        mine.push_back(std::chrono::duration<float, std::micro>(t1 - t0).count());
        kinds[size_t(c) * 3 + size_t(n % 3)].push_back(mine.back());
      }
    });
  for (auto& t : clients) t.join();
  std::vector<float> all;
  for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  Result r;
  r.perSecond = double(all.size()) / seconds;
  if (!all.empty()) {
    r.p50 = all[all.size() / 2] / 1000.0;
    r.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)] / 1000.0;
  }
  r.failures = failures;
  for (int k = 0; k < 3; ++k) {
    std::vector<float> v;
    for (int c = 0; c < kClients; ++c) {
      const auto& mine = kinds[size_t(c) * 3 + size_t(k)];
      v.insert(v.end(), mine.begin(), mine.end());
    }
    std::sort(v.begin(), v.end());
    if (v.empty()) continue;
    r.kp50[k] = v[v.size() / 2] / 1000.0;
    r.kp99[k] = v[std::min(v.size() - 1, v.size() * 99 / 100)] / 1000.0;
    r.kmax[k] = v.back() / 1000.0;
  }
  return r;
}

ScoreServerOptions Options(const std::string& db) {
  ScoreServerOptions o;
  o.port = 0;
  o.db = db;
  // The request threads and database connections the server ships with (64 keep-alive
  // clients against 32 threads: half of them wait for a thread).
  o.limits.ratePerSecond = 0;  // every client comes from one address
  o.log = [](const std::string&) {};
  return o;
}

void Print(const char* name, const Result& r) {
  std::printf("%s_requests_per_second: %.0f req/s\n", name, r.perSecond);
  std::printf("%s_p50_latency: %.3f ms\n", name, r.p50);
  std::printf("%s_p99_latency: %.3f ms\n", name, r.p99);
  std::printf("%s_failed_requests: %ld count\n", name, r.failures);
  static const char* kinds[] = {"upload", "top", "mine"};
  for (int k = 0; k < 3; ++k)
    std::printf("%s_%s_p50_p99_max: %.3f / %.3f / %.3f ms\n", name, kinds[k], r.kp50[k], r.kp99[k], r.kmax[k]);
}

std::string Post(int port, const std::string& path, const std::string& body) {
  httplib::Client c("127.0.0.1", port);
  auto r = c.Post(path.c_str(), body, "application/json");
  return r ? r->body : std::string("(no answer)");
}

}  // namespace

int main() {
  const char* env = std::getenv("SB_BENCH_SECONDS");
  const double seconds = env ? std::max(1.0, std::atof(env)) : 20.0;

  char tmpl[] = "/tmp/sb-bench-server-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  {
    ScoreServer server;
    std::string error;
    if (!server.Start(Options("sqlite:" + dir + "/scores.sqlite"), error)) {
      std::fprintf(stderr, "sqlite server: %s\n", error.c_str());
      return 1;
    }
    Print("server_sqlite", Load({server.port()}, seconds));
    // The write-ahead log must not grow without end under steady load.
    std::error_code ec;
    const auto wal = std::filesystem::file_size(dir + "/scores.sqlite-wal", ec);
    std::printf("server_sqlite_log_size_after_load: %.1f MB\n", ec ? 0.0 : double(wal) / 1e6);
  }
  std::filesystem::remove_all(dir);
  if (std::getenv("SB_BENCH_SQLITE_ONLY")) return 0;  // for a quick look at the embedded store

  PostgresCluster& pg = PostgresCluster::Shared();
  if (!pg.available()) {
    std::printf("(PostgreSQL skipped: %s)\n", pg.reason().c_str());
    return 0;
  }
  const std::string url = pg.FreshDatabase();
  ScoreServer a, b;
  std::string error;
  if (!a.Start(Options(url), error) || !b.Start(Options(url), error)) {
    std::fprintf(stderr, "postgresql servers: %s\n", error.c_str());
    return 1;
  }
  Print("server_postgresql_two_instances", Load({a.port(), b.port()}, seconds));
  // Both instances must now give the same boards and places.
  int differing = 0;
  for (int level = 1; level <= kLevels; ++level) {
    const std::string top = R"({"level":"level)" + std::to_string(level) + R"(","count":100})";
    if (Post(a.port(), "/getTop", top) != Post(b.port(), "/getTop", top)) ++differing;
    for (int player = 0; player < kPlayers; player += 97) {
      const std::string mine =
          R"({"uid":"p)" + std::to_string(player) + R"(","level":"level)" + std::to_string(level) + "\"}";
      if (Post(a.port(), "/myscore", mine) != Post(b.port(), "/myscore", mine)) ++differing;
    }
  }
  std::printf("server_postgresql_boards_differing: %d count\n", differing);
  return differing == 0 ? 0 : 1;
}
