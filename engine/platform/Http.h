#pragma once
// Asynchronous HTTP over libcurl. Every transfer runs on ONE worker thread (many at once,
// through curl's multi interface); results are handed to the main thread through the
// world's MainThreadDispatcher, so the main thread never waits on the network.
//
//   auto req = Http::Current().Get(url, LifeToken());
//   co_await WaitFor(req);
//   if (req->ok()) use(req->GetResponseHeader("DATE"));
//
// A request is done (isDone) once its result has been delivered on the main thread. A request
// whose owner token has expired by then delivers nothing: it never becomes done and its
// callback is not called. Certificate checks are always on. A response body larger than the
// request's cap (1 MiB by default) ends the transfer with the error "response body exceeds
// <N> bytes".
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MainThreadDispatcher;
class World;

struct HttpOptions {
  double timeoutSeconds = 0;  // whole transfer; 0 (or less): the client's default time-out
  size_t maxBodyBytes = 1024 * 1024;
  // The transfer ends as soon as the final response's headers are in: its body is never read
  // (text() stays empty), however large it is. For answers that are all in their headers (a
  // time site's Date).
  bool headersOnly = false;
  std::map<std::string, std::string> headers;  // extra request headers
  std::string caFile;                          // extra trusted certificates (PEM); empty: the system's
};

class HttpRequest {
 public:
  // Main thread, once delivered.
  bool isDone() const { return done_; }
  // Done with a 2xx/3xx status and no transfer error.
  bool ok() const { return done_ && error_.empty() && status_ > 0 && status_ < 400; }
  // The transfer error ("" when the transfer itself worked; an HTTP status of 400 or more is
  // reported by responseCode, and by error() as "HTTP <code>").
  const std::string& error() const { return error_; }
  bool isNetworkError() const { return networkError_; }
  long responseCode() const { return status_; }
  const std::string& text() const { return body_; }
  // Response headers by upper-case name ("DATE", "CONTENT-TYPE"); the last of repeated ones.
  const std::map<std::string, std::string>& GetResponseHeaders() const { return headers_; }
  std::string GetResponseHeader(const std::string& upperName) const;

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

 private:
  friend class Http;
  std::string url_, method_;
  bool done_ = false;
  bool networkError_ = false;
  long status_ = 0;
  std::string error_, body_;
  std::map<std::string, std::string> headers_;
};

class Http {
 public:
  using Callback = std::function<void(HttpRequest&)>;

  // Results are posted to `dispatcher`. Starts the worker thread.
  explicit Http(std::shared_ptr<MainThreadDispatcher> dispatcher);
  // Cancels what is in flight (nothing more is delivered) and joins the worker.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The current world's client, made on first use.
  static Http& Current();

  // Main thread. `owner`: an expired token drops the result (Component::LifeToken()); an
  // empty token means "no owner" and always delivers. `onDone` runs on the main thread.
  std::shared_ptr<HttpRequest> Get(const std::string& url, std::weak_ptr<void> owner = {}, HttpOptions options = {},
                                   Callback onDone = {});
  std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body, const std::string& contentType,
                                    std::weak_ptr<void> owner = {}, HttpOptions options = {}, Callback onDone = {});

  // The time-out of a request that sets none, so that a server that never answers cannot hold a
  // request forever. Main thread; applies to requests started afterwards.
  static constexpr double kDefaultTimeoutSeconds = 30;
  void SetDefaultTimeout(double seconds) { defaultTimeoutSeconds_ = seconds > 0 ? seconds : kDefaultTimeoutSeconds; }
  double defaultTimeoutSeconds() const { return defaultTimeoutSeconds_; }

  // Requests started and not yet delivered (or dropped).
  int inFlight() const { return inFlight_; }

 private:
  struct Job;
  std::shared_ptr<HttpRequest> Start(std::unique_ptr<Job> job);
  void Run();
  void Finish(Job* job, int curlCode);

  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  std::shared_ptr<int> alive_;  // expires with the client: results posted after that are dropped
  int inFlight_ = 0;
  double defaultTimeoutSeconds_ = kDefaultTimeoutSeconds;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*
  std::thread worker_;
};

// Attaches an Http client to the world (posting to its dispatcher).
Http* InstallHttp(World& world);
