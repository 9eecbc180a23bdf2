#pragma once
// The score server's HTTP/1.1 front: a few event threads (epoll) own every connection and a
// pool of request threads runs the handler, so an idle keep-alive connection costs a socket
// and a small record, never a thread, and a client that trickles bytes holds nothing but its
// own connection:
//   - a request's headers and body must arrive within `requestSeconds` of its first byte
//     (and a new connection must send its first byte within that too), whatever trickles in;
//   - an idle keep-alive connection is closed after `idleSeconds`;
//   - an answer must be taken by the client within `writeSeconds`;
//   - each client address may hold `maxPerAddress` connections (more are closed at once) and
//     open `connectRate` more a second (a burst of `connectBurst`; the request on a connection
//     over the rate is answered 429); the whole front holds at most `maxConnections`.
// The port is bound exclusively (no SO_REUSEPORT): a second server on a bound port fails to
// start. With a certificate and key the front speaks TLS only (OpenSSL).
// Requests with a body must give Content-Length (no chunked bodies: the game's clients never
// send them).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpFrontOptions {
  std::string host = "127.0.0.1";
  int port = 8000;  // 0: any free port
  int eventThreads = 4;
  int requestThreads = 128;
  int maxConnections = 20000;  // and never more than the descriptors the process may open
  int maxPerAddress = 32;
  double connectRate = 20;  // new connections per second per address; 0: no limit
  double connectBurst = 60;
  double requestSeconds = 5;
  double idleSeconds = 30;
  double writeSeconds = 5;
  size_t maxHeaderBytes = 8 * 1024;
  size_t maxBodyBytes = 16 * 1024;
  std::string tlsCertFile, tlsKeyFile;  // both or neither
};

struct HttpIncoming {
  std::string method, path, body;
  std::string client;                          // the peer's address
  std::map<std::string, std::string> headers;  // names in lower case
  int64_t startedMicros = 0;                   // steady clock, at the request's first byte
  std::string Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct HttpOutgoing {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpFrontStats {
  std::atomic<int64_t> openConnections{0};
  std::atomic<int64_t> refusedConnections{0};  // over a cap or a connection rate
  std::atomic<int64_t> timedOut{0};            // requests not complete in time, idle ones not counted
};

class HttpFront {
 public:
  // Runs on a request thread, any number at once.
  using Handler = std::function<HttpOutgoing(const HttpIncoming&)>;
  // Answers a request the front refuses itself (malformed, too large, too slow): status and a
  // short reason. Runs on an event thread; must not block.
  using Refusal = std::function<HttpOutgoing(int status, const std::string& reason, const std::string& client)>;

  HttpFront();
  ~HttpFront();  // stops
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds, starts the threads and returns once it listens; false with `error` otherwise.
  // Requests for which `runInline` says true are answered on the event thread itself (only
  // for answers that never wait long: no lock held by a writer, no network).
  bool Start(const HttpFrontOptions& options, Handler handler, Refusal refusal, std::string& error,
             std::function<bool(const HttpIncoming&)> runInline = {});
  // Stops accepting, finishes the requests in hand, closes every connection.
  void Stop();
  int port() const;
  const HttpFrontStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Monotonic microseconds (the clock of HttpIncoming::startedMicros).
int64_t SteadyMicros();
