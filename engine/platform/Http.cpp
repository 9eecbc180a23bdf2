/*
 * Carries each request as a Job from the main thread to a curl worker and back. Start queues the
 * job under mutex_ and wakes Run, which configures an easy handle, drives the transfer and lets
 * Finish settle the outcome. The job then travels in a posted closure that copies its results into
 * the HttpRequest on the main thread. The worker never writes to the HttpRequest itself, so its
 * fields need no lock; mutex_ guards just incoming_ and stopping_.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"

namespace {

// curl's global setup is per process, while there can be one client per world.
std::once_flag g_curlInit;

// Tells a token that was never set from one whose owner has died; expired() is true for both. An
// expired token still refers to its control block, so it orders differently from an empty one.
bool IsEmptyToken(const std::weak_ptr<void>& token) {
  const std::weak_ptr<void> empty;
  return !token.owner_before(empty) && !empty.owner_before(token);
}

// Also strips the CR LF that ends each header line curl hands over. Text that is all whitespace
// becomes empty.
std::string Trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

}  // namespace

// The lookup is exact and the keys were upper-cased on arrival, so "Date" finds nothing where
// "DATE" does. An absent header and an empty one look the same.
std::string HttpRequest::GetResponseHeader(const std::string& upperName) const {
  auto it = headers_.find(upperName);
  return it == headers_.end() ? std::string() : it->second;
}

// One transfer; owned by the worker while it runs.
struct Http::Job {
  // The fields down to options are set on the main thread before queueing; the worker takes over
  // once the job is in incoming_.
  std::shared_ptr<HttpRequest> request;
  std::weak_ptr<void> owner;
  bool hasOwner = false;
  Callback onDone;
  std::string url, method, body, contentType;
  HttpOptions options;

  // Filled on the worker thread.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;
  bool stoppedAtBody = false;  // headersOnly: the body began and the transfer was ended there
  long status = 0;
  std::string responseBody, error;
  bool networkError = false;
  std::map<std::string, std::string> responseHeaders;

  // Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR.
  // The two flags let Finish tell a deliberate stop from a real failure.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* job = static_cast<Job*>(self);
    const size_t n = size * count;
    if (job->options.headersOnly) {
      job->stoppedAtBody = true;
      return 0;  // ends the transfer: the headers are all that was wanted
    }
    // The check comes before the append, so the stored body never passes the cap: with a cap of
    // 1048576, a body of exactly that size is accepted and one more byte aborts.
    if (job->responseBody.size() + n > job->options.maxBodyBytes) {
      job->tooLarge = true;
      return 0;  // aborts the transfer
    }
    job->responseBody.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* job = static_cast<Job*>(self);
    const size_t n = size * count;
    const std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
      job->responseHeaders.clear();  // a new response (after a redirect or a 100 Continue)
      return n;
    }
    // Splits at the first colon only, so "Date: Tue, 10:20:30" gives DATE with "Tue, 10:20:30"
    // intact. Lines without a colon, such as the blank one ending the headers, are skipped but
    // still reported as consumed, or curl would abort.
    const auto colon = line.find(':');
    if (colon == std::string::npos) return n;
    std::string name = Trim(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (!name.empty()) job->responseHeaders[name] = Trim(line.substr(colon + 1));
    return n;
  }
};

Http::Http(std::shared_ptr<MainThreadDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)), alive_(std::make_shared<int>(0)) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Like a browser: a few connections per host, kept alive; further requests wait their turn.
  curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  // Started last, because Run uses multi_ at once.
  worker_ = std::thread([this] { Run(); });
}

Http::~Http() {
  {
    // The order matters: set the flag, wake the worker out of its poll, join it, and only then
    // free the multi handle that Run still uses while cleaning up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

Http& Http::Current() {
  World& w = World::Current();
  if (Http* h = w.GetService<Http>()) return *h;
  return *InstallHttp(w);
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, std::weak_ptr<void> owner, HttpOptions options,
                                       Callback onDone) {
  auto job = std::make_unique<Job>();
  job->url = url;
  job->method = "GET";
  job->owner = std::move(owner);
  job->options = std::move(options);
  job->onDone = std::move(onDone);
  return Start(std::move(job));
}

std::shared_ptr<HttpRequest> Http::Post(const std::string& url, std::string body, const std::string& contentType,
                                        std::weak_ptr<void> owner, HttpOptions options, Callback onDone) {
  auto job = std::make_unique<Job>();
  job->url = url;
  job->method = "POST";
  job->body = std::move(body);
  job->contentType = contentType;
  job->owner = std::move(owner);
  job->options = std::move(options);
  job->onDone = std::move(onDone);
  return Start(std::move(job));
}

// Common end of Get and Post. The returned request is shared with the job, so a caller may drop it
// without disturbing the transfer.
std::shared_ptr<HttpRequest> Http::Start(std::unique_ptr<Job> job) {
  job->request = std::make_shared<HttpRequest>();
  job->request->url_ = job->url;
  job->request->method_ = job->method;
  // Recorded now, since at delivery an expired owner must drop the result while an empty token
  // must not.
  job->hasOwner = !IsEmptyToken(job->owner);
  // Written as a negated comparison so that NaN gets the default too.
  if (!(job->options.timeoutSeconds > 0)) job->options.timeoutSeconds = defaultTimeoutSeconds_;
  auto request = job->request;
  // Touched on the main thread only, here and in the posted closure, hence outside the lock.
  ++inFlight_;
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return request;
}

// Worker thread.
void Http::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Owns the active jobs, keyed by easy handle so a completion message leads back to its job. The
  // unique_ptr keeps each Job at a fixed address, which curl relies on for the callbacks and error
  // buffer.
  std::unordered_map<CURL*, std::unique_ptr<Job>> running;
  while (true) {
    std::vector<std::unique_ptr<Job>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Takes the whole queue in one swap, so the lock is not held while handles are set up.
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      CURL* e = curl_easy_init();
      job->easy = e;
      curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!job->options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, job->options.caFile.c_str());
      // curl wants whole milliseconds; adding 0.5 rounds to the nearest, so 2.5 seconds gives
      // 2500.
      if (job->options.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(job->options.timeoutSeconds * 1000.0 + 0.5));
      // Lets curl refuse a body whose announced length is over the cap; OnBody does the counting
      // when no length is announced. Left out for headersOnly, where the body's size must not
      // matter.
      if (!job->options.headersOnly)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job->options.maxBodyBytes));
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Job::OnBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
      curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Job::OnHeader);
      curl_easy_setopt(e, CURLOPT_HEADERDATA, job.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      if (job->method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // curl does not copy this buffer, so the body has to stay in the job until the handle is
        // cleaned up. The explicit size lets it contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, job->body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(job->body.size()));
        if (!job->contentType.empty())
          job->headerList = curl_slist_append(job->headerList, ("Content-Type: " + job->contentType).c_str());
        // A header name with nothing after the colon removes curl's own "Expect: 100-continue",
        // which could otherwise delay larger posts while curl waits for the server's go-ahead.
        job->headerList = curl_slist_append(job->headerList, "Expect:");
      }
      for (const auto& [name, value] : job->options.headers)
        job->headerList = curl_slist_append(job->headerList, (name + ": " + value).c_str());
      if (job->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headerList);
      curl_multi_add_handle(multi, e);
      running.emplace(e, std::move(job));
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = running.find(msg->easy_handle);
      if (it == running.end()) continue;
      std::unique_ptr<Job> job = std::move(it->second);
      running.erase(it);
      // Finish comes before the handle is removed and freed: it queries the handle, and msg is no
      // longer valid after curl_multi_remove_handle.
      Finish(job.get(), int(msg->data.result));
      curl_multi_remove_handle(multi, job->easy);
      curl_easy_cleanup(job->easy);
      curl_slist_free_all(job->headerList);
      job->easy = nullptr;
      job->headerList = nullptr;

      // Shared ownership makes the closure copyable, which a captured unique_ptr would not.
      std::shared_ptr<Job> done(std::move(job));
      std::weak_ptr<int> alive = alive_;
      dispatcher_->Post([this, alive, done] {
        // Must precede every use of this, since the closure can outlive the client in the
        // dispatcher's queue.
        if (alive.expired()) return;
        // Counted down before the owner check, so dropped results leave the count as well.
        --inFlight_;
        if (done->hasOwner && done->owner.expired()) return;  // its owner is gone: deliver nothing
        HttpRequest& r = *done->request;
        r.status_ = done->status;
        r.body_ = std::move(done->responseBody);
        r.headers_ = std::move(done->responseHeaders);
        r.error_ = std::move(done->error);
        r.networkError_ = done->networkError;
        // Set after the other fields and before the callback, so that ok() is already meaningful
        // inside onDone.
        r.done_ = true;
        if (done->onDone) done->onDone(r);
      });
    }
    // Sleeps until there is socket activity, a wakeup or one second passes. A wakeup sent while
    // the worker is busy makes the next poll return at once, so a job queued after the swap is not
    // left waiting.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Transfers cut off by shutdown are freed without posting anything, so their requests stay not
  // done.
  for (auto& [easy, job] : running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(job->headerList);
  }
}

// Worker thread: turns curl's outcome into the request's result.
void Http::Finish(Job* job, int curlCode) {
  curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &job->status);
  auto code = CURLcode(curlCode);
  // Ending at the body was intended, so the write error it causes counts as success; the status is
  // still judged below.
  if (job->stoppedAtBody && code == CURLE_WRITE_ERROR) code = CURLE_OK;
  // Tested ahead of the general failure branch because an abort in OnBody also arrives as a write
  // error. The partial body is discarded.
  if (job->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    job->error = "response body exceeds " + std::to_string(job->options.maxBodyBytes) + " bytes";
    job->networkError = true;
    job->responseBody.clear();
  } else if (code != CURLE_OK) {
    job->error = curl_easy_strerror(code);
    if (job->errorBuffer[0]) job->error += std::string(": ") + job->errorBuffer;
    job->networkError = true;
  } else if (job->status >= 400) {
    job->error = "HTTP " + std::to_string(job->status);
  }
}

Http* InstallHttp(World& world) {
  auto http = std::make_shared<Http>(world.dispatcherShared());
  world.SetService<Http>(http);
  return http.get();
}
