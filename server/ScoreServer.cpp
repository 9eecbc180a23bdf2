/*
 * Puts the score service behind an HTTP front. Start loads the gift tables, access log, song
 * bounds and store, builds the service on them and gives the front three callbacks: one answers a
 * request, one words a refusal the front makes itself, one decides whether a request may run on
 * the thread that read it. A request goes through Answer to the service or an operations page,
 * then into the metrics and the access log. The state lives in Impl, which the callbacks reach by
 * raw pointer, so the front has to stop before Impl is replaced.
 */
#include "server/ScoreServer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include "engine/core/UtcTime.h"
#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

// The prefix of `db` picks the backend. "sqlite:scores.sqlite" passes on "scores.sqlite"; a bare
// "sqlite:" has nothing after its 7 characters and falls through to the error text. A PostgreSQL
// address is passed on whole, scheme included. `connections` matters only to PostgreSQL.
std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& db, std::string& error, int connections) {
  try {
    if (db.rfind("sqlite:", 0) == 0 && db.size() > 7) return std::make_unique<SqliteScoreStore>(db.substr(7));
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
      return std::make_unique<PostgresScoreStore>(db, connections);
    error = "--db must be sqlite:FILE or postgresql://...";
  } catch (const StoreError& e) {
    // A StoreError from a constructor ends here, so callers test for null and read `error` instead
    // of catching.
    error = e.what();
  }
  return nullptr;
}

namespace {
// A connection address without its password, for log lines.
std::string Redacted(const std::string& db) {
  const size_t scheme = db.find("://");
  const size_t at = db.rfind('@');
  if (scheme == std::string::npos || at == std::string::npos || at < scheme) return db;
  const size_t colon = db.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return db;
  return db.substr(0, colon) + ":***" + db.substr(at);
}

std::string Now(long long offsetSeconds) {
  const long long now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return HttpDate(now + offsetSeconds);
}

// The reason is inserted unescaped, so it must hold no quote, backslash or control character.
std::string ErrorJson(const std::string& reason) { return "{\"result\":\"1\",\"error\":\"" + reason + "\"}"; }

// Request counts and a latency histogram, by path (the known ones; anything else is "other").
struct Metrics {
  // Upper bounds in seconds, in ascending order; Count's search and the running sums in
  // MetricsText both depend on that order.
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1,    5};
  // "other" must stay last: Index returns the last position for whatever it does not recognise.
  // The fixed list also keeps clients from creating new metric labels by asking for made-up paths.
  static constexpr std::array<const char*, 9> kPaths = {
      "/uploadscore", "/getTop", "/myscore", "/checkGift", "/getGift", "/", "/healthz", "/metrics", "other"};
  struct ByPath {
    std::array<std::atomic<int64_t>, 6> byClass{};  // 1xx..5xx by status / 100, [0] unused
    // Each slot counts only the requests that fell in it, not the running total. The extra slot
    // holds those slower than the last bound.
    std::array<std::atomic<int64_t>, kBuckets.size() + 1> buckets{};
    std::atomic<int64_t> count{0};
    std::atomic<int64_t> micros{0};
  };
  std::array<ByPath, kPaths.size()> paths;

  static size_t Index(const std::string& path) {
    for (size_t i = 0; i + 1 < kPaths.size(); ++i)
      if (path == kPaths[i]) return i;
    return kPaths.size() - 1;
  }
  void Count(const std::string& path, int status, int64_t micros) {
    ByPath& p = paths[Index(path)];
    const int cls = status / 100;
    if (cls >= 1 && cls <= 5) ++p.byClass[size_t(cls)];
    ++p.count;
    p.micros += micros;
    const double seconds = double(micros) / 1e6;
    // Finds the first bound not below the time. 3000 microseconds is 0.003 s, which passes 0.0005,
    // 0.001 and 0.0025 and lands in slot 3 (0.005). A time equal to a bound stays in that bound's
    // slot, as Prometheus' "le" requires.
    size_t b = 0;
    while (b < kBuckets.size() && seconds > kBuckets[b]) ++b;
    ++p.buckets[b];
  }
};
}  // namespace

struct ScoreServer::Impl {
  HttpFront front;
  // Set before the front starts, because the callbacks use it without a null check.
  std::unique_ptr<ScoreService> service;
  std::atomic<bool> running{false};
  std::string host;
  bool tls = false;
  std::function<void(const std::string&)> log;
  Metrics metrics;
  // Seconds added to the clock for Date headers only; the log lines keep the real time.
  long long offset = 0;
  // The access log.
  std::mutex accessMutex;
  FILE* accessFile = nullptr;
  bool accessToLog = false;

