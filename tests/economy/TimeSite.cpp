// The only file of these tests that includes httplib.h.
#include "tests/economy/TimeSite.h"

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

struct TimeSite::Impl {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  int status = 200;
  std::string date;
  std::atomic<int> requests{0};
};

TimeSite::TimeSite() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.http.Get("/", [&s](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(s.mutex);
    ++s.requests;
    res.status = s.status;
    if (!s.date.empty()) res.set_header("Date", s.date);
    res.set_content("time site\n", "text/plain");
  });
  s.port = s.http.bind_to_any_port("127.0.0.1");
  s.thread = std::thread([&s] { s.http.listen_after_bind(); });
  while (!s.http.is_running()) std::this_thread::yield();
}

TimeSite::~TimeSite() {
  impl_->http.stop();
  impl_->thread.join();
}

void TimeSite::Answer(int status, std::string date) {
  std::lock_guard lock(impl_->mutex);
  impl_->status = status;
  impl_->date = std::move(date);
}

int TimeSite::requests() const { return impl_->requests; }
std::string TimeSite::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }
