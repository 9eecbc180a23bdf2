// Purchases as the game makes them: the real purchase front (GPMyIAP, IAPBusiness), the shop's
// ProductButtons, the host bridge, and the desktop billing service on its own thread, its
// callbacks crossing the dispatcher. Frames are stepped on a fixed clock and the service's
// thread is let finish after each, so every case is exact. A "next start" is a new world on the
// same store and the same data folder (the service's file).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bridges/AnalyticsAgent.h"
#include "bridges/GPMyIAP.h"
#include "bridges/IAPBusiness.h"
#include "bridges/MyADManager.h"
#include "bridges/MyIAP.h"
#include "data/OwnedProducts.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "hosts/BillingCard.h"
#include "hosts/DesktopAdHost.h"
#include "hosts/DesktopBillingHost.h"
#include "play/GameCenter.h"
#include "scenes/IAPFront.h"
#include "scenes/IAPShopPanel.h"
#include "scenes/Scenes.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

int LogLinesWith(const std::string& part) {
  int n = 0;
  for (const LogLine& line : Log::Lines())
    if (line.text.find(part) != std::string::npos) ++n;
  return n;
}

int CountOf(const Calls& calls, const std::string& call) { return int(std::count(calls.begin(), calls.end(), call)); }

// A data folder of its own, removed after the test.
struct DataDir {
  fs::path path;
  DataDir() {
    static std::mt19937_64 rng{std::random_device{}()};
    path = fs::temp_directory_path() / ("sb-iap-" + std::to_string(rng()));
    fs::create_directories(path);
  }
  ~DataDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// One run of the game with the purchase front and the desktop billing service.
struct Shop {
  TestWorld tw;
  std::shared_ptr<PreferenceStore> store;
  std::shared_ptr<DesktopBillingHost> billing;
  GameObject* ui = nullptr;

  // `nobodyDrives`: the card answers by itself (with "player": buys).
  Shop(const DataDir& dir, std::shared_ptr<PreferenceStore> s, std::string answer = "buy", std::string fail = "none",
       bool nobodyDrives = true) {
    store = s ? std::move(s) : std::make_shared<MemoryPreferenceStore>();
    tw.world().SetService<PreferenceStore>(store);
    Device::Current().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    DesktopBillingHostConfig c;
    c.connectDelaySeconds = 0.5;
    c.answer = std::move(answer);
    c.fail = std::move(fail);
    c.nobodyDrives = nobodyDrives;
    c.dataDir = dir.path.string();
    billing = DesktopBillingHost::Install(tw.world(), c);
    AnalyticsAgent::FillHooks();
  }
  ~Shop() { billing->WaitIdle(); }

  GPMyIAP& front() { return *static_cast<GPMyIAP*>(MyIAP::Instance()); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      tw.Step(1);
      billing->WaitIdle();
    }
  }
  void StepSeconds(double s) { Step(int(s * 60 + 0.5)); }
  // The front built (optionally without IAPBusiness) and connected with the details in.
  void Open(bool business = true) {
    if (business) {
      BuildIAPFront();
    } else {
      GameObject::Create("MyIAP")->AddComponent<GPMyIAP>();
    }
    StepSeconds(10);
  }
  // The shop panel under a UI root of its own, shown.
  GameObject* Panel() {
    ui = UIRoot::Create("UI Root");
    GameObject* top = GameObject::Create("Top", ui);
    GameObject* panel = BuildIAPShopPanel(ui, top);
    panel->SetActive(true);
    Step(1);
    return panel;
  }
  void Buy(const std::string& id) {
    MyIAP::Instance()->Purchase(id);
    StepSeconds(1.5);
  }
  Calls calls() const { return billing->calls(); }
};

UILabel* LabelOf(GameObject* panel, const std::string& path) {
  GameObject* go = panel->FindChild(path);
  return go ? go->GetComponent<UILabel>() : nullptr;
}

