// The score client and the gift-code panel against loopback servers: canned answers for the
// hostile cases, the real score server for claims.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <optional>

#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "online/GetGiftManager.h"
#include "online/NetScore.h"
#include "server/ScoreServer.h"
#include "tests/online/CannedServer.h"
#include "tests/online/OnlineWorld.h"

namespace {

// Checks the score client and the gift panel from the request they post to the callback, coins or
// log line that results. Most tests follow one path: start a server, point an OnlineWorld at its
// address, make the call, then Settle until the answer has been handled, and only then look at the
// outcome. The canned server supplies malformed or extreme answers, while GiftClaims runs the real
// one for claims and signed uploads. Callbacks capture locals by reference, so those locals have
// to outlive the Settle. Rows builds the long lists: Rows(2) is [["P0",100000,2],["P1",99999,2]].
std::string Rows(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i)
    s += (i ? "," : "") + std::string("[\"P") + std::to_string(i) + "\"," + std::to_string(100000 - i) + ",2]";
  return s + "]";
}

TEST(NetScore, TopListAnswersAreReadAsTheClientDefinesOrIgnored) {
  // A row is name, score, icon; the rank comes from its position, starting at 1. The result must
  // be the string "0", so the number 0 is refused. Numbers beyond int are clamped to 2147483647,
  // and a name of 5000 letters is cut to 32. Rows(4000) comes to about 70,900 bytes, over the cap
  // of 65536, so that answer is dropped whole.
  const struct {
    const char* what;
    int status;
    std::string answer;
    std::optional<std::vector<NetScore::RankItem>> items;  // nothing: no callback
    const char* logLine;
  } cases[] = {
      {"two items", 200, R"({"result":"0","data":[["A",900,3],["B",800,14]]})",
       std::vector<NetScore::RankItem>{{"A", 900, 3, 1}, {"B", 800, 14, 2}},
       "level:level3，第2名的name：B，score：800"},
      {"result as a number", 200, R"({"result":0,"data":[["A",900,3]]})", std::nullopt, nullptr},
      {"HTTP 500", 500, R"({"result":"0","data":[["A",900,3]]})", std::nullopt, "HTTP 500"},
      {"not JSON", 200, "<html>busy</html>", std::nullopt, nullptr},
      {"null data", 200, R"({"result":"0","data":null})", std::nullopt, "在关卡：level3中，无排名数据"},
      {"missing data", 200, R"({"result":"0"})", std::nullopt, "在关卡：level3中，无排名数据"},
      {"rows of the wrong shape", 200, R"({"result":"0","data":[["A","900",3]]})", std::nullopt, nullptr},
      {"data not a list", 200, R"({"result":"0","data":{"A":900}})", std::nullopt, nullptr},
      {"huge numbers", 200, R"({"result":"0","data":[["A",1e300,99999999999999]]})",
       std::vector<NetScore::RankItem>{{"A", 2147483647, 2147483647, 1}}, nullptr},
      {"a huge name", 200, R"({"result":"0","data":[[")" + std::string(5000, 'n') + R"(",1,1]]})",
       std::vector<NetScore::RankItem>{{std::string(32, 'n'), 1, 1, 1}}, nullptr},
      {"an answer over the body cap", 200, R"({"result":"0","data":)" + Rows(4000) + "}", std::nullopt,
       "response body exceeds 65536 bytes"},
  };
  for (const auto& c : cases) {
    // A new server and world for each case, so no log line or posted body of an earlier case can
    // satisfy a later check.
    CannedServer server;
    server.Answer("/getTop", c.status, c.answer);
    OnlineWorld w(server.url());
    // Optional, so that a callback that never ran differs from one that ran with an empty list.
    std::optional<std::vector<NetScore::RankItem>> got;
    NetScore::Instance()->GetTop("level3", 10, [&](const std::vector<NetScore::RankItem>& items) { got = items; });
    ASSERT_TRUE(w.Settle()) << c.what;
    // Checked for the failing cases too: the request is the same whatever the answer turns out to
    // be.
    EXPECT_EQ(R"({"level":"level3","count":10})", server.LastBody("/getTop")) << c.what;
    // Has to stop the test on a mismatch, since the comparison below reads c.items whenever got is
    // set.
    ASSERT_EQ(c.items.has_value(), got.has_value()) << c.what;
    if (got) {
      ASSERT_EQ(c.items->size(), got->size()) << c.what;
      for (size_t i = 0; i < got->size(); ++i) {
        EXPECT_EQ((*c.items)[i].name, (*got)[i].name) << c.what;
        EXPECT_EQ((*c.items)[i].score, (*got)[i].score) << c.what;
        EXPECT_EQ((*c.items)[i].headicon, (*got)[i].headicon) << c.what;
        EXPECT_EQ((*c.items)[i].rank, (*got)[i].rank) << c.what;
      }
    }
    if (c.logLine) {
      EXPECT_TRUE(w.tw.LogHas(c.logLine)) << c.what;
    }
  }
}

