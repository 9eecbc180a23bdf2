#pragma once
// A loopback web site for the server clock: GET / answers with the status and the Date header
// value set last (none while `date` is empty), and counts what it was asked.
#include <cstddef>
#include <memory>
#include <string>

class TimeSite {
 public:
  TimeSite();
  ~TimeSite();
  // `pageBytes`: the size of the page sent after the headers.
  void Answer(int status, std::string date, size_t pageBytes = 10);
  int requests() const;
  std::string url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
