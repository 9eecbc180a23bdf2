// The HTTP client against a loopback server. The only file of the tests that includes httplib.h.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Http.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/LoopbackHttp.h"
#include "tests/support/TestWorld.h"

namespace {

// A server with a route for each kind of answer the tests need: chosen statuses, known headers,
// and late, sized, streamed, endless or echoed bodies. The slow handlers and the test's thread
// share released_ under mutex_; the other handlers work from the request alone. The routes and
// options are set before serving_ is filled, and Url needs serving_ to build an address.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // A 204 answer has no body by the HTTP standard, so none is set for it.
      if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    server_.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
      res.set_header("x-Mixed-Case", "kept as sent");
      res.set_content("hello", "text/plain");
    });
    auto slow = [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Holds the request until Release, or for 5 seconds at most, well past the 0.2 second
      // time-outs used with this route. The predicate ignores spurious wake-ups and lets a request
      // that comes after Release through at once.
      release_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
      res.set_content("late", "text/plain");
    };
    server_.Get("/slow", slow);
    server_.Post("/slow", slow);
    server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
    });
    server_.Get(R"(/stream/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // No Content-Length: the cap must hold while the body streams in.
      const size_t total = std::stoul(req.matches[1]);
      // httplib calls the provider again with the offset reached so far, until done() ends the
      // body. For 2000000 bytes that is 30 chunks of 65536 (1966080 bytes) and a last one of
      // 33920. A failed write returns false, which gives up the transfer once the client has hung
      // up.
      res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<size_t>(65536, total - offset), 's');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // A page that never ends, after a Date header.
      res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
      // done() is never called, so the body has no end of its own: sending goes on until the
      // connection fails, as when the client hangs up.
      res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(65536, 'e');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The short delay makes requests sent together overlap in the server.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content(req.matches[1], "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Got-Content-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/json");
    });
    // A waiting handler occupies its worker thread, so the pool is larger than the 50 requests one
    // test sends together; with fewer workers some would queue behind others. httplib takes
    // ownership of the queue returned here.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.set_tcp_nodelay(true);
    serving_.emplace(server_);
  }
  // Frees the slow handlers first, so that stopping does not wait on them.
  ~LoopbackServer() { Release(); }
  std::string Url(const std::string& path) const { return serving_->url(path); }
  void Release() {
    // The flag changes under the mutex, so a handler that has just found it false cannot miss the
    // notification before it starts to wait. It is never set back: from here on /slow answers at
    // once.
    std::lock_guard lock(mutex_);
    released_ = true;
    release_.notify_all();
  }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::optional<LoopbackHttp> serving_;  // last: stops before the rest goes
};

// Steps frames until `done` holds; the network is real, so this waits (up to 10 s) on it.
template <class F>
bool StepUntil(TestWorld& tw, F done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the first step, so one that already holds costs no frame.
  // Results are delivered while the world steps, hence the step in each round; the 1 ms sleep
  // keeps the loop from spinning.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    tw.Step();
  }
  return true;
}

// The address is zeroed, so the bind asks for port 0 and the system picks a free one; getsockname
// then reads back which it was.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);  // bound once, never listened on: a connection there is refused
  return ntohs(addr.sin_port);
}

