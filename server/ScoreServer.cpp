// The only file of the server that includes httplib.h.
#include "server/ScoreServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& db, std::string& error) {
  try {
    if (db.rfind("sqlite:", 0) == 0 && db.size() > 7) return std::make_unique<SqliteScoreStore>(db.substr(7));
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
      return std::make_unique<PostgresScoreStore>(db);
    error = "--db must be sqlite:FILE or postgresql://...";
  } catch (const StoreError& e) {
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

// The packaged httplib listens with a backlog of 5, so a burst of new connections (a few
// dozen clients at once) overflows it and clients time out connecting. Listening again on the
// same socket only raises the backlog; the socket is found by its bound port.
void RaiseBacklog(int port) {
  for (int fd = 0; fd < 4096; ++fd) {
    int listening = 0;
    socklen_t len = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) continue;
    sockaddr_storage addr{};
    socklen_t alen = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &alen) != 0) continue;
    int bound = -1;
    if (addr.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    if (addr.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    if (bound == port) ::listen(fd, SOMAXCONN);
  }
}

void Stamp(httplib::Response& res, long long offsetSeconds) {
  const long long now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  res.set_header("Date", HttpDate(now + offsetSeconds));
}
}  // namespace

struct ScoreServer::Impl {
  httplib::Server http;
  std::unique_ptr<ScoreService> service;
  std::thread listener;
  std::atomic<bool> running{false};
  std::string host;
  int port = 0;
  std::function<void(const std::string&)> log;
};

ScoreServer::ScoreServer() : impl_(std::make_unique<Impl>()) {}
ScoreServer::~ScoreServer() { Stop(); }

bool ScoreServer::Start(const ScoreServerOptions& o, std::string& error) {
  if (impl_->running) {
    error = "already running";
    return false;
  }
  Impl& s = *impl_;
  s.log = o.log ? o.log : [](const std::string& line) { std::fprintf(stderr, "score server: %s\n", line.c_str()); };
  std::map<std::string, GiftTable> tables;
  for (const auto& [name, file] : o.giftTableFiles) {
    auto table = GiftTable::Load(file);
    if (!table) {
      error = "cannot read the gift table " + file;
      return false;
    }
    tables.emplace(name, std::move(*table));
  }
  auto store = ScoreStore::Open(o.db, error);
  if (!store) return false;
  s.service = std::make_unique<ScoreService>(std::move(store), std::move(tables), o.limits, s.log);

  const int threads = std::max(1, o.threads);
  s.http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  s.http.set_payload_max_length(o.limits.maxBodyBytes);
  s.http.set_keep_alive_timeout(1);
  s.http.set_tcp_nodelay(true);  // small answers go out at once, not after a delayed ACK
  s.http.set_keep_alive_max_count(1000);
  s.http.set_read_timeout(5, 0);
  s.http.set_write_timeout(5, 0);
  ScoreService* service = s.service.get();
  const long long offset = o.clockOffsetSeconds;
  s.http.Post(".*", [service, offset](const httplib::Request& req, httplib::Response& res) {
    ServiceReply reply = service->Handle(req.path, req.body, req.remote_addr);
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
    Stamp(res, offset);
  });
  s.http.Get("/", [offset](const httplib::Request&, httplib::Response& res) {
    res.set_content("slashbeat score server\n", "text/plain");
    Stamp(res, offset);
  });
  // Whatever no handler answered (an unknown path or method, a body over the cap).
  s.http.set_error_handler(
      httplib::Server::HandlerWithResponse([offset](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;  // a handler's own answer
        const char* reason = res.status == 413 ? "body too large" : res.status == 404 ? "unknown path" : "bad request";
        res.set_content(std::string("{\"result\":\"1\",\"error\":\"") + reason + "\"}", "application/json");
        Stamp(res, offset);
        return httplib::Server::HandlerResponse::Handled;
      }));

  s.host = o.host;
  if (o.port == 0) {
    s.port = s.http.bind_to_any_port(o.host);
  } else {
    s.port = s.http.bind_to_port(o.host, o.port) ? o.port : -1;
  }
  if (s.port <= 0) {
    error = "cannot listen on " + o.host + ":" + std::to_string(o.port);
    s.service.reset();
    return false;
  }
  RaiseBacklog(s.port);
  s.running = true;
  s.listener = std::thread([&s] {
    s.http.listen_after_bind();
    s.running = false;
  });
  // Until httplib reports running, a stop would be missed and the listener never end.
  while (s.running && !s.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  s.log("listening on " + url() + ", storage " + Redacted(o.db));
  return true;
}

void ScoreServer::Stop() {
  Impl& s = *impl_;
  if (s.listener.joinable()) {
    s.http.stop();
    s.listener.join();
  }
  s.running = false;
  s.service.reset();
  // An httplib server is not started twice: a later Start gets a fresh one.
  impl_ = std::make_unique<Impl>();
}

void ScoreServer::Wait() {
  while (impl_->running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool ScoreServer::running() const { return impl_->running; }
int ScoreServer::port() const { return impl_->port; }
std::string ScoreServer::url() const {
  const std::string& h = impl_->host;
  const bool v6 = h.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + h + "]" : (h == "0.0.0.0" ? std::string("127.0.0.1") : h)) + ":" +
         std::to_string(impl_->port);
}
