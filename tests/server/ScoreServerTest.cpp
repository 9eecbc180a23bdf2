// The score server over HTTP on loopback, on SQLite and on a real PostgreSQL cluster.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <map>
#include <random>
#include <thread>

#include "play/Grading.h"
#include "server/ScoreServer.h"
#include "server/SongBounds.h"
#include "tests/server/PostgresCluster.h"

using nlohmann::json;

namespace {

// Tests drive a running server with JSON requests and compare status, body and Date header with
// what the rules for boards, gift codes, signatures and rates give. ServerTest runs its cases once
// for each storage named at its instantiation; its SetUp starts a server without a rate limit, and
// a test that needs other limits calls Start again, which begins with an empty store.
// PlausibleBoards instead gives the server a small song folder, so that levels and scores are
// checked against charts. Two plain tests cover the date format and a missing song table.
struct Answer {
  int status = 0;
  json body;
  std::string date;
};

// The parameter names the storage: "postgresql" takes a fresh database from the shared cluster,
// and any other value means SQLite in a temporary folder. The helpers below hide that choice, so
// the test bodies are the same for both.
class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  // No rate limit unless a test sets one: the concurrent claims all come from one address.
  void SetUp() override {
    ServiceLimits limits;
    limits.ratePerSecond = 0;
    Start(limits);
  }
  void TearDown() override {
    server_.Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // May be called again from a test body: it stops the running server and drops its folder first,
  // so nothing from before carries over. ASSERT and GTEST_SKIP merely return from this function,
  // but since SetUp calls it first, gtest does not run the test body after a failure or skip
  // there.
  void Start(ServiceLimits limits) {
    server_.Stop();
    std::error_code ec;
    // dir_ stays empty on PostgreSQL, where there is no folder to remove. The server has to be
    // stopped by now, as its database lies in this folder.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    ScoreServerOptions o;
    o.port = 0;
    o.limits = limits;
    o.giftTableFiles["gift1"] = SB_DEV_GIFT_TABLE;
    // The upload test has 16 * 4 = 64 clients at work at the same time, and this gives them a
    // thread apiece.
    o.threads = 64;
    o.maxConnectionsPerAddress = 256;  // every client of these tests is on 127.0.0.1
    o.log = [](const std::string&) {};
    if (GetParam() == "postgresql") {
      PostgresCluster& pg = PostgresCluster::Shared();
      if (!pg.available()) GTEST_SKIP() << pg.reason();
      o.db = pg.FreshDatabase();
    } else {
      char tmpl[] = "/tmp/sb-server-XXXXXX";
      dir_ = mkdtemp(tmpl);
      o.db = "sqlite:" + dir_ + "/scores.sqlite";
    }
    std::string error;
    ASSERT_TRUE(server_.Start(o, error)) << error;
  }

  // Opens a new connection for each call, so it can be used from several threads at once, and each
  // call counts against the connection rate. With no answer the status stays 0 and the body null;
  // a body that is not JSON becomes a discarded value instead of throwing.
  Answer Post(const std::string& path, const std::string& body) {
    httplib::Client c("127.0.0.1", server_.port());
    auto r = c.Post(path.c_str(), body, "application/json");
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.body = json::parse(r->body, nullptr, false);
    a.date = r->get_header_value("Date");
    return a;
  }
  Answer Upload(const std::string& uid, const std::string& name, int64_t score, int head = 1,
                const std::string& level = "level3") {
    return Post("/uploadscore",
                json{{"uid", uid}, {"level", level}, {"name", name}, {"score", score}, {"head", head}}.dump());
  }
  // Returns the whole answer. Its "data" is a list of [name, score, head] rows, best first, or
  // null for an empty board.
  json Top(const std::string& level = "level3", int count = 10) {
    return Post("/getTop", json{{"level", level}, {"count", count}}.dump()).body;
  }
  // Here "data" is a single [name, score, place] or null for an unknown player. The third number
  // is the place, not the head as in the rows of Top.
  json Mine(const std::string& uid, const std::string& level = "level3") {
    return Post("/myscore", json{{"uid", uid}, {"level", level}}.dump()).body;
  }

  ScoreServer server_;
  std::string dir_;
};

TEST_P(ServerTest, KeepsBestScoresListsBestFirstTiesToWhoReachedFirstAndGivesPlaces) {
  // Each upload in order; a lower score later changes nothing.
  struct Step {
    const char* uid;
    const char* name;
    int64_t score;
  };
  // Bob goes from 800 to 950: the 700 in between changes neither his score nor his name, and the
  // 950 brings the new name with it. Ann and Cy tie at 900 and Ann comes first because she got
  // there first. The last name checks that text outside ASCII comes back unchanged.
  const Step steps[] = {{"a", "Ann", 900},  {"b", "Bob", 800},   {"c", "Cy", 900},      {"b", "Bobby", 700},
                        {"d", "Dee", 1000}, {"b", "Bobby", 950}, {"e", "Zoë 玩家", 800}};
  for (const Step& s : steps) ASSERT_EQ(200, Upload(s.uid, s.name, s.score).status);

  const json top = Top();
  EXPECT_EQ("0", top["result"]);
  EXPECT_EQ(json::parse(R"([["Dee",1000,1],["Bobby",950,1],["Ann",900,1],["Cy",900,1],["Zoë 玩家",800,1]])"),
            top["data"]);
  EXPECT_EQ(json::parse(R"([["Dee",1000,1],["Bobby",950,1]])"), Top("level3", 2)["data"]);

  const struct {
    const char* uid;
    json data;
  } places[] = {{"d", json::parse(R"(["Dee",1000,1])")},
                {"a", json::parse(R"(["Ann",900,3])")},
                {"c", json::parse(R"(["Cy",900,4])")},
                {"e", json::parse(R"(["Zoë 玩家",800,5])")},
                {"nobody", nullptr}};
  for (const auto& p : places) EXPECT_EQ(p.data, Mine(p.uid)["data"]) << p.uid;

  // Another level's board is its own; an empty board answers null.
  EXPECT_EQ(200, Upload("a", "Ann", 5, 2, "level4").status);
  EXPECT_EQ(json::parse(R"([["Ann",5,2]])"), Top("level4")["data"]);
  EXPECT_TRUE(Top("level99")["data"].is_null());
  EXPECT_EQ("0", Top("level99")["result"]);
}

// The stored 900 is the witness: most of the refused uploads carry a higher score for the same
// uid, so one that slipped through would show in the board compared at the end.
TEST_P(ServerTest, BadInputGetsAShortReasonAndChangesNothing) {
  ASSERT_EQ(200, Upload("a", "Ann", 900).status);
  const std::string longName(33, 'x');
  const struct {
    const char* path;
    std::string body;
    int status;
    const char* reason;
  } cases[] = {
      {"/uploadscore", "{not json", 400, "malformed JSON"},
      {"/uploadscore", "[1,2]", 400, "body must be a JSON object"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"Ann","score":"999999","head":1})", 400,
       "score must be a whole number"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"Ann","score":99999.5,"head":1})", 400,
       "score must be a whole number"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"Ann","score":-1,"head":1})", 400,
       "score is out of range"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"Ann","score":99999999999,"head":1})", 400,
       "score is out of range"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"Ann","score":18446744073709551615,"head":1})", 400,
       "score is out of range"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"Ann","score":5000,"head":100000})", 400,
       "head is out of range"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":")" + longName + R"(","score":5000,"head":1})", 400,
       "name is too long"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"","score":5000,"head":1})", 400, "name is empty"},
      {"/uploadscore", "{\"uid\":\"a\",\"level\":\"level3\",\"name\":\"A\xff\",\"score\":5000,\"head\":1}", 400,
       "malformed JSON"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"A\u0007","score":5000,"head":1})", 400,
       "name has control characters"},
      {"/uploadscore", R"({"uid":"a","level":"level3","name":"\ud800","score":5000,"head":1})", 400, "malformed JSON"},
      {"/uploadscore", R"({"uid":"a","level":"level3'--","name":"Ann","score":5000,"head":1})", 400,
       "level must be \"level\" and a number"},
      {"/uploadscore", R"({"level":"level3","name":"Ann","score":5000,"head":1})", 400, "uid is missing"},
      {"/getTop", R"({"level":"level3","count":0})", 400, "count is out of range"},
      {"/getTop", R"({"level":"level3","count":1000000})", 400, "count is out of range"},
      {"/getTop", R"({"level":3,"count":10})", 400, "level must be a string"},
      {"/myscore", R"({"uid":["a"],"level":"level3"})", 400, "uid must be a string"},
      {"/getGift", R"({"uid":"a","publicCode":"e7YOkm0K"})", 400, "giftTable is missing"},
      {"/deleteAll", "{}", 404, "unknown path"},
      {"/getTop", std::string(17 * 1024, ' ') + "{}", 413, "body too large"},
  };
  for (const auto& c : cases) {
    const Answer a = Post(c.path, c.body);
    EXPECT_EQ(c.status, a.status) << c.path << " " << c.body.substr(0, 120);
    // The default "?" makes an answer without an error field fail the comparison instead of
    // throwing.
    EXPECT_EQ(c.reason, a.body.value("error", std::string("?"))) << c.body.substr(0, 120);
    EXPECT_FALSE(a.date.empty());
  }
  EXPECT_EQ(json::parse(R"([["Ann",900,1]])"), Top()["data"]);
}