  HttpOutgoing Answer(const HttpIncoming& req);
  std::string MetricsText();
  void Access(const HttpIncoming& req, int status, int64_t micros);
};

HttpOutgoing ScoreServer::Impl::Answer(const HttpIncoming& req) {
  HttpOutgoing out;
  if (req.method == "POST") {
    // The header lookup captures `req` by reference, so it is good only for the length of this
    // call.
    ServiceReply reply =
        service->Handle(req.path, req.body, req.client, [&req](const std::string& name) { return req.Header(name); });
    out.status = reply.status;
    out.body = std::move(reply.body);
    out.headers = std::move(reply.headers);
  } else if (req.method == "GET" || req.method == "HEAD") {
    out.contentType = "text/plain";
    if (req.path == "/") {
      out.body = "slashbeat score server\n";
    } else if (req.path == "/healthz") {
      // This makes a real storage read, so on PostgreSQL it can wait on the network; runInline in
      // Start takes that into account.
      const bool ok = service->Healthy();
      out.status = ok ? 200 : 503;
      out.body = ok ? "ok\n" : "storage unavailable\n";
    } else if (req.path == "/metrics") {
      out.contentType = "text/plain; version=0.0.4";
      out.body = MetricsText();
    } else {
      out.status = 404;
      out.contentType = "application/json";
      out.body = ErrorJson("unknown path");
    }
    // HEAD does the same work as GET, storage check included, so its status agrees with GET's;
    // only the body is dropped.
    if (req.method == "HEAD") out.body.clear();
  } else {
    out.status = 405;
    out.body = ErrorJson("bad request");
  }
  out.headers.emplace_back("Date", Now(offset));
  return out;
}

void ScoreServer::Impl::Access(const HttpIncoming& req, int status, int64_t micros) {
  if (!accessFile && !accessToLog) return;
  // Never a body: bodies carry device ids and gift codes.
  char line[512];
  // The path is cut at 200 characters and the whole line at 511, so a long request cannot overrun
  // the buffer. 1234 microseconds is written as "1.234ms".
  std::snprintf(line, sizeof line, "%s %s %s %.200s %d %.3fms", UtcTimestamp().c_str(), req.client.c_str(),
                req.method.c_str(), req.path.c_str(), status, double(micros) / 1000.0);
  if (accessToLog) {
    log(line);
    return;
  }
  // Requests finish on several threads; the lock keeps the write and its flush together. The "-"
  // route above does not take it, so a log function given in the options has to cope with
  // concurrent calls.
  std::lock_guard lock(accessMutex);
  std::fprintf(accessFile, "%s\n", line);
  std::fflush(accessFile);
}

