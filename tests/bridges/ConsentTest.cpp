// The start of the game: the consent panel in "Start" before anything is stored, its links and
// version label, and the first-start check of the store that keeps a player's progress.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/AnalyticsAgent.h"
#include "bridges/Util.h"
#include "data/CSV.h"
#include "data/GameSettings.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISystem.h"
#include "scenes/InputRoute.h"
#include "scenes/Scenes.h"
#include "screens/ShowVersion.h"
#include "screens/UserDataGuide.h"
#include "tests/support/TestWorld.h"

namespace {

// The store is held here as well as by the world, so a test can seed keys before Load and inspect
// them afterwards.
struct Start {
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
  std::vector<std::string> opened;

  Start() {
    tw.world().SetService<PreferenceStore>(store);
    GameSettings::Declare(Settings::Current());
    // The null device lets the scenes run on a machine without sound output.
    AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
    InstallInputRoute(tw.world())->SetScreenSize(720, 1280);
    RegisterScenes();
    tw.world().RegisterScene("Empty", [] {});
    // Stands in for the system browser: it records each address and reports success. It captures
    // this, so it must not be called once the fixture is gone.
    Device::Current().SetLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Leaving for an empty scene tears down the game's objects while the store, the launcher and the
  // list of opened links still exist.
  ~Start() { tw.world().LoadSceneNow("Empty"); }

  void Load(bool asked) {
    // Both values are set before the scene loads, because the start decides from them whether to
    // ask and where to go.
    SetConsentAsked(asked);
    SetStartDestination("main");
    tw.Load("Start");
    tw.Step(2);
  }
  // An object of the panel, by its path under "UserDataGuide"; or any object by name.
  GameObject* Find(const std::string& path) {
    const std::string panel = "UserDataGuide/";
    // "UserDataGuide/View" has the prefix cut off and is looked up as "View" below the root. Plain
    // "UserDataGuide" lacks the slash, so it takes the lookup by name.
    if (path.rfind(panel, 0) != 0) return GameObject::Find(path);
    GameObject* root = GameObject::Find("UserDataGuide");
    return root ? root->FindChild(path.substr(panel.size())) : nullptr;
  }
  UIButton* ButtonAt(const std::string& path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<UIButton>() : nullptr;
  }
  // Null when the panel was never built, which is how the tests tell that the player was not
  // asked.
  UserDataGuide* guide() {
    GameObject* go = Find("UserDataGuide");
    return go ? go->GetComponent<UserDataGuide>() : nullptr;
  }
};

TEST(Consent, APlayerWhoHasNotAgreedIsAskedBeforeAnythingIsStoredAndAgreeGoesOn) {
  Start s;
  s.Load(/*asked=*/true);
  ASSERT_NE(s.guide(), nullptr);
  EXPECT_TRUE(s.Find("UserDataGuide/View")->activeInHierarchy());
  EXPECT_EQ(s.Find("FileController"), nullptr) << "the start waits for the answer";
  // Counts writes instead of looking for keys, so storing even a default value before the answer
  // would fail here.
  EXPECT_EQ(s.store->writes, 0);
  EXPECT_EQ(s.Find("UserDataGuide/View/version")->GetComponent<UILabel>()->text, "v:" + Util::AppVersion());
  ASSERT_NE(s.ButtonAt("UserDataGuide/View/btnAgree"), nullptr);
  s.ButtonAt("UserDataGuide/View/btnAgree")->Click();
  // Checked before any frame is stepped: the click itself has to hide the view.
  EXPECT_FALSE(s.Find("UserDataGuide/View")->activeSelf());
  s.tw.Step(30);
  EXPECT_EQ(s.store->GetInt("IsAgreePrivacy", 0), 1) << "kept through the first-start wipe";
  EXPECT_EQ(s.store->GetInt("isZhengShiBan", 0), 1);
  // The start went on (a new player's first entry is the tutorial play).
  EXPECT_NE(s.Find("FileController"), nullptr);
  EXPECT_NE(s.tw.world().activeSceneName(), "Start");
}

TEST(Consent, DisagreeQuitsStoringNothing) {
  Start s;
  s.Load(true);
  s.ButtonAt("UserDataGuide/View/btnDisAgree")->Click();
  EXPECT_TRUE(s.tw.LogHas("user disagree"));
  EXPECT_TRUE(s.tw.world().quitRequested());
  // Quitting is only requested, so frames can still run. They must not store anything either.
  s.tw.Step(3);
  EXPECT_EQ(s.store->writes, 0);
  EXPECT_FALSE(s.store->HasKey("IsAgreePrivacy"));
}

TEST(Consent, AgreedBeforeOrARunNobodyDrivesIsNotAsked) {
  for (const bool agreed : {true, false}) {
    SCOPED_TRACE(agreed ? "agreed before" : "not asked");
    Start s;
    if (agreed) s.store->SetInt("IsAgreePrivacy", 1);
    // Each pass has just one reason not to ask: first a stored agreement with asking enabled, then
    // no agreement with asking disabled. Either reason alone has to suppress the panel.
    s.Load(/*asked=*/agreed);
    EXPECT_EQ(s.guide(), nullptr);
    s.tw.Step(30);
    EXPECT_NE(s.tw.world().activeSceneName(), "Start");
    EXPECT_EQ(s.store->HasKey("IsAgreePrivacy"), agreed) << "a run nobody drives stores no consent";
  }
}

TEST(Consent, TheLinksOpenThePagesWithTheirValuesPercentEncoded) {
  struct Case {
    const char* company;
    const char* address;
    const char* agreement;
    const char* privacy;
  };
  // The second row uses characters that would break a query: a raw & ends the value and a raw #
  // starts the fragment. Text outside ASCII is encoded byte by byte as UTF-8, so 星 becomes
  // %E6%98%9F.
  const Case cases[] = {
      {"Slashbeat Placeholder Company", "Placeholder Street 1, Placeholder Town",
       "https://pages.test/game_sdk/fe/dealNew?game=Moonquill_android&company=Slashbeat%20Placeholder%20Company",
       "https://pages.test/game_sdk/fe/clauseNew?game=Moonquill_android&company=Slashbeat%20Placeholder%20Company"
       "&register_address=Placeholder%20Street%201%2C%20Placeholder%20Town&update_date=2020-12-20&valid_date=2021-12-"
       "20"},
      {"A&B #1 Co=op", "星月路 1号?x",
       "https://pages.test/game_sdk/fe/dealNew?game=Moonquill_android&company=A%26B%20%231%20Co%3Dop",
       "https://pages.test/game_sdk/fe/clauseNew?game=Moonquill_android&company=A%26B%20%231%20Co%3Dop"
       "&register_address=%E6%98%9F%E6%9C%88%E8%B7%AF%201%E5%8F%B7%3Fx&update_date=2020-12-20&valid_date=2021-12-20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.company);
    Start s;
    // The fixture's constructor has already declared the settings, so these values replace the
    // defaults, and they are in place before the panel is loaded.
    Settings::Current().Set(GameSettings::page_site.key, "https://pages.test");
    Settings::Current().Set(GameSettings::company_name.key, c.company);
    Settings::Current().Set(GameSettings::company_address.key, c.address);
    s.Load(true);
    // The text's links, as a click on them reports them.
    UILabel* text = s.Find("UserDataGuide/View/textSelector_B")->GetComponent<UILabel>();
    // Calls the registered handlers directly with a link's id and text. If the panel registered
    // none, nothing is opened and the size check below fails.
    for (auto& onLink : text->onClickLink) onLink("agreement", "User Agreement");
    for (auto& onLink : text->onClickLink) onLink("privacy", "Privacy Policy");
    for (auto& onLink : text->onClickLink) onLink("imprint", "Imprint");
    // Two addresses for three clicks: the unknown id opens nothing and only logs an error. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(s.opened.size(), 2u);
    EXPECT_EQ(s.opened[0], c.agreement);
    EXPECT_EQ(s.opened[1], c.privacy);
    EXPECT_TRUE(s.tw.LogHas("OpenUserAgreement"));
    EXPECT_TRUE(s.tw.LogHas("OpenUserPrivacy"));
    EXPECT_TRUE(Log::Contains("unknow link:imprint", LogLevel::Error));
  }
}

TEST(Consent, AVersionLabelWithoutALabelIsLeftAlone) {
  TestWorld tw;
  GameObject* bare = GameObject::Create("version");
  bare->AddComponent<ShowVersion>();
  tw.Step(1);
  // The component must neither fail on an object without a label nor add one to it.
  EXPECT_EQ(bare->GetComponent<UILabel>(), nullptr);
  EXPECT_FALSE(Util::AppVersion().empty());
}

TEST(FirstStart, WipesOnlyAStoreWithoutProgressAndSetsTheFlag) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> keys;  // integers stored before the check
    bool wiped;
  };
  // isWJ is in every row as a marker that does not count as progress, so the first row is wiped
  // despite it. The middle rows each add one kind of progress, which alone must save the store;
  // the last is saved by the flag.
  const Case cases[] = {
      {"a new store", {{"isWJ", 1}}, true},
      {"coins", {{"CoinNum", 500}, {"isWJ", 1}}, false},
      {"an opened song", {{"Unlocked12", 1}, {"isWJ", 1}}, false},
      {"a record on the upper tier", {{"NowLevelScore140d2", 9000}, {"isWJ", 1}}, false},
      {"a purchase", {{"IAPOwn_remove_all_ad", 1}, {"isWJ", 1}}, false},
      {"the tutorial", {{"isFirstPlayed", 1}, {"isWJ", 1}}, false},
      {"checked before", {{"isZhengShiBan", 1}, {"isWJ", 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    auto store = tw.InstallMemoryStore();
    for (const auto& [key, value] : c.keys) store->SetInt(key, value);
    // A second marker, stored as a float: a player's setting does not count as progress, so it
    // goes with the wipe.
    store->SetFloat("hitVolume", 0.3f);
    // Read once, so the cache holds it: a wipe must not leave it serving the old value.
    EXPECT_EQ(LevelData::IsWJ(), 1);
    EXPECT_EQ(AnalyticsAgent::FirstStartCheck(), c.wiped);
    // The flag is set whether the store was wiped or kept.
    EXPECT_EQ(store->GetInt("isZhengShiBan", 0), 1);
    EXPECT_EQ(LevelData::IsWJ(), c.wiped ? 0 : 1);
    EXPECT_EQ(store->HasKey("hitVolume"), !c.wiped);
    if (!c.wiped) {
      // No row stores -1, so a key that went missing cannot pass as its old value.
      for (const auto& [key, value] : c.keys) EXPECT_EQ(store->GetInt(key, -1), value) << key;
    }
    // Only once.
    store->SetInt("isWJ", 1);
    EXPECT_FALSE(AnalyticsAgent::FirstStartCheck());
  }
}

TEST(FirstStart, AStoreWithProgressComesThroughTheStartWhole) {
  Start s;
  s.store->SetInt("CoinNum", 777);
  s.store->SetInt("NowStarNum5", 3);
  s.store->SetInt("MaxCanTryLevel", 20);
  // No agreement is stored, so asking is turned off; otherwise the start would wait at the panel
  // and the steps below would prove nothing.
  s.Load(false);
  s.tw.Step(30);
  // Read through UserData as the game does, so a stale or emptied cache would show up as well as a
  // wiped store.
  EXPECT_EQ(UserData::GetCoinNum(), 777);
  EXPECT_EQ(s.store->GetInt("NowStarNum5", 0), 3);
  EXPECT_EQ(UserData::MaxCanTryLevel(), 20);
  EXPECT_EQ(s.store->GetInt("isZhengShiBan", 0), 1);
  EXPECT_TRUE(s.tw.LogHas("first start of this build over a player's progress: the store is kept"));
}

}  // namespace
