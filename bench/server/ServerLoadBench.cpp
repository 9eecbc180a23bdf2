// Load on the score server with the settings it ships with (only the rate limit is off: a load
// generator is not a player): keep-alive clients on loopback, 16 to a client address, mixing
// uploads, top lists and own places for a fixed time (10 s; SB_BENCH_SECONDS changes it), at 64
// and 256 clients, and at 256 with a slow-client attack beside them (8 addresses each holding
// its cap of connections that trickle a request a byte at a time, and a flood of idle connects
// from one more address). Against SQLite and against PostgreSQL served by two instances.
// Then: the read rate against nginx serving the same answer, and the own-place query on a board
// of 1,000,000 players. Prints requests per second and p50 / p99 latency (also by kind).
// SB_BENCH_SQLITE_ONLY=1 runs SQLite alone.
#include <arpa/inet.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "server/ScoreServer.h"
#include "server/SqliteScoreStore.h"
#include "tests/server/PostgresCluster.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevels = 20;
constexpr int kPlayers = 5000;

// Latencies here are in milliseconds, although Load samples them in microseconds; a kind with no
// samples keeps its zeros.
struct Result {
  double perSecond = 0, p50 = 0, p99 = 0;
  long failures = 0;
  double kp50[3]{}, kp99[3]{}, kmax[3]{};  // by kind: upload, top list, own place
};

void BindFrom(int fd, const std::string& address) {
  sockaddr_in src{};
  src.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &src.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src);
}