std::string ScoreServer::Impl::MetricsText() {
  std::string t;
  // Every formatted piece has to fit in this buffer; snprintf would cut a longer one and break the
  // output format.
  char buf[256];
  t += "# HELP slashbeat_requests_total Requests answered, by path and status class.\n";
  t += "# TYPE slashbeat_requests_total counter\n";
  for (size_t i = 0; i < Metrics::kPaths.size(); ++i)
    for (int c = 1; c <= 5; ++c) {
      const int64_t n = metrics.paths[i].byClass[size_t(c)].load();
      // A status class with no requests yet is left out rather than printed as 0.
      if (n == 0) continue;
      std::snprintf(buf, sizeof buf, "slashbeat_requests_total{path=\"%s\",status=\"%dxx\"} %lld\n", Metrics::kPaths[i],
                    c, static_cast<long long>(n));
      t += buf;
    }
  t += "# HELP slashbeat_request_duration_seconds Time from a request's first byte to its answer.\n";
  t += "# TYPE slashbeat_request_duration_seconds histogram\n";
  for (size_t i = 0; i < Metrics::kPaths.size(); ++i) {
    const Metrics::ByPath& p = metrics.paths[i];
    if (p.count.load() == 0) continue;
    // Prometheus buckets are cumulative while the slots are not, so they are summed here. Slots of
    // 4, 2 and 1 are printed as 4, 6 and 7, and the last line, "+Inf", covers them all.
    int64_t cumulative = 0;
    for (size_t b = 0; b <= Metrics::kBuckets.size(); ++b) {
      cumulative += p.buckets[b].load();
      if (b < Metrics::kBuckets.size())
        std::snprintf(buf, sizeof buf, "slashbeat_request_duration_seconds_bucket{path=\"%s\",le=\"%g\"} %lld\n",
                      Metrics::kPaths[i], Metrics::kBuckets[b], static_cast<long long>(cumulative));
      else
        std::snprintf(buf, sizeof buf, "slashbeat_request_duration_seconds_bucket{path=\"%s\",le=\"+Inf\"} %lld\n",
                      Metrics::kPaths[i], static_cast<long long>(cumulative));
      t += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "slashbeat_request_duration_seconds_sum{path=\"%s\"} %.6f\n"
                  "slashbeat_request_duration_seconds_count{path=\"%s\"} %lld\n",
                  Metrics::kPaths[i], double(p.micros.load()) / 1e6, Metrics::kPaths[i],
                  static_cast<long long>(p.count.load()));
    t += buf;
  }
  const HttpFrontStats& fs = front.stats();
  const ServiceCounters& sc = service->counters();
  // One row per plain metric; a new one needs only a row here, since the loop below writes its
  // HELP, TYPE and value lines.
  const struct {
    const char* name;
    const char* type;
    const char* help;
    int64_t value;
  } single[] = {
      {"slashbeat_database_errors_total", "counter", "Storage calls that failed.", sc.storageErrors.load()},
      {"slashbeat_rate_limited_total", "counter", "Requests refused with 429.", sc.rateLimited.load()},
      {"slashbeat_open_connections", "gauge", "Connections open now.", fs.openConnections.load()},
      {"slashbeat_refused_connections_total", "counter", "Connections refused over a cap or the connection rate.",
       fs.refusedConnections.load()},
      {"slashbeat_timed_out_requests_total", "counter", "Requests not complete within the request deadline.",
       fs.timedOut.load()},
  };
  for (const auto& s : single) {
    std::snprintf(buf, sizeof buf, "# HELP %s %s\n# TYPE %s %s\n%s %lld\n", s.name, s.help, s.name, s.type, s.name,
                  static_cast<long long>(s.value));
    t += buf;
  }
  return t;
}

ScoreServer::ScoreServer() : impl_(std::make_unique<Impl>()) {}
ScoreServer::~ScoreServer() { Stop(); }

