// The only file of these tests that includes httplib.h.
#include "tests/online/CannedServer.h"

#include <optional>

#include "tests/support/LoopbackHttp.h"

struct CannedServer::Impl {
  httplib::Server http;
  std::mutex mutex;
  std::map<std::string, std::pair<int, std::string>> answers;
  std::map<std::string, std::string> bodies;
  std::optional<LoopbackHttp> serving;  // last: stops before the rest goes
};

CannedServer::CannedServer() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  // Runs on the server's threads while the test calls Answer and LastBody, so both maps are used
  // only under the mutex.
  s.http.Post(".*", [&s](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(s.mutex);
    s.bodies[req.path] = req.body;
    auto it = s.answers.find(req.path);
    // A path without a set answer gets 404 and an empty body, but its request body is still kept.
    res.status = it == s.answers.end() ? 404 : it->second.first;
    res.set_content(it == s.answers.end() ? "" : it->second.second, "application/json");
  });
  // Serving starts only once the handler is in place.
  s.serving.emplace(s.http);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
CannedServer::~CannedServer() = default;

void CannedServer::Answer(const std::string& path, int status, std::string body) {
  std::lock_guard lock(impl_->mutex);
  impl_->answers[path] = {status, std::move(body)};
}

std::string CannedServer::LastBody(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  return impl_->bodies[path];
}

std::string CannedServer::url() const { return impl_->serving->url(); }