// `readsOnly`: top lists only (GET `getPath` when given, else POST /getTop).
Result Load(const std::vector<int>& ports, int clientsCount, double seconds, bool readsOnly = false,
            const std::string& getPath = "") {
  std::vector<std::vector<float>> latencies(static_cast<size_t>(clientsCount));
  std::vector<std::vector<float>> kinds(static_cast<size_t>(clientsCount) * 3);
  std::atomic<long> failures{0};
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < clientsCount; ++c)
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", ports[size_t(c) % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const std::string from = "127.0.1." + std::to_string(1 + c / 16);
      client.set_socket_options([from](int fd) { BindFrom(fd, from); });
      std::mt19937 rng(uint32_t(c) * 7919u + 1);
      std::vector<float>& mine = latencies[size_t(c)];
      mine.reserve(200000);
      char body[200];
      for (long n = 0; Clock::now() < end; ++n) {
        const int level = 1 + int(rng() % kLevels);
        const int player = int(rng() % kPlayers);
        const int kind = readsOnly ? 1 : int(n % 3);
        const char* path;
        switch (kind) {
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
        const auto t0 = Clock::now();
        auto r = getPath.empty() ? client.Post(path, body, "application/json") : client.Get(getPath.c_str());
        const auto t1 = Clock::now();
        if (!r || r->status != 200) ++failures;
        mine.push_back(std::chrono::duration<float, std::micro>(t1 - t0).count());
        kinds[size_t(c) * 3 + size_t(kind)].push_back(mine.back());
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
    for (int c = 0; c < clientsCount; ++c) {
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

// Slow and idle clients against every port until stopped.
class Attack {
 public:
  explicit Attack(std::vector<int> ports) : ports_(std::move(ports)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Attack() {
    stop_ = true;
    thread_.join();
  }
  long connections() const { return made_; }

 private:
  static int Open(int port, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    BindFrom(fd, from);
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &dst.sin_addr);
    ::connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst);
    return fd;
  }
  void Run() {
    const std::string request = "POST /getTop HTTP/1.1\r\nHost: x\r\nContent-Length: 30\r\n\r\n";
    struct Slow {
      int fd;
      size_t at;
      int port;
      std::string from;
    };
    std::vector<Slow> slow;
    for (int port : ports_)
      for (int a = 1; a <= 8; ++a)
        for (int i = 0; i < 32; ++i) slow.push_back({-1, 0, port, "127.0.2." + std::to_string(a)});
    std::vector<int> idle;
    while (!stop_) {
      for (Slow& s : slow) {
        if (s.fd < 0) {
          s.fd = Open(s.port, s.from);
          s.at = 0;
          ++made_;
        }
        const char byte = request[s.at % request.size()];
        if (::send(s.fd, &byte, 1, MSG_NOSIGNAL) != 1 && errno != EAGAIN && errno != EINPROGRESS) {
          ::close(s.fd);
          s.fd = -1;
        } else {
          ++s.at;
        }
      }
      // 500 idle connects a round from one address (most are closed at once by its cap).
      for (int fd : idle) ::close(fd);
      idle.clear();
      for (int i = 0; i < 500; ++i) idle.push_back(Open(ports_[size_t(i) % ports_.size()], "127.0.3.1"));
      made_ += 500;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (Slow& s : slow)
      if (s.fd >= 0) ::close(s.fd);
    for (int fd : idle) ::close(fd);
  }
  std::vector<int> ports_;
  std::atomic<bool> stop_{false};
  std::atomic<long> made_{0};
  std::thread thread_;
};

ScoreServerOptions Options(const std::string& db) {
  ScoreServerOptions o;  // the shipped settings
  o.port = 0;
  o.db = db;
  o.limits.ratePerSecond = 0;  // a load generator is not a player
  o.log = [](const std::string&) {};
  return o;
}

void Print(const std::string& name, const Result& r) {
  std::printf("%s_requests_per_second: %.0f req/s\n", name.c_str(), r.perSecond);
  std::printf("%s_p50_latency: %.3f ms\n", name.c_str(), r.p50);
  std::printf("%s_p99_latency: %.3f ms\n", name.c_str(), r.p99);
  std::printf("%s_failed_requests: %ld count\n", name.c_str(), r.failures);
  static const char* kinds[] = {"upload", "top", "mine"};
  for (int k = 0; k < 3; ++k)
    if (r.kmax[k] > 0)
      std::printf("%s_%s_p50_p99_max: %.3f / %.3f / %.3f ms\n", name.c_str(), kinds[k], r.kp50[k], r.kp99[k],
                  r.kmax[k]);
  std::fflush(stdout);
}

void Runs(const std::string& name, const std::vector<int>& ports, double seconds) {
  Print(name + "_64_clients", Load(ports, 64, seconds));
  Print(name + "_256_clients", Load(ports, 256, seconds));
  Attack attack(ports);
  Print(name + "_256_clients_under_slow_attack", Load(ports, 256, seconds));
  std::printf("%s_attack_connections_made: %ld count\n", name.c_str(), attack.connections());
}

std::string Post(int port, const std::string& path, const std::string& body) {
  httplib::Client c("127.0.0.1", port);
  auto r = c.Post(path.c_str(), body, "application/json");
  return r ? r->body : std::string("(no answer)");
}

// Reads against nginx serving the same top-list answer as a static file, with as many worker
// processes as the server has event threads.
void AgainstNginx(int port, double seconds) {
  const char* nginx = "/usr/sbin/nginx";
  if (access(nginx, X_OK) != 0) {
    std::printf("(nginx comparison skipped: no %s)\n", nginx);
    return;
  }
  char tmpl[] = "/tmp/sb-bench-nginx-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                        std::filesystem::perms::others_exec);
  std::ofstream(dir + "/top.json") << Post(port, "/getTop", R"({"level":"level1","count":10})");
  const int nginxPort = port + 1;
  std::ofstream(dir + "/nginx.conf") << "worker_processes " << ScoreServerOptions{}.eventThreads
                                     << ";\npid " << dir << "/nginx.pid;\nerror_log " << dir
                                     << "/error.log;\nevents { worker_connections 4096; }\n"
                                        "http { access_log off; keepalive_requests 1000000;\n"
                                        "  server { listen 127.0.0.1:"
                                     << nginxPort << "; root " << dir
                                     << "; default_type application/json; } }\n";
  const std::string start = std::string(nginx) + " -p " + dir + " -c " + dir + "/nginx.conf -e " + dir + "/error.log";
  if (std::system(start.c_str()) != 0) {
    std::printf("(nginx comparison skipped: nginx did not start)\n");
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Result ours = Load({port}, 64, seconds, true);
  const Result theirs = Load({nginxPort}, 64, seconds, true, "/top.json");
  if (std::system((std::string(nginx) + " -p " + dir + " -c " + dir + "/nginx.conf -s stop").c_str()) != 0)
    std::fprintf(stderr, "nginx did not stop\n");
  Print("server_sqlite_reads_64_clients", ours);
  Print("nginx_static_same_answer_64_clients", theirs);
  std::printf("server_reads_share_of_nginx: %.2f ratio\n", theirs.perSecond > 0 ? ours.perSecond / theirs.perSecond : 0);
  std::filesystem::remove_all(dir);
}

constexpr int kMillion = 1000000;

// Own places of players across a board of a million: through the server, and for comparison
// the count over the rows above that places used to take.
void MillionSqlite() {
  char tmpl[] = "/tmp/sb-bench-million-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string file = dir + "/scores.sqlite";
  { SqliteScoreStore schema(file); }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO scores VALUES ('level1', ?1, 'P', ?2, 1, ?1)", -1, &ins, nullptr);
  std::mt19937 rng(3);
  for (int i = 1; i <= kMillion; ++i) {
    sqlite3_bind_int64(ins, 1, i);
    sqlite3_bind_int64(ins, 2, int64_t(rng() % 200000));
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db,
               "INSERT INTO rank_buckets SELECT level, score / 64, COUNT(*) FROM scores GROUP BY level, score / 64;"
               "COMMIT; ANALYZE",
               nullptr, nullptr, nullptr);
  // The old query, timed on a few players low on the board (its cost grows with their place).
  sqlite3_stmt* old = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT 1 + (SELECT COUNT(*) FROM scores o WHERE o.level = s.level AND (o.score > s.score OR"
                     " (o.score = s.score AND o.seq < s.seq))) FROM scores s WHERE s.level = 'level1' AND s.uid = ?1",
                     -1, &old, nullptr);
  std::vector<float> oldMs;
  for (int i = 1; i <= 2000; i += 100) {
    sqlite3_bind_text(old, 1, std::to_string(i).c_str(), -1, SQLITE_TRANSIENT);
    const auto t0 = Clock::now();
    sqlite3_step(old);
    oldMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
    sqlite3_reset(old);
  }
  sqlite3_finalize(old);
  sqlite3_close(db);
  std::sort(oldMs.begin(), oldMs.end());

  ScoreServer server;
  std::string error;
  if (!server.Start(Options("sqlite:" + file), error)) {
    std::fprintf(stderr, "million: %s\n", error.c_str());
    return;
  }
  httplib::Client c("127.0.0.1", server.port());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  std::vector<float> ms;
  for (int i = 1; i <= 2000; i += 10) {
    const std::string body = R"({"uid":")" + std::to_string(i) + R"(","level":"level1"})";
    const auto t0 = Clock::now();
    auto r = c.Post("/myscore", body, "application/json");
    ms.push_back(std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
    if (!r || r->status != 200) std::fprintf(stderr, "million: no answer\n");
  }
  std::sort(ms.begin(), ms.end());
  std::printf("server_sqlite_million_board_own_place_p50_p99: %.3f / %.3f ms\n", ms[ms.size() / 2],
              ms[ms.size() * 99 / 100]);
  std::printf("sqlite_million_board_count_above_p50_max: %.3f / %.3f ms\n", oldMs[oldMs.size() / 2], oldMs.back());
  server.Stop();
  std::filesystem::remove_all(dir);
}

void MillionPostgres(const std::string& url) {
  {
    ScoreServer schema;
    std::string error;
    if (!schema.Start(Options(url), error)) return;
  }
  PGconn* pg = PQconnectdb(url.c_str());
  PQclear(PQexec(pg,
                 "INSERT INTO scores SELECT 'level1', g::text, 'P', (hashtext(g::text)::bigint & 2147483647) % 200000, 1, g"
                 " FROM generate_series(1, 1000000) g;"
                 "INSERT INTO rank_buckets SELECT level, score / 64, COUNT(*) FROM scores WHERE level = 'level1'"
                 " GROUP BY level, score / 64;"
                 "ANALYZE"));
  std::vector<float> oldMs;
  for (int i = 1; i <= 2000; i += 100) {
    const std::string q =
        "SELECT 1 + (SELECT COUNT(*) FROM scores o WHERE o.level = s.level AND (o.score > s.score OR"
        " (o.score = s.score AND o.seq < s.seq))) FROM scores s WHERE s.level = 'level1' AND s.uid = '" +
        std::to_string(i) + "'";
    const auto t0 = Clock::now();
    PQclear(PQexec(pg, q.c_str()));
    oldMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
  }
  PQfinish(pg);
  std::sort(oldMs.begin(), oldMs.end());
  ScoreServer server;
  std::string error;
  if (!server.Start(Options(url), error)) return;
  httplib::Client c("127.0.0.1", server.port());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  std::vector<float> ms;
  for (int i = 1; i <= 2000; i += 10) {
    const std::string body = R"({"uid":")" + std::to_string(i) + R"(","level":"level1"})";
    const auto t0 = Clock::now();
    c.Post("/myscore", body, "application/json");
    ms.push_back(std::chrono::duration<float, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("server_postgresql_million_board_own_place_p50_p99: %.3f / %.3f ms\n", ms[ms.size() / 2],
              ms[ms.size() * 99 / 100]);
  std::printf("postgresql_million_board_count_above_p50_max: %.3f / %.3f ms\n", oldMs[oldMs.size() / 2],
              oldMs.back());
}

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  const char* env = std::getenv("SB_BENCH_SECONDS");
  const double seconds = env ? std::max(1.0, std::atof(env)) : 10.0;

  char tmpl[] = "/tmp/sb-bench-server-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  {
    ScoreServer server;
    std::string error;
    if (!server.Start(Options("sqlite:" + dir + "/scores.sqlite"), error)) {
      std::fprintf(stderr, "sqlite server: %s\n", error.c_str());
      return 1;
    }
    Runs("server_sqlite", {server.port()}, seconds);
    // The write-ahead log must not grow without end under steady load.
    std::error_code ec;
    const auto wal = std::filesystem::file_size(dir + "/scores.sqlite-wal", ec);
    std::printf("server_sqlite_log_size_after_load: %.1f MB\n", ec ? 0.0 : double(wal) / 1e6);
    AgainstNginx(server.port(), seconds);
  }
  std::filesystem::remove_all(dir);
  MillionSqlite();
  if (std::getenv("SB_BENCH_SQLITE_ONLY")) return 0;

  PostgresCluster& pg = PostgresCluster::Shared();
  if (!pg.available()) {
    std::printf("(PostgreSQL skipped: %s)\n", pg.reason().c_str());
    return 0;
  }
  const std::string url = pg.FreshDatabase();
  int differing = 0;
  {
    ScoreServer a, b;
    std::string error;
    ScoreServerOptions oa = Options(url), ob = Options(url);
    if (!a.Start(oa, error) || !b.Start(ob, error)) {
      std::fprintf(stderr, "postgresql servers: %s\n", error.c_str());
      return 1;
    }
    Runs("server_postgresql_two_instances", {a.port(), b.port()}, seconds);
    // Both instances must now give the same boards and places.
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
  }
  MillionPostgres(pg.FreshDatabase());
  return differing == 0 ? 0 : 1;
}