TEST(Purchases, DetailsArriveAfterConnectingAndDashesUntilThen) {
  DataDir dir;
  Shop s(dir, nullptr);
  BuildIAPFront();
  GameObject* panel = s.Panel();
  for (const IAPItem& item : IAPBusiness::Items()) {
    EXPECT_EQ(item.name, "connecting");
    EXPECT_EQ(item.formattedPrice, "-");
  }
  s.Step(2);
  EXPECT_EQ(LabelOf(panel, "Products/dim_p1/name")->text, "connecting");
  EXPECT_EQ(LabelOf(panel, "Products/buy_golden_sword/price")->text, "-");
  EXPECT_EQ(LabelOf(panel, "status")->text, "Connecting to the store...");
  s.StepSeconds(10);
  EXPECT_EQ(s.front().ConnectState, GPConnectionState::CONNECTED);
  EXPECT_TRUE(s.front().isQueryedProducts);
  EXPECT_EQ(LabelOf(panel, "Products/dim_p1/name")->text, "Pouch of 60 Diamonds");
  EXPECT_EQ(LabelOf(panel, "Products/dim_p1/price")->text, "$0.99");
  EXPECT_EQ(LabelOf(panel, "Products/unlock_all_songs/price")->text, "$4.99");
  EXPECT_EQ(LabelOf(panel, "status")->text, "");
  // In table order, and asked once: the loop stops asking once the details came.
  const Calls calls = s.calls();
  EXPECT_EQ(CountOf(calls, "QueryProduct"), 1);
  EXPECT_EQ(CountOf(calls, "SetProductDetails"), 1);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (Calls{"getInstance", "init", "GetClientConnectionState", "connectGooglePlay"}));
  // Nobody owns anything: the restore is asked again while the connection lasts.
  s.StepSeconds(12);
  EXPECT_GE(CountOf(s.calls(), "purchaseRestore"), 2);
  EXPECT_FALSE(s.front().isPurchaseRestored);
}

TEST(Purchases, BuyingTheBigCoinPackTwicePaysTwiceAsBought) {
  DataDir dir;
  Shop s(dir, nullptr);
  s.Open();
  s.Buy("dim_p3");
  s.Buy("dim_p3");
  EXPECT_EQ(UserData::GetCoinNum(), 2000);
  EXPECT_EQ(LogLinesWith(R"(log event:gem_gain, par:{"star_index":"0","gemgain_amount":"1000","gain_source":"内购"})"),
            2);
  EXPECT_EQ(
      LogLinesWith(R"(log event:purchase, par:{"star_index":"0","purchase_value":"$9.99","purchase_sceen":"dim_p3"})"),
      2);
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 2);
  EXPECT_EQ(s.billing->pendingCount(), 0u) << "both acknowledged, the packs used up";
  EXPECT_TRUE(s.billing->owned().empty());
}