TEST(HttpTest, GetReportsStatusBodyAndUpperCaseHeadersOnTheMainThread) {
  LoopbackServer server;
  TestWorld tw;
  Http* http = InstallHttp(tw.world());
  struct Case {
    std::string path;
    long status;
    bool ok;
    std::string error;
  };
  const Case cases[] = {
      {"/status/200", 200, true, ""},
      {"/status/204", 204, true, ""},
      {"/status/404", 404, false, "HTTP 404"},
      {"/status/500", 500, false, "HTTP 500"},
  };
  // One request at a time, each stepped to its end. A 404 or 500 is not ok, yet it is no network
  // error either, since the server did answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto req = http->Get(server.Url(c.path));
    ASSERT_TRUE(StepUntil(tw, [&] { return req->isDone(); }));
    EXPECT_EQ(c.status, req->responseCode());
    EXPECT_EQ(c.ok, req->ok());
    EXPECT_EQ(c.error, req->error());
    EXPECT_FALSE(req->isNetworkError());
  }

  const auto mainThread = std::this_thread::get_id();
  // A default id matches no running thread, so the comparison below also fails if the callback
  // never runs.
  std::thread::id calledOn;
  auto req = http->Get(server.Url("/headers"), {}, {}, [&](HttpRequest&) { calledOn = std::this_thread::get_id(); });
  ASSERT_TRUE(StepUntil(tw, [&] { return req->isDone(); }));
  EXPECT_EQ(mainThread, calledOn);
  EXPECT_EQ("hello", req->text());
  EXPECT_EQ("Tue, 15 Nov 1994 08:12:31 GMT", req->GetResponseHeader("DATE"));
  EXPECT_EQ("kept as sent", req->GetResponseHeader("X-MIXED-CASE"));
  EXPECT_EQ("text/plain", req->GetResponseHeaders().at("CONTENT-TYPE"));
  // The map's keys are in upper case and looked up exactly, so the name as the server sent it
  // finds nothing.
  EXPECT_EQ(0u, req->GetResponseHeaders().count("Date"));
}

TEST(HttpTest, PostSendsTheRawBodyWithItsContentType) {
  LoopbackServer server;
  TestWorld tw;
  Http* http = InstallHttp(tw.world());
  // The name holds multi-byte UTF-8 characters; the echo must return the same bytes, which shows
  // that the body is sent without being re-encoded.
  const std::string body = R"({"uid":"x","name":"玩家","score":900})";
  HttpOptions options;
  options.timeoutSeconds = 20;
  auto req = http->Post(server.Url("/echo"), body, "application/json", {}, options);
  ASSERT_TRUE(StepUntil(tw, [&] { return req->isDone(); }));
  EXPECT_TRUE(req->ok());
  EXPECT_EQ(body, req->text());
  EXPECT_EQ("application/json", req->GetResponseHeader("X-GOT-CONTENT-TYPE"));
}

TEST(HttpTest, TimeOutRefusedConnectionAndOversizedBodiesAreErrors) {
  LoopbackServer server;
  TestWorld tw;
  Http* http = InstallHttp(tw.world());

  HttpOptions quick;
  // Far below the 5 seconds the slow handler may wait, so the time-out comes first.
  quick.timeoutSeconds = 0.2;
  auto slow = http->Get(server.Url("/slow"), {}, quick);
  auto refused = http->Get("http://127.0.0.1:" + std::to_string(FreePort()) + "/");
  HttpOptions small;
  // The cap is inclusive: 1000 bytes fit and 1001 do not, as the next two requests check.
  small.maxBodyBytes = 1000;
  auto capped = http->Get(server.Url("/bytes/1001"), {}, small);
  auto fits = http->Get(server.Url("/bytes/1000"), {}, small);
  auto streamed = http->Get(server.Url("/stream/2000000"));  // default cap: 1 MiB
  ASSERT_TRUE(StepUntil(
      tw,
      [&] { return slow->isDone() && refused->isDone() && capped->isDone() && fits->isDone() && streamed->isDone(); }))
      << slow->isDone() << refused->isDone() << capped->isDone() << fits->isDone() << streamed->isDone();
  // Lets the slow handler go as soon as the results are in, before the checks.
  server.Release();

  EXPECT_TRUE(slow->isNetworkError());
  EXPECT_NE(std::string::npos, slow->error().find("Timeout")) << slow->error();
  EXPECT_TRUE(refused->isNetworkError());
  EXPECT_NE(std::string::npos, refused->error().find("connect")) << refused->error();
  EXPECT_FALSE(capped->ok());
  EXPECT_EQ("response body exceeds 1000 bytes", capped->error());
  // Nothing of a body over the cap is handed out, not even the part that would have fitted.
  EXPECT_EQ("", capped->text());
  EXPECT_TRUE(fits->ok());
  EXPECT_EQ(1000u, fits->text().size());
  EXPECT_EQ("response body exceeds 1048576 bytes", streamed->error());
}