// With two devices allowed per code, the 50 parallel claims of device-1 must use up one place,
// device-2 takes the other and device-3 is refused. If retries were counted, device-2 would
// already find the code spent.
TEST_P(ServerTest, AGiftClaimIsAnsweredAlikeOnRetriesAndCodesPayTheirLimit) {
  ServiceLimits limits;
  limits.ratePerSecond = 0;
  limits.giftClaimLimit = 2;  // devices per code
  Start(limits);
  // 50 claims of one device at once: all get the device's check code (a retry is answered
  // as the first claim was), and only one claim is recorded.
  const json claim = {{"uid", "device-1"}, {"publicCode", "IQ62MSjk"}, {"giftTable", "gift1"}};
  std::atomic<int> same{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 50; ++i)
    threads.emplace_back([&] {
      const Answer a = Post("/getGift", claim.dump());
      // The status is tested first because operator[] on a const json requires the key to exist,
      // which a missing or failed answer does not promise.
      if (a.status == 200 && a.body["result"] == "0" && a.body["data"] == "f6e8bee4ce776fb7c1b407981b0c5b9f")
        ++same;
      else
        ADD_FAILURE() << a.status << " " << a.body.dump();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(50, same.load());

  // The order matters: each claim meets the state left by those before it. /checkGift still
  // answers 0 for the code after both of its claims are gone, so it tells whether the code is
  // known and not whether it can still pay.
  const struct {
    const char* path;
    json body;
    json expected;
  } cases[] = {
      // A second device is paid: the code's second of two.
      {"/getGift",
       {{"uid", "device-2"}, {"publicCode", "IQ62MSjk"}, {"giftTable", "gift1"}},
       {{"result", "0"}, {"data", "7c3b44b7216fbddf44657d06340ddcf3"}}},
      // The third device finds the code spent; the first still gets its answer again.
      {"/getGift",
       {{"uid", "device-3"}, {"publicCode", "IQ62MSjk"}, {"giftTable", "gift1"}},
       {{"result", "1"}, {"data", "no claims left"}}},
      {"/getGift", claim, {{"result", "0"}, {"data", "f6e8bee4ce776fb7c1b407981b0c5b9f"}}},
      // Unknown codes and tables never pay.
      {"/getGift",
       {{"uid", "device-2"}, {"publicCode", "IQ62MSj"}, {"giftTable", "gift1"}},
       {{"result", "1"}, {"data", "unknown code"}}},
      {"/getGift",
       {{"uid", "device-2"}, {"publicCode", "IQ62MSjk"}, {"giftTable", "gift9"}},
       {{"result", "1"}, {"data", "unknown code"}}},
      {"/checkGift", {{"giftTable", "gift1"}, {"publicCode", "IQ62MSjk"}}, {{"result", "0"}, {"data", {0}}}},
      {"/checkGift", {{"giftTable", "gift1"}, {"publicCode", ""}}, {{"result", "0"}, {"data", {1}}}},
  };
  // Whole bodies are compared, so an extra or missing field fails too.
  for (const auto& c : cases) EXPECT_EQ(c.expected, Post(c.path, c.body.dump()).body) << c.body.dump();
}

TEST_P(ServerTest, ADeviceSignsItsUploadsWithTheKeyItGotOnFirstUse) {
  httplib::Client c("127.0.0.1", server_.port());
  auto body = [](int64_t score, const char* name = "Ann") {
    return json{{"uid", "dev"}, {"level", "level3"}, {"name", name}, {"score", score}, {"head", 1}}.dump();
  };
  // Gives the status and the string "key|error". A plain "|" therefore means that the server sent
  // neither a key nor an error, and "key|" means an accepted upload that was told its key. Empty
  // time or signature arguments leave the header out altogether.
  auto post = [&](const std::string& b, const std::string& time, const std::string& signature) {
    httplib::Headers h;
    if (!time.empty()) h.emplace(kTimeHeader, time);
    if (!signature.empty()) h.emplace(kSignatureHeader, signature);
    auto r = c.Post("/uploadscore", h, b, "application/json");
    if (!r) return std::make_pair(0, std::string("(no answer)"));
    return std::make_pair(r->status, r->get_header_value(kSecretHeader) + "|" +
                                         json::parse(r->body, nullptr, false).value("error", std::string()));
  };
  // First use: unsigned, answered with the key.
  const auto first = post(body(100), "", "");
  ASSERT_EQ(200, first.first);
  const std::string secret = first.second.substr(0, first.second.find('|'));
  ASSERT_EQ(64u, secret.size());
  // Until it signs, an unsigned upload is taken (and told the key again).
  EXPECT_EQ(std::make_pair(200, secret + "|"), post(body(150), "", ""));

  const std::string b = body(200);
  // The steps share one device and build on each other. After time 1000 is accepted, a request
  // must carry a later time: 1000 again and 999 are refused even though their signatures are
  // right. 1001 and 1002 are late enough, so they fail on the signature, which covers the time,
  // the path and the body. Once a signed upload has been taken, an unsigned one is refused and the
  // key is no longer sent back.
  const struct {
    const char* what;
    std::string body, time, signature;
    int status;
    const char* error;
  } steps[] = {
      {"signed", b, "1000", SignRequest(secret, "1000", "/uploadscore", b), 200, ""},
      {"replayed", b, "1000", SignRequest(secret, "1000", "/uploadscore", b), 403, "replayed request"},
      {"older", body(300), "999", SignRequest(secret, "999", "/uploadscore", body(300)), 403, "replayed request"},
      {"wrong key", body(300), "1001", SignRequest("not-the-key", "1001", "/uploadscore", body(300)), 403,
       "bad signature"},
      {"body changed", body(9999), "1002", SignRequest(secret, "1002", "/uploadscore", body(300)), 403,
       "bad signature"},
      {"unsigned over signed", body(5000, "Mallory"), "", "", 403, "signature required"},
      {"signed again", body(400), "1003", SignRequest(secret, "1003", "/uploadscore", body(400)), 200, ""},
  };
  for (const auto& s : steps) {
    const auto answer = post(s.body, s.time, s.signature);
    EXPECT_EQ(s.status, answer.first) << s.what;
    EXPECT_EQ("|" + std::string(s.error), answer.second) << s.what;
  }
  // Had the altered 9999 or the unsigned 5000 been stored, it would stand here in place of 400.
  EXPECT_EQ(json::parse(R"(["Ann",400,1])"), Mine("dev")["data"]);
}

// In the default mode a device may go on unsigned until its first signed upload. With
// requireSignatures the second unsigned upload is refused although this device has never signed
// anything.
TEST_P(ServerTest, WithSignaturesRequiredOnlyAFirstUseGoesUnsigned) {
  ServiceLimits limits;
  limits.ratePerSecond = 0;
  limits.requireSignatures = true;
  Start(limits);
  EXPECT_EQ(200, Upload("new", "Ann", 100).status);
  const Answer again = Upload("new", "Ann", 200);
  EXPECT_EQ(403, again.status);
  EXPECT_EQ("signature required", again.body.value("error", std::string()));
}

TEST_P(ServerTest, ConcurrentUploadsAreAllKeptWithEachPlayersBest) {
  // 16 players, each uploading four scores at once from four threads (reads interleaved):
  // every upload is answered only once it is stored, and each board keeps each player's best.
  constexpr int kPlayers = 16;
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers * 4; ++i)
    threads.emplace_back([&, i] {
      // Upload 37, for example, is player 37 % 16 = 5 in round 1 + 37 / 16 = 3 and scores 305. The
      // rounds of a player run in parallel and may arrive in any order.
      const int player = i % kPlayers, round = 1 + i / kPlayers;
      const std::string uid = "p" + std::to_string(player);
      if (Upload(uid, "P" + std::to_string(player), 100 * round + player).status != 200) ++failed;
      // The answered upload is visible at once: the kept score is at least this one.
      const json mine = Mine(uid)["data"];
      // At least and not equal, because another thread may have stored a higher round already:
      // after uploading 305, player 5 may read back 405.
      if (!mine.is_array() || mine[1].get<int64_t>() < 100 * round + player) ++failed;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(0, failed.load());

  json expected = json::array();
  // Round 4 is the best of each player, so the scores run from 415 for P15 down to 400 for P0. No
  // two are equal, which makes the order independent of thread timing.
  for (int player = kPlayers - 1; player >= 0; --player)
    expected.push_back({"P" + std::to_string(player), 400 + player, 1});
  EXPECT_EQ(expected, Top("level3", 100)["data"]);
  EXPECT_EQ(json::parse(R"(["P0",400,16])"), Mine("p0")["data"]);
}

TEST_P(ServerTest, PlacesFromTheBucketCountsMatchTheWholeBoard) {
  // 60 players raising (and sometimes lowering) their scores across many buckets; every place
  // must be what ordering the whole board gives.
  std::mt19937 rng(7);
  // A model of the board kept beside the server, against which its places are checked. The fixed
  // seed gives the same 240 uploads on each run, so a failure can be repeated.
  std::map<std::string, std::pair<int64_t, int>> best;  // uid -> score, order reached
  int order = 0;
  for (int round = 0; round < 4; ++round)
    for (int p = 0; p < 60; ++p) {
      const std::string uid = "p" + std::to_string(p);
      const int64_t score = int64_t(rng() % 700);
      // The uploads go one at a time, so the order counted here is the order in which the server
      // stores them. The test stops at a failed upload, since the model would no longer match.
      ASSERT_EQ(200, Upload(uid, "P", score).status);
      ++order;
      auto it = best.find(uid);
      // Only a strictly higher score replaces the entry. Repeating the same score keeps the
      // earlier order number, and with it the better place among ties.
      if (it == best.end() || score > it->second.first) best[uid] = {score, order};
    }
  std::vector<std::pair<std::string, std::pair<int64_t, int>>> board(best.begin(), best.end());
  std::sort(board.begin(), board.end(), [](const auto& a, const auto& b) {
    // Higher scores first, then whoever reached the score earlier: of two players at 500 with
    // orders 61 and 130, the one with 61 is placed ahead.
    return a.second.first != b.second.first ? a.second.first > b.second.first : a.second.second < b.second.second;
  });
  for (size_t i = 0; i < board.size(); ++i) {
    const json mine = Mine(board[i].first)["data"];
    ASSERT_TRUE(mine.is_array()) << board[i].first;
    EXPECT_EQ(board[i].second.first, mine[1].get<int64_t>()) << board[i].first;
    // Places count from 1, so the entry at index 0 has place 1. Players with equal scores still
    // get different places.
    EXPECT_EQ(int64_t(i + 1), mine[2].get<int64_t>()) << board[i].first;
  }
}

TEST_P(ServerTest, ClientsOverTheirRateAreTurnedAwayAndEveryAnswerIsDated) {
  ServiceLimits limits;
  limits.ratePerSecond = 0.001;  // practically no refill during the test
  limits.rateBurst = 4;          // connections and requests each have a bucket of 4
  Start(limits);
  {
    httplib::Client c("127.0.0.1", server_.port());
    auto r = c.Get("/");  // one connection, no request token
    ASSERT_TRUE(r);
    EXPECT_EQ(200, r->status);
    // IMF-fixdate: "Tue, 15 Nov 1994 08:12:31 GMT".
    const std::string date = r->get_header_value("Date");
    EXPECT_EQ(29u, date.size()) << date;
    EXPECT_EQ(" GMT", date.substr(date.size() - 4));
  }
  std::vector<int> statuses;
  std::vector<std::string> dates;
  for (int i = 0; i < 6; ++i) {
    // Post connects anew each time, so a call draws on both buckets. By the fourth one the
    // connection bucket is empty (1 + 3 used) while the request bucket still has a token, which
    // shows that the 429 comes from the connections.
    const Answer a = Post("/getTop", R"({"level":"level1","count":10})");
    statuses.push_back(a.status);
    dates.push_back(a.date);
  }
  // The GET took one of the four connection tokens: three more connections are answered, and
  // the request on each later one gets 429 from the connection rate.
  EXPECT_EQ((std::vector<int>{200, 200, 200, 429, 429, 429}), statuses);
  for (const std::string& d : dates) EXPECT_EQ(29u, d.size());
}

// The second argument turns the parameter into the end of the test name, so a run can be filtered
// by storage. gtest needs these names to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Storage, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// The cases take an ordinary date, the epoch itself and a leap day. 2000 is divisible by 400 and
// so is a leap year despite being a century, and 951782400 is exactly 11016 days after the epoch.
TEST(ServerDate, IsTheHttpFixedDateForm) {
  const struct {
    long long t;
    const char* text;
  } cases[] = {{784887151, "Tue, 15 Nov 1994 08:12:31 GMT"},
               {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
               {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, HttpDate(c.t));
}

}  // namespace

namespace {

// A resource folder of three songs: "alpha" with charts of 3 and 5 notes, "beta" without a
// chart, "gamma" with a malformed one.
std::string MakeResources(const std::string& dir) {
  std::filesystem::create_directories(dir + "/Chartbook");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before a server reads it.
  auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
  // The ids are the numbers in the level names: level1 is alpha, level2 beta and level3 gamma.
  // There is no id 4, which the tests use as a level outside the table.
  write(dir + "/music.txt",
        "id,name,resource,stars\n1,Alpha,alpha,2\n2,Beta,beta,2\n3,Gamma,gamma,2\n");
  // Builds a chart whose note count is taps + holds, spread over two tracks. A tap ends where it
  // starts and a hold ends 500 later; chart(4, 1) has five notes.
  auto chart = [](int taps, int holds) {
    json tap = json::array(), hold = json::array();
    for (int i = 0; i < taps; ++i) tap.push_back({1000 * i, 1000 * i, 1});
    for (int i = 0; i < holds; ++i) hold.push_back({1000 * i, 1000 * i + 500, 2});
    return json{{"format", 1}, {"clip", "alpha"}, {"sampleRate", 48000}, {"totalSamples", 480000},
                {"tracks", {{{"name", "Elect"}, {"events", tap}}, {{"name", "long"}, {"events", hold}}}}}
        .dump();
  };
  write(dir + "/Chartbook/alpha1.json", chart(3, 0));
  write(dir + "/Chartbook/alpha2.json", chart(4, 1));
  write(dir + "/Chartbook/gamma1.json", "{not json");
  return dir;
}

// Unlike ServerTest it sets resDir, so the server knows the songs and refuses levels and scores
// that their charts do not allow. It keeps the log as well, since problems with charts are
// reported there at start.
class PlausibleBoards : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sb-bounds-XXXXXX";
    dir_ = mkdtemp(tmpl);
    ScoreServerOptions o;
    o.port = 0;
    o.db = "sqlite:" + dir_ + "/scores.sqlite";
    o.resDir = MakeResources(dir_ + "/res");
    o.limits.ratePerSecond = 0;
    o.log = [this](const std::string& line) { log_.push_back(line); };
    std::string error;
    ASSERT_TRUE(server_.Start(o, error)) << error;
  }
  void TearDown() override {
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }
  std::pair<int, json> Post(const std::string& path, const std::string& body) {
    httplib::Client c("127.0.0.1", server_.port());
    auto r = c.Post(path.c_str(), body, "application/json");
    if (!r) return {0, nullptr};
    return {r->status, json::parse(r->body, nullptr, false)};
  }
  std::string dir_;
  // Declared before server_ and so destroyed after it, because the server's log callback writes
  // here.
  std::vector<std::string> log_;
  ScoreServer server_;
};

TEST_F(PlausibleBoards, OnlyTheGamesSongsAndScoresTheirChartsAllow) {
  // The best note at the fastest speed is what the lanes give a super perfect at speed 1.2.
  EXPECT_EQ(Grading::Score(4, 1.2f, false), SongBounds::MaxNotePoints());
  // The larger chart has 4 + 1 = 5 notes at 88 points, which gives the 440 that Ann holds at the
  // end. The smaller chart of three notes would allow just 264, so this also checks that the bound
  // is taken over both charts of the song.
  const int64_t max = 5 * SongBounds::MaxNotePoints();  // the larger chart of song 1
  auto upload = [](const std::string& level, const std::string& name, int64_t score, const char* uid = "u") {
    return json{{"uid", uid}, {"level", level}, {"name", name}, {"score", score}, {"head", 1}}.dump();
  };
  // The first row is accepted and leaves Ann at the maximum for the board check below; the others
  // must leave no trace. Leading zeros are refused, so level000001 cannot become a second spelling
  // of level1. The escaped names are UTF-8 bytes of characters that show nothing or change the
  // direction of the text.
  const struct {
    std::string body;
    int status;
    const char* reason;
  } cases[] = {
      {upload("level1", "Ann", max), 200, ""},
      {upload("level1", "Ann", max + 1), 400, "score is above the chart's maximum"},
      {upload("level1", "Ann", 2147483647), 400, "score is above the chart's maximum"},
      {upload("level2", "Ann", 1), 400, "no such level"},  // no chart
      {upload("level3", "Ann", 1), 400, "no such level"},  // a malformed chart
      {upload("level4", "Ann", 1), 400, "no such level"},  // not in the table
      {upload("level999999", "Ann", 1), 400, "no such level"},
      {upload("level0", "Ann", 1), 400, "level must be \"level\" and a number"},
      {upload("level000001", "Ann", 1), 400, "level must be \"level\" and a number"},
      {upload("level1", "   ", 1), 400, "name has no visible character"},
      {upload("level1", "\xE3\x80\x80", 1), 400, "name has no visible character"},           // ideographic space
      {upload("level1", "\xE2\x80\x8B", 1), 400, "name has invisible or direction characters"},  // zero-width space
      {upload("level1", "\xE2\x80\xAEnnA", 1), 400, "name has invisible or direction characters"},  // RTL override
      {upload("level1", "A\xE2\x81\xA6x", 1), 400, "name has invisible or direction characters"},   // isolate
      {R"({"uid":"u","level":"level1","name":"Ann","score":1,"score":99999,"head":1})", 400, "a key is given twice"},
      {R"({"level":"level1","count":10,"count":1})", 400, "a key is given twice"},
  };
  for (const auto& c : cases) {
    // The two endpoints share one table, and a "count" key marks the bodies meant for /getTop.
    const bool top = c.body.find("\"count\"") != std::string::npos;
    const auto [status, answer] = Post(top ? "/getTop" : "/uploadscore", c.body);
    EXPECT_EQ(c.status, status) << c.body;
    if (c.status != 200) {
      EXPECT_EQ(c.reason, answer.value("error", std::string("?"))) << c.body;
    }
  }
  // Reading a board goes through the same level check as uploading: a song without a chart is an
  // error here, not an empty board.
  EXPECT_EQ(400, Post("/getTop", R"({"level":"level2","count":10})").first);

  // Names are kept trimmed; a lower score renames nobody.
  EXPECT_EQ(200, Post("/uploadscore", upload("level1", "  Bob  ", 100, "b")).first);
  // 50 is below the stored 100, so neither the score nor the name Mallory may be taken over.
  EXPECT_EQ(200, Post("/uploadscore", upload("level1", "Mallory", 50, "b")).first);
  EXPECT_EQ(json::parse(R"([["Ann",440,1],["Bob",100,1]])"),
            Post("/getTop", R"({"level":"level1","count":10})").second["data"]);
  // The malformed chart was reported at start.
  EXPECT_NE(log_.end(), std::find_if(log_.begin(), log_.end(), [](const std::string& l) {
              return l.find("chart gamma1 is malformed") != std::string::npos;
            }));
}

TEST(SongBoundsTest, AFolderWithoutASongTableIsRefusedAtStart) {
  ScoreServerOptions o;
  o.port = 0;
  o.db = "sqlite:/tmp/sb-never.sqlite";
  o.resDir = "/nonexistent";
  o.log = [](const std::string&) {};
  ScoreServer server;
  std::string error;
  // A missing song table stops the start altogether, whereas a single malformed chart is merely
  // logged. The message gives the full path that was tried.
  EXPECT_FALSE(server.Start(o, error));
  EXPECT_EQ("cannot read the song table /nonexistent/music.txt", error);
}

}  // namespace