TEST(Purchases, RemoveAllAdsSetsItsFlagsTheButtonAndTheAdRules) {
  DataDir dir;
  Shop s(dir, nullptr);
  DesktopAdHostConfig adConfig;
  adConfig.loadDelaySeconds = 0.1;
  adConfig.script = "complete";
  adConfig.headless = true;
  auto ads = DesktopAdHost::Install(s.tw.world(), adConfig);
  BuildAdFront();
  s.Open();
  GameObject* panel = s.Panel();
  s.Buy("remove_all_ad");
  s.Step(2);
  EXPECT_EQ(PlayerPrefs::GetInt("RemoveInterAd"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RemoveAwardAd"), 1);
  EXPECT_TRUE(IAPBusiness::IsOwn(ProductID::remove_all_ad));
  EXPECT_TRUE(GameCenter::IsRemoveAD());
  GameObject* button = panel->FindChild("Products/remove_all_ad");
  EXPECT_EQ(LabelOf(panel, "Products/remove_all_ad/price")->text, "Purchased");
  EXPECT_FALSE(button->GetComponent<UIButton>()->isEnabled);
  EXPECT_FALSE(button->FindChild("bg")->activeSelf());
  for (const char* hidden : {"1", "2", "3", "NoneAD1", "NoneAD2"})
    EXPECT_FALSE(panel->FindChild(std::string("Products/") + hidden)->activeSelf()) << hidden;
  EXPECT_TRUE(panel->FindChild("Products/NoneAllAD")->activeSelf());
  // The other products stay on sale.
  EXPECT_EQ(LabelOf(panel, "Products/remove_inter_ad/price")->text, "$1.99");
  EXPECT_TRUE(panel->FindChild("Products/remove_inter_ad")->GetComponent<UIButton>()->isEnabled);
  // The ad front skips interstitials and banners, and rewarded videos still run.
  ads->WaitIdle();
  ads->ClearCalls();
  MyADManager& front = *MyADManager::Instance();
  front.LoadFullScreenVideoAD();
  front.ShowFullScreenVideoAD();
  front.LoadBannerAD();
  front.ShowBannerAD();
  front.LoadRewardAD();
  s.Step(2);
  ads->WaitIdle();
  EXPECT_EQ(ads->calls(), (Calls{"loadJili"}));
}

TEST(Purchases, TwoProductsInOnePurchaseAreGrantedAndAcknowledgedOnce) {
  DataDir dir;
  Shop s(dir, nullptr);
  s.Open();
  s.front().Purchase(std::vector<std::string>{"dim_p1", "buy_golden_sword"});
  s.StepSeconds(1.5);
  EXPECT_EQ(UserData::GetCoinNum(), 60);
  EXPECT_EQ(PlayerPrefs::GetInt("goldSwordGift"), 1);
  EXPECT_EQ(CountOf(s.calls(), "Purchased"), 1);
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 1);
  EXPECT_EQ(s.billing->pendingCount(), 0u);
}

TEST(Purchases, TheCardAsksAndOnlyBuyPays) {
  DataDir dir;
  // A run somebody drives: the card waits for the player.
  Shop s(dir, nullptr, "player", "none", /*nobodyDrives=*/false);
  s.Open();
  s.Buy("dim_p1");
  BillingCard* card = s.billing->card();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isShowing());
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the game is paused under the card";
  GameObject* sheet = card->gameObject()->FindChild("BillingCard/Sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->FindChild("Product")->GetComponent<UILabel>()->text, "Pouch of 60 Diamonds");
  EXPECT_EQ(sheet->FindChild("Price")->GetComponent<UILabel>()->text, "$0.99");
  sheet->FindChild("Cancel")->GetComponent<UIButton>()->Click();
  s.StepSeconds(1);
  EXPECT_FALSE(card->isShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(UserData::GetCoinNum(), 0);
  EXPECT_EQ(CountOf(s.calls(), "Purchased"), 0) << "a cancel sends nothing";
  s.Buy("dim_p1");
  sheet->FindChild("Buy")->GetComponent<UIButton>()->Click();
  s.StepSeconds(1);
  EXPECT_EQ(UserData::GetCoinNum(), 60);
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 1);
}

TEST(Purchases, RestoreAfterTheStoreIsDeletedGivesBackPermanentProductsOnly) {
  DataDir dir;
  {
    Shop s(dir, nullptr);
    s.Open();
    for (const char* id : {"dim_p1", "remove_inter_ad", "buy_golden_sword", "unlock_all_songs"}) s.Buy(id);
    EXPECT_EQ(UserData::GetCoinNum(), 60);
  }
  // A new install: the store is gone, the billing account (the service's file) is not.
  Shop s(dir, nullptr);
  s.Open();
  EXPECT_TRUE(s.front().isPurchaseRestored);
  EXPECT_EQ(UserData::GetCoinNum(), 0) << "a coin pack is used up, never restored";
  EXPECT_FALSE(IAPBusiness::IsOwn(ProductID::dim_p1));
  EXPECT_EQ(PlayerPrefs::GetInt("RemoveInterAd"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RemoveAwardAd"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("goldSwordGift"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockAllSongs"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Unlocked75"), 1);
  EXPECT_TRUE(IAPBusiness::IsOwn(ProductID::buy_golden_sword));
  EXPECT_EQ(CountOf(s.calls(), "PurchaseRestoreCallback"), 3);
  // A restore callback for a coin pack grants nothing.
  s.tw.world().SendMessage("MyIAP", "PurchaseRestoreCallback", "\"dim_p1\"");
  EXPECT_EQ(UserData::GetCoinNum(), 0);
}

TEST(Purchases, AThrowingStateCallIsLoggedAndAskedAgain120FramesLater) {
  DataDir dir;
  Shop s(dir, nullptr, "buy", "throw");
  BuildIAPFront();
  const std::string failed = "获取联网状态失败:billing service unavailable";
  // The loop's first pass is frame 117 ((frame + 3) % 120 == 0).
  while (Time::frameCount() < 117) s.Step();
  EXPECT_EQ(LogLinesWith(failed), 1);
  EXPECT_EQ(CountOf(s.calls(), "connectGooglePlay"), 0) << "that pass ends there";
  s.Step(119);
  EXPECT_EQ(LogLinesWith(failed), 1);
  s.Step(1);
  EXPECT_EQ(LogLinesWith(failed), 2);
  s.billing->SetFail("none");
  s.Step(120);
  EXPECT_EQ(CountOf(s.calls(), "connectGooglePlay"), 1);
  s.StepSeconds(8);
  EXPECT_EQ(s.front().ConnectState, GPConnectionState::CONNECTED);
}

TEST(Purchases, APurchaseNobodyGrantsStaysPendingAndIsDeliveredAgain) {
  DataDir dir;
  {
    // Delivered before IAPBusiness listens.
    Shop s(dir, nullptr);
    s.Open(/*business=*/false);
    s.Buy("dim_p1");
    EXPECT_EQ(LogLinesWith("class:GPMyIAP,Purchased OnPurchased is null"), 1);
    EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 0);
    EXPECT_EQ(UserData::GetCoinNum(), 0);
    EXPECT_EQ(s.billing->pendingCount(), 1u);
  }
  Shop s(dir, nullptr);
  s.Open();
  EXPECT_EQ(UserData::GetCoinNum(), 60) << "granted on the next connect";
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 1);
  EXPECT_EQ(s.billing->pendingCount(), 0u);
  // An identifier the game does not sell: logged, not acknowledged.
  s.tw.world().SendMessage("MyIAP", "Purchased", R"({"productIds":["gold_bar"],"orderId":"SB.99"})");
  EXPECT_EQ(LogLinesWith("OnPurchased, unknown productId:gold_bar"), 1);
  EXPECT_EQ(LogLinesWith(R"(purchase not acknowledged, it stays pending: {"productIds":["gold_bar"])"), 1);
  s.Step(2);
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 1);
  // A text that is not JSON is not acknowledged either.
  s.tw.world().SendMessage("MyIAP", "Purchased", "{not json");
  s.Step(2);
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 1);
}