// A request for headers only ends once they are in: a page of any size, even one that never
// ends, is not read, and its status and headers are delivered as a success.
TEST(HttpTest, AHeadersOnlyRequestNeverReadsTheBody) {
  LoopbackServer server;
  TestWorld tw;
  Http* http = InstallHttp(tw.world());
  HttpOptions headers;
  headers.headersOnly = true;
  // Shorter than the 10 seconds StepUntil allows, so a request that went on reading the endless
  // page would finish with a time-out error and fail the ok() check.
  headers.timeoutSeconds = 5;
  auto endless = http->Get(server.Url("/endless"), {}, headers);
  auto big = http->Get(server.Url("/bytes/3000000"), {}, headers);
  auto empty = http->Get(server.Url("/status/204"), {}, headers);
  auto missing = http->Get(server.Url("/status/404"), {}, headers);
  ASSERT_TRUE(
      StepUntil(tw, [&] { return endless->isDone() && big->isDone() && empty->isDone() && missing->isDone(); }));
  EXPECT_TRUE(endless->ok()) << endless->error();
  EXPECT_EQ("Tue, 15 Nov 1994 08:12:31 GMT", endless->GetResponseHeader("DATE"));
  EXPECT_EQ("", endless->text());
  EXPECT_TRUE(big->ok()) << big->error();
  // The announced length is still reported as a header, although none of those bytes are kept as
  // text.
  EXPECT_EQ("3000000", big->GetResponseHeader("CONTENT-LENGTH"));
  EXPECT_EQ("", big->text());
  EXPECT_TRUE(empty->ok()) << empty->error();
  EXPECT_EQ(204, empty->responseCode());
  // Leaving the body out does not change how the status is judged: a 404 is still an error.
  EXPECT_FALSE(missing->ok());
  EXPECT_EQ("HTTP 404", missing->error());
}

// A server that never answers: a request that sets no time-out of its own gets the client's
// default one and ends with a time-out error instead of staying in flight forever.
TEST(HttpTest, ARequestWithoutATimeOutGetsTheDefaultOne) {
  LoopbackServer server;
  TestWorld tw;
  Http* http = InstallHttp(tw.world());
  EXPECT_EQ(30.0, http->defaultTimeoutSeconds());
  http->SetDefaultTimeout(0.2);
  // Both ways of setting no time-out are covered: the field left as it is, and a negative value.
  HttpOptions unset, negative;
  negative.timeoutSeconds = -1;
  auto get = http->Get(server.Url("/slow"), {}, unset);
  auto post = http->Post(server.Url("/slow"), "{}", "application/json", {}, negative);
  // Kept in a variable so that the server is released before the assertion can leave the test.
  const bool done = StepUntil(tw, [&] { return get->isDone() && post->isDone(); });
  server.Release();
  ASSERT_TRUE(done);
  for (const auto& r : {get, post}) {
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_NE(std::string::npos, r->error().find("Timeout")) << r->error();
  }
  // Requests that timed out no longer count as in flight.
  EXPECT_EQ(0, http->inFlight());
}

TEST(HttpTest, FiftyRequestsInFlightAllArriveWithTheirOwnAnswers) {
  LoopbackServer server;
  TestWorld tw;
  Http* http = InstallHttp(tw.world());
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 50; ++i) requests.push_back(http->Get(server.Url("/n/" + std::to_string(i))));
  // No frame has been stepped yet, so none of the requests can have been delivered, however fast
  // the server was.
  EXPECT_EQ(50, http->inFlight());
  ASSERT_TRUE(StepUntil(tw, [&] { return http->inFlight() == 0; }));
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(requests[size_t(i)]->ok()) << i << ": " << requests[size_t(i)]->error();
    // The body repeats the number in the path, so an answer given to the wrong request would show.
    EXPECT_EQ(std::to_string(i), requests[size_t(i)]->text());
  }
}

