#pragma once
// A loopback HTTP server that answers each path with a set status and body, and keeps the
// last body posted to each path: for answers no real score server would give.
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CannedServer {
 public:
  CannedServer();
  ~CannedServer();
  void Answer(const std::string& path, int status, std::string body);
  std::string LastBody(const std::string& path);
  std::string url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
