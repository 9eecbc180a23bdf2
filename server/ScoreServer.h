#pragma once
// The score server over HTTP: POST of compact JSON to the paths of ScoreService, every answer
// with a standard Date header (so the server is also a time site: GET / answers 200), and for
// operations GET /healthz (200 "ok" while the storage answers, else 503) and GET /metrics
// (Prometheus text). Runs on its own threads (see HttpFront); Start returns once it listens.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/HttpFront.h"
#include "server/ScoreService.h"

struct ScoreServerOptions {
  std::string host = "127.0.0.1";
  int port = 8000;  // 0: any free port (see ScoreServer::port)
  std::string db = "sqlite:scores.sqlite";
  // Gift tables by the name clients send as "giftTable", each read from its file.
  std::map<std::string, std::string> giftTableFiles;
  ServiceLimits limits;
  // The game's resource folder: with it, boards exist only for its songs and hold no score
  // above their charts' maximum (see SongBounds). Empty: any "level<n>" board, any score.
  std::string resDir;
  int threads = 128;      // request threads (they run the writes and PostgreSQL calls; connections need none)
  int eventThreads = 4;   // threads that own the connections (and answer SQLite reads)
  int dbConnections = 8;  // PostgreSQL connections of this process
  int maxConnections = 20000;
  int maxConnectionsPerAddress = 32;  // also the new connections a second per address: limits.rate*
  double requestSeconds = 5;          // a request's headers and body, from its first byte
  double idleSeconds = 30;            // an idle keep-alive connection
  std::string tlsCertFile, tlsKeyFile;
  // Where the access log goes: "" none, "-" the log function, else a file (appended).
  std::string accessLog;
  std::function<void(const std::string&)> log;  // null: stderr, with a timestamp
  // Seconds the Date headers run ahead of the real clock (a demonstration's time travel).
  long long clockOffsetSeconds = 0;
};

class ScoreServer {
 public:
  ScoreServer();
  ~ScoreServer();  // stops
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Opens the store and the gift tables and starts listening. False with `error` when any fails.
  bool Start(const ScoreServerOptions& options, std::string& error);
  // Stops listening, finishes the requests in hand, closes the store.
  void Stop();
  // Blocks until Stop is called from elsewhere (or the listener fails).
  void Wait();

  bool running() const;
  int port() const;
  // "http://HOST:PORT" (or https), the base address clients append the paths to.
  std::string url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