// Everything that can fail is loaded before the front opens its port, so no request meets a
// half-built service. `running` is set only at the end, after the front has started.
bool ScoreServer::Start(const ScoreServerOptions& o, std::string& error) {
  if (impl_->running) {
    error = "already running";
    return false;
  }
  Impl& s = *impl_;
  s.log = o.log ? o.log : [](const std::string& line) {
    std::fprintf(stderr, "%s score server: %s\n", UtcTimestamp().c_str(), line.c_str());
  };
  std::map<std::string, GiftTable> tables;
  for (const auto& [name, file] : o.giftTableFiles) {
    int skipped = 0;
    auto table = GiftTable::Load(file, &skipped);
    if (!table) {
      error = "cannot read the gift table " + file;
      return false;
    }
    if (skipped > 0)
      s.log("gift table " + name + " (" + file + "): " + std::to_string(skipped) + " unreadable line(s) skipped");
    // The key is the name clients send as "giftTable", not the file name.
    tables.emplace(name, std::move(*table));
  }
  if (!o.accessLog.empty() && o.accessLog != "-") {
    s.accessFile = std::fopen(o.accessLog.c_str(), "a");
    if (!s.accessFile) {
      error = "cannot open the access log " + o.accessLog;
      return false;
    }
  }
  s.accessToLog = o.accessLog == "-";
  std::optional<SongBounds> bounds;
  if (!o.resDir.empty()) {
    // Given a resource folder, failing to read it stops the start instead of falling back to
    // unbounded boards.
    bounds = SongBounds::Load(o.resDir, error, s.log);
    if (!bounds) return false;
    s.log("boards: " + std::to_string(bounds->size()) + " songs from " + o.resDir);
  } else {
    s.log("boards: no resource folder given, so any level and score up to " + std::to_string(o.limits.maxScore) +
          " is taken (give --res-dir for a public server)");
  }
  auto store = ScoreStore::Open(o.db, error, o.dbConnections);
  if (!store) return false;
  s.service =
      std::make_unique<ScoreService>(std::move(store), std::move(tables), o.limits, s.log, std::move(bounds));
  s.offset = o.clockOffsetSeconds;

  HttpFrontOptions f;
  f.host = o.host;
  f.port = o.port;
  f.eventThreads = o.eventThreads;
  f.requestThreads = o.threads;
  f.maxConnections = o.maxConnections;
  f.maxPerAddress = o.maxConnectionsPerAddress;
  f.connectRate = o.limits.ratePerSecond;
  f.connectBurst = o.limits.rateBurst;
  f.requestSeconds = o.requestSeconds;
  f.idleSeconds = o.idleSeconds;
  f.maxBodyBytes = o.limits.maxBodyBytes;
  f.tlsCertFile = o.tlsCertFile;
  f.tlsKeyFile = o.tlsKeyFile;
  // The callbacks hold this pointer beyond Start. Stop keeps it valid by stopping the front before
  // it replaces Impl.
  Impl* impl = &s;
  auto handler = [impl](const HttpIncoming& req) {
    HttpOutgoing out = impl->Answer(req);
    // Measured from the request's first byte, so time spent receiving it and waiting for a thread
    // is included.
    const int64_t micros = SteadyMicros() - req.startedMicros;
    impl->metrics.Count(req.path, out.status, micros);
    impl->Access(req, out.status, micros);
    return out;
  };
  // What the front refuses itself (malformed, too large, too slow, too many connections).
  auto refusal = [impl](int status, const std::string& reason, const std::string& client) {
    HttpOutgoing out;
    out.status = status;
    out.body = ErrorJson(reason);
    out.headers.emplace_back("Date", Now(impl->offset));
    // A refused request may have no usable path or start time, so it counts as "other" with zero
    // duration.
    impl->metrics.Count("other", status, 0);
    // The service makes 429 refusals of its own; sending the front's through the same call keeps
    // one counter and one throttled log line for both.
    if (status == 429) impl->service->CountRateLimited(client);
    HttpIncoming req;
    req.client = client;
    req.method = "-";
    req.path = "-";
    impl->Access(req, status, 0);
    return out;
  };
  // SQLite reads never wait on the writer (WAL) nor on a network: they are answered where the
  // request was read. Writes, and every PostgreSQL call, go to the request threads.
  const bool sqlite = o.db.rfind("sqlite:", 0) == 0;
  // Storage decides for POST: uploads and gift claims write, so they never run inline. Among GETs
  // only /healthz touches storage, so it runs inline with SQLite alone. HEAD matches neither case
  // and goes to the request threads.
  auto runInline = [sqlite](const HttpIncoming& req) {
    if (req.method == "GET") return req.path != "/healthz" || sqlite;
    return sqlite && req.method == "POST" &&
           (req.path == "/getTop" || req.path == "/myscore" || req.path == "/checkGift");
  };
  if (!s.front.Start(f, handler, refusal, error, runInline)) {
    // Releases the store and the access log again, so Start can be called once more, for instance
    // with another port.
    s.service.reset();
    if (s.accessFile) std::fclose(s.accessFile), s.accessFile = nullptr;
    return false;
  }
  // Host and TLS have to be set before the log line below, because url() reads them. The port
  // comes from the front, which knows the real one when 0 was asked for.
  s.host = o.host;
  s.tls = !o.tlsCertFile.empty();
  s.running = true;
  s.log("listening on " + url() + ", storage " + Redacted(o.db));
  return true;
}

void ScoreServer::Stop() {
  Impl& s = *impl_;
  // The front goes first: its requests use the service and the access file, which are released
  // after it.
  s.front.Stop();
  s.running = false;
  s.service.reset();
  if (s.accessFile) std::fclose(s.accessFile);
  // A fresh Impl lets Start be called again; the metrics begin again from zero.
  impl_ = std::make_unique<Impl>();
}

void ScoreServer::Wait() {
  while (impl_->running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool ScoreServer::running() const { return impl_->running; }
int ScoreServer::port() const { return impl_->front.port(); }
std::string ScoreServer::url() const {
  const std::string& h = impl_->host;
  const bool v6 = h.find(':') != std::string::npos;
  std::string shown = h;
  if (h == "0.0.0.0") shown = "127.0.0.1";
  if (h == "::") shown = "::1";
  return std::string(impl_->tls ? "https" : "http") + "://" + (v6 ? "[" + shown + "]" : shown) + ":" +
         std::to_string(port());
}