TEST(NetScore, ThousandsOfRowsAreCutToThePlacesAskedFor) {
  CannedServer server;
  // 1500 rows are about 25,900 bytes, well under the body cap, so it is the count of 10 that
  // shortens the list here.
  server.Answer("/getTop", 200, R"({"result":"0","data":)" + Rows(1500) + "}");
  OnlineWorld w(server.url());
  std::vector<NetScore::RankItem> got;
  NetScore::Instance()->GetTop("level3", 10, [&](const std::vector<NetScore::RankItem>& items) { got = items; });
  ASSERT_TRUE(w.Settle());
  ASSERT_EQ(10u, got.size());
  // The tenth row of the answer, P9, is the last one kept: the first ten stay, in the server's
  // order.
  EXPECT_EQ("P9", got[9].name);
  EXPECT_TRUE(w.tw.LogHas("在关卡：level3中，获取到10个排名"));
}

TEST(NetScore, OwnEntryTakesScoreAndPlaceFromTheAnswerAndNameAndIconFromTheDevice) {
  CannedServer server;
  // The third field is the place here, whereas in a /getTop row it is the icon.
  server.Answer("/myscore", 200, R"({"result":"0","data":["Old name",900,57]})");
  OnlineWorld w(server.url());
  // Both are set before the call and differ from the answer, so a name or icon taken from the
  // server would show.
  UserData::userName("Me");
  UserData::IconIndex(7);
  std::optional<NetScore::RankItem> got;
  NetScore::Instance()->GetMySocre("level3", [&](const NetScore::RankItem& mine) { got = mine; });
  ASSERT_TRUE(w.Settle());
  ASSERT_TRUE(got);
  EXPECT_EQ("Me", got->name);
  EXPECT_EQ(900, got->score);
  EXPECT_EQ(57, got->rank);
  EXPECT_EQ(7, got->headicon);
  EXPECT_EQ(R"({"uid":"device-1","level":"level3"})", server.LastBody("/myscore"));
  EXPECT_TRUE(w.tw.LogHas("在关卡：level3中，我的分数：900,我的排名：57"));
}

TEST(NetScore, UploadSendsCompactJsonInOrderWithNamesAsUtf8) {
  CannedServer server;
  server.Answer("/uploadscore", 200, R"({"result":"0","data":null})");
  OnlineWorld w(server.url());
  NetScore::Instance()->UploadMyScore("level3", "Zoë 玩家", 900);
  ASSERT_TRUE(w.Settle());
  EXPECT_EQ(
      "{\"uid\":\"device-1\",\"level\":\"level3\",\"name\":\"Zo\xc3\xab \xe7\x8e\xa9\xe5\xae\xb6\",\"score\":900,"
      "\"head\":1}",
      server.LastBody("/uploadscore"));
  // The log carries the same text as the body that was posted, after a row of equals signs.
  EXPECT_TRUE(
      w.tw.LogHas("=========={\"uid\":\"device-1\",\"level\":\"level3\",\"name\":\"Zoë 玩家\","
                  "\"score\":900,\"head\":1}"));
  EXPECT_TRUE(w.tw.LogHas("url:" + server.url() + "/uploadscore"));
  EXPECT_TRUE(w.tw.LogHas("timeout:20"));
  EXPECT_TRUE(w.tw.LogHas("Status Code: 200"));
}