// A component that uses both ways to learn of an answer: a callback, counted in callbacks, and a
// routine that awaits the request and then sets label. The request carries the component's
// LifeToken, which ties delivery to the component's life.
class Fetcher : public Component {
 public:
  std::string label = "Watting...";
  std::shared_ptr<HttpRequest> request;
  int callbacks = 0;
  void Fetch(const std::string& url) {
    // Stored before the routine is started, because Await takes the request from this member.
    request = Http::Current().Get(url, LifeToken(), {}, [this](HttpRequest&) { ++callbacks; });
    StartCoroutine("fetch", Await());
  }

 private:
  Routine Await() {
    // The copy lives in the routine's own frame, so the routine keeps the request it began with
    // even if Fetch replaces the member meanwhile.
    auto req = request;
    co_await WaitFor(req);
    label = req->GetResponseHeader("DATE");
  }
};

TEST(HttpTest, ARoutineAwaitsTheRequestAndAGoneOwnerGetsNothing) {
  LoopbackServer server;
  TestWorld tw;
  InstallHttp(tw.world());

  auto* kept = GameObject::Create("NetTimer")->AddComponent<Fetcher>();
  kept->Fetch(server.Url("/headers"));
  tw.Step();
  ASSERT_TRUE(StepUntil(tw, [&] { return kept->request->isDone(); }));
  tw.Step();  // the routine resumes in the frame after delivery at the latest
  EXPECT_EQ("Tue, 15 Nov 1994 08:12:31 GMT", kept->label);
  EXPECT_EQ(1, kept->callbacks);

  GameObject* doomed = GameObject::Create("NetScore");
  auto* gone = doomed->AddComponent<Fetcher>();
  gone->Fetch(server.Url("/slow"));
  // A second owner of the request, so that it can still be examined after the component is
  // destroyed.
  std::shared_ptr<HttpRequest> pending = gone->request;
  // The owner goes while /slow still holds its answer back. Releasing the server only after the
  // next step makes sure the answer arrives with nobody left to receive it.
  GameObject::Destroy(doomed);
  tw.Step();
  server.Release();
  ASSERT_TRUE(StepUntil(tw, [&] { return Http::Current().inFlight() == 0; }));
  EXPECT_FALSE(pending->isDone()) << "a request whose owner is gone delivers nothing";
  EXPECT_EQ(0, pending->responseCode());
}

}  // namespace

namespace {

// Certificates are checked: a self-signed server is refused unless its certificate is trusted.
TEST(HttpTest, HttpsChecksTheServersCertificate) {
  TempDir dir;
  const std::string key = dir / "key.pem", cert = dir / "cert.pem";
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate here";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  server.set_tcp_nodelay(true);
  // Long enough for a handshake on a loaded machine, short enough that stopping does not wait
  // long on the refused one.
  server.set_read_timeout(2, 0);
  server.set_keep_alive_timeout(1);
  std::optional<LoopbackHttp> serving(server);

  TestWorld tw;
  Http* http = InstallHttp(tw.world());
  const std::string url = "https://127.0.0.1:" + std::to_string(serving->port()) + "/";
  auto untrusted = http->Get(url);
  HttpOptions trusting;
  // A self-signed certificate is its own issuer, so the same file serves as the authority to
  // trust.
  trusting.caFile = cert;
  auto trusted = http->Get(url, {}, trusting);
  // Kept rather than asserted at once, so that the client and then the server are shut down in
  // order even when the requests did not finish.
  const bool finished = StepUntil(tw, [&] { return untrusted->isDone() && trusted->isDone(); });
  tw.world().SetService<Http>(nullptr);  // closes the kept-alive connection before the server stops
  serving.reset();
  ASSERT_TRUE(finished);
  // The handshake fails before any HTTP is exchanged, so this counts as a network error and not as
  // a status.
  EXPECT_TRUE(untrusted->isNetworkError());
  EXPECT_NE(std::string::npos, untrusted->error().find("certificate")) << untrusted->error();
  EXPECT_TRUE(trusted->ok()) << trusted->error();
  EXPECT_EQ("secure", trusted->text());
}

}  // namespace
