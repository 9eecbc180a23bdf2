#pragma once
// The score server over HTTP: POST of compact JSON to the paths of ScoreService, every answer
// with a standard Date header (so the server is also a time site: GET / answers 200). Runs on
// its own threads; Start returns once it listens.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/ScoreService.h"

struct ScoreServerOptions {
  std::string host = "127.0.0.1";
  int port = 8000;  // 0: any free port (see ScoreServer::port)
  std::string db = "sqlite:scores.sqlite";
  // Gift tables by the name clients send as "giftTable", each read from its file.
  std::map<std::string, std::string> giftTableFiles;
  ServiceLimits limits;
  int threads = 32;                             // request threads (each keeps one connection while it is open)
  int dbConnections = 8;                        // PostgreSQL connections of this process
  std::function<void(const std::string&)> log;  // null: stderr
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
  // "http://HOST:PORT", the base address clients append the paths to.
  std::string url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