TEST(NetScore, Md5IsThirtyTwoLowerCaseHexDigits) {
  // The last digest starts with 0, which printing a byte without padding would lose. Its input is
  // hashed as the UTF-8 bytes of the two characters.
  const struct {
    std::string in, out;
  } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
               {"abc", "900150983cd24fb0d6963f7d28e17f72"},
               {"玩家", "069a4b89ae4e24f7718e5df99e80b75d"}};
  for (const auto& c : cases) EXPECT_EQ(c.out, NetScore::MD5_32(c.in)) << c.in;
}

TEST(NetScore, AnAnswerForASceneThatWasLeftDeliversNothing) {
  CannedServer server;
  server.Answer("/getTop", 200, R"({"result":"0","data":[["A",900,3]]})");
  OnlineWorld w(server.url());
  bool called = false;
  NetScore* net = NetScore::Instance();
  net->GetTop("level3", 10, [&](const std::vector<NetScore::RankItem>&) { called = true; });
  // Destroys the client while its request is still in flight; the HTTP layer finishes the request
  // with nobody left to tell.
  GameObject::Destroy(net->gameObject());
  ASSERT_TRUE(w.Settle());
  EXPECT_FALSE(called);
  // The answer is dropped before its status is logged, not merely before the callback.
  EXPECT_FALSE(w.tw.LogHas("Status Code: 200"));
}

// With no server to ask (the builtin server not running, or no address), nothing is sent: the
// calls fail on the next frame as without a network, and an upload's `done` still runs.
TEST(NetScore, WithoutAServerNothingIsSentAndTheCallsFail) {
  // Both settings count as offline: the name of the builtin server while it is not running, and an
  // empty address.
  for (const char* address : {"builtin", ""}) {
    SCOPED_TRACE(address);
    OnlineWorld w(address);
    NetScore* net = NetScore::Instance();
    EXPECT_TRUE(net->offline());
    bool uploaded = false, got = false;
    net->UploadMyScore("level3", "Me", 100, [&] { uploaded = true; });
    net->GetTop("level3", 10, [&](const std::vector<NetScore::RankItem>&) { got = true; });
    net->GetMySocre("level3", [&](const NetScore::RankItem&) { got = true; });
    // Looked at before any frame runs, so a request that was started and then failed would be
    // caught.
    EXPECT_EQ(0, Http::Current().inFlight());
    w.tw.Step();
    w.tw.Step();
    // The upload's callback means finished, not stored: it runs although nothing was sent. The two
    // queries stay silent instead.
    EXPECT_TRUE(uploaded);
    EXPECT_FALSE(got);
    EXPECT_TRUE(w.tw.LogHas("score server: offline; /getTop not sent"));
    // The client logs the address of each request it sends, so no such line means none went out.
    EXPECT_FALSE(w.tw.LogHas("url:"));
  }
}

// Claims against the real server with the development table.
class GiftClaims : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/sb-gifts-XXXXXX";
    dir_ = mkdtemp(tmpl);
    ScoreServerOptions o;
    // Port 0 lets the system pick a free port; the tests read the real one from url() or port()
    // after Start.
    o.port = 0;
    o.db = "sqlite:" + dir_ + "/scores.sqlite";
    // The key has to be the table name the panel posts as giftTable, which is "gift1".
    o.giftTableFiles["gift1"] = SB_DEV_GIFT_TABLE;
    o.log = [](const std::string&) {};
    std::string error;
    ASSERT_TRUE(server_.Start(o, error)) << error;
  }
  void TearDown() override {
    // Stopped first, so the server no longer uses the database when its directory is deleted.
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }
  ScoreServer server_;
  std::string dir_;
};

