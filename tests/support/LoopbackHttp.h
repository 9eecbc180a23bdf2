#pragma once
// Serves an httplib server, its routes already set, on 127.0.0.1 at a free port from its own
// thread: listening once the constructor returns, stopped and joined by the destructor. Declare
// it after the server and after everything its handlers use, so that it stops first. Include it
// only where httplib.h is wanted anyway (it is slow to compile).
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

class LoopbackHttp {
 public:
  explicit LoopbackHttp(httplib::Server& server) : server_(server) {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackHttp() {
    server_.stop();
    thread_.join();
  }
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};
