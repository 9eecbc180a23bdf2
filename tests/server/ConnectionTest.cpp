// The score server under hostile connections on loopback: clients that trickle bytes, hold
// idle connections or send broken framing must not take the server from anyone else, and a
// second server cannot take a port that is in use.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/ScoreServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A blocking socket connected to the server from the loopback address `from` (127.0.0.x).
int Connect(int port, const char* from) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in src{};
  src.sin_family = AF_INET;
  inet_pton(AF_INET, from, &src.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0) {
    ::close(fd);
    return -1;
  }
  sockaddr_in dst{};
  dst.sin_family = AF_INET;
  dst.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &dst.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What the server sends until it closes or `seconds` pass.
std::string ReadAll(int fd, double seconds) {
  std::string got;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

// Whether the server has closed the connection (after whatever it sent last).
bool Closed(int fd) {
  for (;;) {
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0) return false;
  }
}

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sb-conn-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    server_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScoreServerOptions Options() {
    ScoreServerOptions o;
    o.port = 0;
    o.db = "sqlite:" + dir_ + "/scores.sqlite";
    o.log = [](const std::string&) {};
    return o;
  }
  std::string dir_;
  ScoreServer server_;
};

TEST_F(ConnectionTest, SlowAndIdleClientsDoNotDelayAnotherAddress) {
  ScoreServerOptions o = Options();  // the shipped settings, but for a short request deadline
  o.requestSeconds = 1;
  o.threads = 4;
  std::string error;
  ASSERT_TRUE(server_.Start(o, error)) << error;
  const int port = server_.port();

  // Slow clients on 8 addresses, each at its cap: every one sends its request a byte at a time.
  std::vector<int> slow;
  for (int a = 2; a < 10; ++a) {
    const std::string from = "127.0.0." + std::to_string(a);
    for (int i = 0; i < o.maxConnectionsPerAddress; ++i) {
      const int fd = Connect(port, from.c_str());
      ASSERT_GE(fd, 0);
      slow.push_back(fd);
    }
  }
  std::atomic<bool> attacking{true};
  std::thread trickle([&] {
    const std::string request = "POST /getTop HTTP/1.1\r\nHost: x\r\nContent-Length: 30\r\n\r\n";
    for (size_t at = 0; attacking && at < request.size(); ++at) {
      for (int fd : slow) (void)::send(fd, &request[at], 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // And a flood of idle connects from one more address: beyond its cap they are closed at once.
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) {
    const int fd = Connect(port, "127.0.0.20");
    if (fd >= 0) idle.push_back(fd);
  }

  // Meanwhile 127.0.0.1 is answered at once, on a new connection each time.
  double worst = 0;
  for (int i = 0; i < 20; ++i) {
    httplib::Client c("127.0.0.1", port);
    const auto t0 = Clock::now();
    auto r = c.Post("/getTop", R"({"level":"level1","count":10})", "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ASSERT_TRUE(r) << "request " << i;
    EXPECT_EQ(200, r->status);
    worst = std::max(worst, ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_LT(worst, 100.0);

  // The trickling requests were cut at their deadline although bytes kept coming (the
  // trickle takes 5 s; the deadline is 1 s).
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  int cut = 0;
  for (int fd : slow) cut += Closed(fd) ? 1 : 0;
  EXPECT_EQ(int(slow.size()), cut);
  // The idle flood held at most its address's cap.
  int open = 0;
  for (int fd : idle) open += Closed(fd) ? 0 : 1;
  EXPECT_LE(open, o.maxConnectionsPerAddress);
  attacking = false;
  trickle.join();
  for (int fd : slow) ::close(fd);
  for (int fd : idle) ::close(fd);
}

TEST_F(ConnectionTest, IdleKeepAliveConnectionsHoldNoRequestThread) {
  ScoreServerOptions o = Options();
  o.threads = 2;
  std::string error;
  ASSERT_TRUE(server_.Start(o, error)) << error;
  // 24 keep-alive clients from 6 addresses, each asked once and then left open.
  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (int i = 0; i < 24; ++i) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    c->set_keep_alive(true);
    const std::string from = "127.0.0." + std::to_string(30 + i % 6);
    c->set_socket_options([from](int fd) {
      sockaddr_in src{};
      src.sin_family = AF_INET;
      inet_pton(AF_INET, from.c_str(), &src.sin_addr);
      ::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src);
    });
    auto r = c->Post("/getTop", R"({"level":"level1","count":1})", "application/json");
    ASSERT_TRUE(r);
    clients.push_back(std::move(c));
  }
  // Two request threads, 24 open connections: a new client is still answered at once.
  httplib::Client fresh("127.0.0.1", server_.port());
  const auto t0 = Clock::now();
  auto r = fresh.Post("/getTop", R"({"level":"level1","count":1})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(200, r->status);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  EXPECT_LT(ms, 100.0);
  // And every kept connection still answers.
  for (auto& c : clients) {
    auto again = c->Post("/getTop", R"({"level":"level1","count":1})", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(200, again->status);
  }
}

TEST_F(ConnectionTest, BrokenFramingIsAnsweredAtOnce) {
  std::string error;
  ASSERT_TRUE(server_.Start(Options(), error)) << error;
  const struct {
    std::string request;
    const char* status;
  } cases[] = {
      {"POST /getTop HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 "},
      {"POST /getTop HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", "HTTP/1.1 400 "},
      {"POST /getTop HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411 "},
      {"POST /getTop HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", "HTTP/1.1 413 "},
      {"POST /getTop HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", "HTTP/1.1 431 "},
      {"GARBAGE\r\n\r\n", "HTTP/1.1 400 "},
  };
  for (const auto& c : cases) {
    const int fd = Connect(server_.port(), "127.0.0.1");
    ASSERT_GE(fd, 0);
    (void)::send(fd, c.request.data(), c.request.size(), MSG_NOSIGNAL);
    const auto t0 = Clock::now();
    const std::string answer = ReadAll(fd, 2);
    EXPECT_EQ(c.status, answer.substr(0, 13)) << c.request.substr(0, 60);
    EXPECT_NE(std::string::npos, answer.find("\"result\":\"1\"")) << answer;
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 0.5);
    ::close(fd);
  }
}

TEST_F(ConnectionTest, AnIncompleteBodyIsCutAtTheRequestDeadline) {
  ScoreServerOptions o = Options();
  o.requestSeconds = 0.5;
  std::string error;
  ASSERT_TRUE(server_.Start(o, error)) << error;
  const int fd = Connect(server_.port(), "127.0.0.1");
  const std::string head = "POST /getTop HTTP/1.1\r\nContent-Length: 40\r\n\r\n{\"level\"";
  (void)::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  const std::string answer = ReadAll(fd, 3);
  EXPECT_EQ("HTTP/1.1 408 ", answer.substr(0, 13));
  EXPECT_NE(std::string::npos, answer.find("Connection: close"));
  ::close(fd);
}

TEST_F(ConnectionTest, ASecondServerOnABoundPortFailsToStart) {
  std::string error;
  ASSERT_TRUE(server_.Start(Options(), error)) << error;
  ScoreServerOptions o = Options();
  o.db = "sqlite:" + dir_ + "/second.sqlite";
  o.port = server_.port();
  ScoreServer second;
  EXPECT_FALSE(second.Start(o, error));
  EXPECT_EQ("cannot listen on 127.0.0.1:" + std::to_string(o.port) +
                ": the port is in use (is another server running on it?)",
            error);
  // The same on the wildcard address.
  o.host = "0.0.0.0";
  EXPECT_FALSE(second.Start(o, error));
  EXPECT_NE(std::string::npos, error.find("the port is in use")) << error;
  // Every upload then reaches the one database.
  httplib::Client c("127.0.0.1", server_.port());
  for (int i = 0; i < 10; ++i) {
    const std::string body =
        R"({"uid":"u)" + std::to_string(i) + R"(","level":"level1","name":"N","score":1,"head":1})";
    auto r = c.Post("/uploadscore", body, "application/json");
    ASSERT_TRUE(r);
  }
  auto top = c.Post("/getTop", R"({"level":"level1","count":100})", "application/json");
  ASSERT_TRUE(top);
  EXPECT_EQ(10, int(nlohmann::json::parse(top->body)["data"].size()));
}

}  // namespace