TEST_F(GiftClaims, ACodePaysItsGroupOnceAndAnUnknownCodeNothing) {
  OnlineWorld w(server_.url());
  GetGiftManager* gifts = GameObject::Create("Gift")->AddComponent<GetGiftManager>();
  gifts->giftTableText = GetGiftManager::LoadGiftTableText();
  // The order matters: the second IQ62MSjk has to come after the one that paid, since it expects
  // the refusal for a code already claimed.
  const struct {
    const char* code;
    int paid;
    const char* log;
  } cases[] = {
      {"e7YOkm0K", 5000, "礼物码:e7YOkm0K，领取成功"}, {"IQ62MSjk", 3000, "礼物码:IQ62MSjk，领取成功"},
      {"tqO4h7U5", 1000, "礼物码:tqO4h7U5，领取成功"}, {"IQ62MSjk", 0, "礼物码:IQ62MSjk，已领取"},
      {"NOPE1234", 0, "礼物码:NOPE1234，领取失败"},
  };
  for (const auto& c : cases) {
    // All cases share one world and the coins add up, so the payment is the difference: after
    // 5000, the second code must bring 8000.
    const int before = UserData::GetCoinNum();
    gifts->GetGiftCode(c.code);
    gifts->GetGift();
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(c.paid, UserData::GetCoinNum() - before) << c.code;
    EXPECT_TRUE(w.tw.LogHas(c.log)) << c.code;
  }
  // The claims were signed with the key the first one brought.
  EXPECT_EQ(64u, PlayerPrefs::GetString(NetScore::kSecretKey).size());
  // The device keeps its own mark for each paid code, under the table and the code together.
  EXPECT_EQ(1, PlayerPrefs::GetInt(GetGiftManager::PaidKey("gift1", "IQ62MSjk")));
  gifts->GetGiftCode("yxJxFqLU");
  // CheckGift only asks whether a code can be used; the log then says usable, not claimed.
  gifts->CheckGift();
  ASSERT_TRUE(w.Settle());
  EXPECT_TRUE(w.tw.LogHas("礼物码:yxJxFqLU，可用"));
}

TEST_F(GiftClaims, UploadsAreSignedOnceTheDeviceHasItsKeyAndUnsignedOnesAreThenRefused) {
  OnlineWorld w(server_.url());
  NetScore* net = NetScore::Instance();
  // Two uploads are needed because the first goes out before the device has a key. The second,
  // higher score also shows that a signed upload is accepted.
  for (int score : {100, 200}) {
    net->UploadMyScore("level3", "Ann", score);
    ASSERT_TRUE(w.Settle());
  }
  // The first upload brought the key; the second was signed with it (stamp 1).
  const std::string secret = PlayerPrefs::GetString(NetScore::kSecretKey);
  ASSERT_EQ(64u, secret.size());
  EXPECT_EQ("1", PlayerPrefs::GetString(NetScore::kStampKey));
  // The server computes the same signature as the game.
  EXPECT_EQ(SignRequest(secret, "7", "/p", "{}"), NetScore::Sign(secret, "7", "/p", "{}"));
  // Another client with the same device id and no key is refused now.
  httplib::Client c("127.0.0.1", server_.port());
  auto r = c.Post("/uploadscore", R"({"uid":"device-1","level":"level3","name":"Mallory","score":999,"head":1})",
                  "application/json");
  // The result is false when no response came at all, so it has to be tested before the status is
  // read.
  ASSERT_TRUE(r);
  EXPECT_EQ(403, r->status);
  auto top = c.Post("/getTop", R"({"level":"level3","count":10})", "application/json");
  ASSERT_TRUE(top);
  // One row for two uploads, with the score 200: the signed upload replaced the first, and the
  // refused 999 left no trace.
  EXPECT_EQ(R"({"data":[["Ann",200,1]],"result":"0"})", top->body);
}