// The process is killed (by the billing service, at the acknowledgement) after the grant was
// saved; the next start is delivered the purchase again and grants it exactly once in all.
TEST(Purchases, AKillBetweenGrantAndAcknowledgementGrantsExactlyOnce) {
  DataDir dir;
  const std::string storePath = (dir.path / "prefs.sqlite").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      Shop s(dir, std::make_shared<SqlitePreferenceStore>(storePath), "buy", "crash_on_ack");
      s.Open();
      s.Buy("dim_p1");
    }
    _exit(3);  // not killed: the case failed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  Shop s(dir, std::make_shared<SqlitePreferenceStore>(storePath));
  EXPECT_EQ(UserData::GetCoinNum(), 60) << "the grant was saved before the acknowledgement";
  EXPECT_EQ(s.billing->pendingCount(), 1u) << "the acknowledgement never reached the store";
  s.Open();
  EXPECT_EQ(CountOf(s.calls(), "Purchased"), 1) << "delivered again on connect";
  EXPECT_EQ(UserData::GetCoinNum(), 60) << "and not granted a second time";
  EXPECT_EQ(CountOf(s.calls(), "PurchasedHandled"), 1);
  EXPECT_EQ(s.billing->pendingCount(), 0u);
}

TEST(Purchases, ASecondFrontDeletesItself) {
  DataDir dir;
  Shop s(dir, nullptr);
  BuildIAPFront();
  MyIAP* first = MyIAP::Instance();
  BuildIAPFront();
  s.Step(1);
  EXPECT_EQ(MyIAP::Instance(), first);
  EXPECT_EQ(LogLinesWith("more than one MyIAP ,delete this"), 1);
  int fronts = 0;
  for (const auto& o : s.tw.world().objects())
    if (o->name() == "MyIAP" && o->GetComponent<MyIAP>()) ++fronts;
  EXPECT_EQ(fronts, 1);
}

}  // namespace
