// What a deployment runs the score server with: TLS, the health and metrics pages, the access
// log and the online backup.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/ScoreServer.h"
#include "server/SqliteScoreStore.h"

namespace {

// Each test here gets a new temporary folder and an in-process server that it starts itself, after
// adjusting what Options() returns. The options put the database in that folder and ask for port
// 0, so the system picks a free port and the test reads it from server_.port() once Start has
// succeeded. Requests then go through a real httplib client, and the checks look at the answers,
// at the log lines gathered in log_ and at files in the folder. TearDown stops the server before
// it removes the folder.
class Operations : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sb-ops-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }
  ScoreServerOptions Options() {
    ScoreServerOptions o;
    o.port = 0;
    o.db = "sqlite:" + dir_ + "/scores.sqlite";
    // The callback holds a pointer to the fixture, so log_ has to outlive the server. It does,
    // because members are destroyed in reverse order and log_ is declared before server_.
    o.log = [this](const std::string& line) { log_.push_back(line); };
    return o;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
  std::vector<std::string> log_;
  ScoreServer server_;
};

TEST_F(Operations, ServesHttpsWithTheGivenCertificate) {
  const std::string cert = dir_ + "/cert.pem", key = dir_ + "/key.pem";
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout " +
                           key + " -out " + cert + " >/dev/null 2>&1";
  // The openssl command line tool must be on the path. Its output is discarded, so a missing tool
  // shows up here as a nonzero exit status.
  ASSERT_EQ(0, std::system(make.c_str()));
  ScoreServerOptions o = Options();
  o.tlsCertFile = cert;
  o.tlsKeyFile = key;
  std::string error;
  ASSERT_TRUE(server_.Start(o, error)) << error;
  EXPECT_EQ("https://127.0.0.1:" + std::to_string(server_.port()), server_.url());
  httplib::SSLClient c("127.0.0.1", server_.port());
  // The certificate is self-signed, so it serves as its own authority. Verification also needs the
  // IP subject alternative name given above, since the client connects to 127.0.0.1.
  c.set_ca_cert_path(cert.c_str());
  c.enable_server_certificate_verification(true);
  auto r = c.Post("/getTop", R"({"level":"level1","count":10})", "application/json");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  EXPECT_EQ(200, r->status);
  EXPECT_EQ(R"({"data":null,"result":"0"})", r->body);
  // Plain HTTP on the TLS port gets nothing.
  httplib::Client plain("127.0.0.1", server_.port());
  plain.set_read_timeout(2, 0);
  auto p = plain.Get("/");
  EXPECT_TRUE(!p || p->status != 200);

  // A key that does not match the certificate is refused at start.
  ScoreServer other;
  o.port = 0;
  o.tlsKeyFile = cert;
  EXPECT_FALSE(other.Start(o, error));
  EXPECT_EQ("cannot use the TLS certificate " + cert + " with the key " + cert, error);
}

TEST_F(Operations, HealthMetricsAndTheAccessLog) {
  ScoreServerOptions o = Options();
  o.accessLog = dir_ + "/access.log";
  // Three request tokens with one more every 1000 s: of the five claims below three pass and two
  // get 429. The /healthz request before them must not take a token, or only two claims would
  // pass.
  o.limits.rateBurst = 3;
  o.limits.ratePerSecond = 0.001;
  o.maxConnectionsPerAddress = 100;
  std::string error;
  ASSERT_TRUE(server_.Start(o, error)) << error;
  httplib::Client c("127.0.0.1", server_.port());
  c.set_keep_alive(true);  // one connection: only the request bucket counts
  auto health = c.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(200, health->status);
  EXPECT_EQ("ok\n", health->body);
  const std::string claim = R"({"uid":"d","publicCode":"SECRETCODE","giftTable":"gift1"})";
  for (int i = 0; i < 5; ++i) c.Post("/getGift", claim, "application/json");
  auto metrics = c.Get("/metrics");
  ASSERT_TRUE(metrics);
  const std::string m = metrics->body;
  for (const char* line : {"slashbeat_requests_total{path=\"/getGift\",status=\"2xx\"} 3\n",
                           "slashbeat_requests_total{path=\"/getGift\",status=\"4xx\"} 2\n",
                           "slashbeat_request_duration_seconds_count{path=\"/getGift\"} 5\n",
                           "slashbeat_rate_limited_total 2\n", "slashbeat_database_errors_total 0\n",
                           "slashbeat_open_connections 1\n", "# TYPE slashbeat_request_duration_seconds histogram\n"})
    EXPECT_NE(std::string::npos, m.find(line)) << line << m;
  // 429s are logged once for a burst, not once each.
  int rateLines = 0;
  // rfind with start position 0 can match only at the beginning, so this counts the lines that
  // start with the prefix.
  for (const std::string& l : log_) rateLines += l.rfind("rate limit: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(1, rateLines);
  // TearDown stops the server again, so a second Stop has to be harmless.
  server_.Stop();
  // One line a request: time, client, method, path, status, duration; never a body or a code.
  const std::string access = Read(dir_ + "/access.log");
  EXPECT_NE(std::string::npos, access.find(" 127.0.0.1 GET /healthz 200 ")) << access;
  EXPECT_NE(std::string::npos, access.find(" 127.0.0.1 POST /getGift 429 ")) << access;
  EXPECT_EQ(std::string::npos, access.find("SECRETCODE"));
  // The date takes indexes 0 to 9, the T is 10, the time 11 to 18, the dot 19 and the milliseconds
  // 20 to 22, which leaves 23 for the Z.
  EXPECT_EQ('Z', access[23]);  // 2027-01-02T14:00:00.123Z
}

TEST_F(Operations, TheOnlineBackupCopiesARunningStore) {
  ScoreServerOptions o = Options();
  // A rate of 0 turns the limit off, so that all twenty uploads from one address are stored.
  o.limits.ratePerSecond = 0;
  std::string error;
  ASSERT_TRUE(server_.Start(o, error)) << error;
  httplib::Client c("127.0.0.1", server_.port());
  for (int i = 0; i < 20; ++i)
    c.Post("/uploadscore", R"({"uid":"u)" + std::to_string(i) + R"(","level":"level2","name":"N","score":)" +
                               std::to_string(i) + R"(,"head":1})",
           "application/json");
  const std::string copy = dir_ + "/copy.sqlite";
  ASSERT_TRUE(SqliteScoreStore::Backup(dir_ + "/scores.sqlite", copy, error)) << error;
  // The copy is a store of its own with every upload answered before it.
  ScoreServer restored;
  // The port in these options is still 0, so the second server gets a port of its own while the
  // first keeps running.
  o.db = "sqlite:" + copy;
  ASSERT_TRUE(restored.Start(o, error)) << error;
  httplib::Client r("127.0.0.1", restored.port());
  auto top = r.Post("/getTop", R"({"level":"level2","count":100})", "application/json");
  ASSERT_TRUE(top);
  // The twenty uploads have different uids, and the count of 100 leaves room for them all, so a
  // lost row cannot hide behind the list's limit.
  EXPECT_EQ(20u, nlohmann::json::parse(top->body)["data"].size());
  EXPECT_FALSE(SqliteScoreStore::Backup(dir_ + "/none/x.sqlite", dir_ + "/y.sqlite", error));
}

}  // namespace