TEST(GiftAnswers, OnlyTheStringResultZeroWithTheExpectedCheckCodeCounts) {
  // The hex strings are check codes for the device id "device-1" that OnlineWorld sets; with
  // another id they would have to be computed again. The logged success and the payment are
  // separate: a code in no line can pass the check and still pay 0, as it has no group.
  const struct {
    const char* what;
    const char* entered;
    std::string answer;
    int paid;
    const char* log;
  } cases[] = {
      {"matching code, result a number", "IQ62MSjk", R"({"result":0,"data":"f6e8bee4ce776fb7c1b407981b0c5b9f"})", 0,
       "礼物码:IQ62MSjk，领取失败"},
      {"matching code", "IQ62MSjk", R"({"result":"0","data":"f6e8bee4ce776fb7c1b407981b0c5b9f"})", 3000,
       "礼物码:IQ62MSjk，领取成功"},
      // A code in no line hashes the device id alone.
      {"code in no line", "NOPE1234", R"({"result":"0","data":"d111f50a599b0a9fe3ef9e1c6b68ec88"})", 0,
       "礼物码:NOPE1234，领取成功"},
      // The empty code matches the first line of the table.
      {"empty code", "", R"({"result":"0","data":"856c764ceacbd4605796f219e5e4dcb4"})", 0, "礼物码:，领取成功"},
      {"not JSON", "IQ62MSjk", "oops", 0, "礼物码:IQ62MSjk，领取失败"},
  };
  for (const auto& c : cases) {
    CannedServer server;
    server.Answer("/getGift", 200, c.answer);
    OnlineWorld w(server.url());
    GetGiftManager* gifts = GameObject::Create("Gift")->AddComponent<GetGiftManager>();
    gifts->giftTableText = GetGiftManager::LoadGiftTableText();
    gifts->GetGiftCode(c.entered);
    gifts->GetGift();
    ASSERT_TRUE(w.Settle()) << c.what;
    // The total can be compared directly, because each case starts in a new world with an empty
    // store and no coins.
    EXPECT_EQ(c.paid, UserData::GetCoinNum()) << c.what;
    EXPECT_TRUE(w.tw.LogHas(c.log)) << c.what;
    // The code is posted exactly as entered, even when it is empty or in no line of the table.
    EXPECT_EQ(std::string(R"({"uid":"device-1","publicCode":")") + c.entered + R"(","giftTable":"gift1"})",
              server.LastBody("/getGift"))
        << c.what;
  }
}

}  // namespace

namespace {

// A table saved with CR-LF line ends is read as the same table with line feeds: the private
// code is hashed without the carriage return, as the server hashes it, whether the line ends
// in the private code (the client's own two-field table) or in the group.
TEST(GiftAnswers, ACrLfTableIsReadAsTheServerReadsIt) {
  // Without a group the private code is the last field, right before the carriage return; with
  // one, the group is. Each position is read by itself.
  for (const bool withGroup : {false, true}) {
    SCOPED_TRACE(withGroup ? "public,private,group" : "public,private");
    CannedServer server;
    // The same check code that IQ62MSjk needs in the table with plain line feeds. A carriage
    // return left on the private code would change the hash and turn the success below into a
    // failure.
    server.Answer("/getGift", 200, R"({"result":"0","data":"f6e8bee4ce776fb7c1b407981b0c5b9f"})");
    OnlineWorld w(server.url());
    GetGiftManager* gifts = GameObject::Create("Gift")->AddComponent<GetGiftManager>();
    gifts->giftTableText = withGroup ? "e7YOkm0K,nyHjeGppLRiwaFjw,1\r\nIQ62MSjk,Df0C1JoIYZcsmSAe,2\r\n"
                                     : "e7YOkm0K,nyHjeGppLRiwaFjw\r\nIQ62MSjk,Df0C1JoIYZcsmSAe\r\n";
    gifts->GetGiftCode("IQ62MSjk");
    gifts->GetGift();
    ASSERT_TRUE(w.Settle());
    EXPECT_TRUE(w.tw.LogHas("礼物码:IQ62MSjk，领取成功"));
    // The two-field line passes the check but names no group, so there is nothing to pay; group 2
    // pays 3000.
    EXPECT_EQ(withGroup ? 3000 : 0, UserData::GetCoinNum());
  }
}

}  // namespace
