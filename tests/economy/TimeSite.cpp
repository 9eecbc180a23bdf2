// The only file of these tests that includes httplib.h.
#include "tests/economy/TimeSite.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "tests/support/LoopbackHttp.h"

struct TimeSite::Impl {
  httplib::Server http;
  std::mutex mutex;
  int status = 200;
  std::string date;
  size_t pageBytes = 10;
  // Atomic because requests() reads it without taking the mutex, while the handler counts on a
  // server thread.
  std::atomic<int> requests{0};
  std::optional<LoopbackHttp> serving;  // last: stops before the rest goes
};

TimeSite::TimeSite() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.http.Get("/", [&s](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(s.mutex);
    ++s.requests;
    res.status = s.status;
    if (!s.date.empty()) res.set_header("Date", s.date);
    // The newline is one byte of the page, so a size of 10 gives nine letters and a newline.
    res.set_content(std::string(s.pageBytes - 1, 't') + "\n", "text/plain");
  });
  s.serving.emplace(s.http);
}

TimeSite::~TimeSite() = default;

void TimeSite::Answer(int status, std::string date, size_t pageBytes) {
  std::lock_guard lock(impl_->mutex);
  // At least 1, because the handler subtracts one for the newline: with 0 the unsigned size would
  // wrap to a huge length.
  impl_->pageBytes = std::max<size_t>(pageBytes, 1);
  impl_->status = status;
  impl_->date = std::move(date);
}

int TimeSite::requests() const { return impl_->requests; }
std::string TimeSite::url() const { return impl_->serving->url("/"); }
