// The player's profile as a player meets it on the main menu: the badge, the panel's name
// field and icon grid, what is stored, and the rank board showing the chosen look after an
// upload to the real score server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/SavedDataHooks.h"
#include "data/UserData.h"
#include "economy/PlayerProfile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Http.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"
#include "online/UIRankItem.h"
#include "online/rank.h"
#include "scenes/InputRoute.h"
#include "scenes/Scenes.h"
#include "screens/ScoreUpload.h"
#include "screens/UISetUser.h"
#include "screens/UIUser.h"
#include "server/ScoreServer.h"
#include "tests/support/TestWorld.h"

namespace {

struct ProfileMenu {
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();

  ProfileMenu() {
    tw.world().SetService<PreferenceStore>(store);
    AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
    InstallInputRoute(tw.world())->SetScreenSize(720, 1280);
    InstallHttp(tw.world());
    SavedDataHooks::Current().deviceUniqueIdentifier = [] { return std::string("device-1"); };
    RegisterScenes();
    tw.world().RegisterScene("Empty", [] {});
    CSV::GetInstance()->loadFile();
    PlayerPrefs::SetFloat("wuxianleft", 1e7f);
  }
  ~ProfileMenu() { tw.world().LoadSceneNow("Empty"); }

  // The main menu of a player who has done the tutorial and nothing else.
  void Enter() {
    PlayerPrefs::SetInt("isFirstPlayed", 1);
    LevelData::SetNowMusicID(1);
    tw.Load("main");
    tw.Step(30);
  }
  bool Settle() {
    for (int i = 0; i < 10000; ++i) {
      const bool idle = Http::Current().inFlight() == 0;
      tw.Step();
      if (idle) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  static void Click(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << path;
    go->GetComponent<UIButton>()->Click();
  }
  UIUser& badge() { return *GameObject::Find("UIUserBtn")->GetComponent<UIUser>(); }
  // Opens the profile from the badge and returns the panel.
  UISetUser* Open() {
    Click("UIUserBtn");
    tw.Step();
    GameObject* go = GameObject::Find("UI Root/UISetUser");
    return go && go->activeInHierarchy() ? go->GetComponent<UISetUser>() : nullptr;
  }
  // Types into the name field as the keyboard does: the old name erased key by key, then `text`.
  static void Retype(UIInput* field, const std::string& text) {
    field->OnSelect(true);
    while (!field->value().empty()) field->ProcessKey(UIKey::Backspace);
    field->Insert(text);
  }
  static bool Shows(UITexture* tex, int icon) {
    char path[16];
    std::snprintf(path, sizeof path, "icon/%02d", icon);
    return tex && tex->texture() && tex->texture() == UITexture::LoadTexture(path);
  }
  static int LiveChildren(GameObject* parent, const std::string& name = "") {
    int n = 0;
    for (GameObject* c : parent->children())
      if (!c->destroyed() && (name.empty() || c->name() == name)) ++n;
    return n;
  }
};

TEST(Profile, ANewInstallShowsPlayerWithIconOneOnTheBadgeAndThePanel) {
  ProfileMenu m;
  m.Enter();
  ASSERT_TRUE(UITexture::LoadTexture("icon/01")) << "the generated icons are missing";
  EXPECT_EQ("PLAYER", m.badge().label->text);
  EXPECT_TRUE(ProfileMenu::Shows(m.badge().texture, 1));

  UISetUser* panel = m.Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ("PLAYER", panel->nameInput->value());
  EXPECT_TRUE(ProfileMenu::Shows(panel->userIcon, 1));
  // Fifteen choices, each showing its own picture.
  EXPECT_EQ(15, ProfileMenu::LiveChildren(panel->iconContainer));
  for (int i = 1; i <= 15; ++i) {
    GameObject* choice = GameObject::Find("UI Root/UISetUser/iconContainer/icon" + std::to_string(i));
    ASSERT_TRUE(choice && choice->activeInHierarchy()) << i;
    EXPECT_TRUE(ProfileMenu::Shows(choice->GetComponent<UITexture>(), i)) << i;
  }
  // Nothing was written by looking.
  EXPECT_FALSE(m.store->HasKey("USER_NAME"));
  EXPECT_FALSE(m.store->HasKey("ICON_INDEX"));
}

TEST(Profile, ANameAndIconFifteenAreStoredAndShownOnTheBadgeAndTheBoard) {
  char tmpl[] = "/tmp/sb-profile-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  ScoreServer server;
  ScoreServerOptions o;
  o.port = 0;
  o.db = "sqlite:" + dir + "/scores.sqlite";
  o.log = [](const std::string&) {};
  std::string error;
  ASSERT_TRUE(server.Start(o, error)) << error;
  {
    ProfileMenu m;
    Settings::Current().Set("score_server", server.url());
    m.Enter();
    UISetUser* panel = m.Open();
    ASSERT_TRUE(panel);
    ProfileMenu::Retype(panel->nameInput, "Aurora");
    EXPECT_EQ("Aurora", m.store->GetString("USER_NAME", "")) << "saved while typed";
    ProfileMenu::Click("UI Root/UISetUser/iconContainer/icon15");
    m.tw.Step();
    EXPECT_EQ(15, m.store->GetInt("ICON_INDEX", 0));
    EXPECT_TRUE(ProfileMenu::Shows(panel->userIcon, 15));
    // The ring marks the chosen icon in the grid.
    const Vector3 chosen = panel->iconContainer->transform().localPosition +
                           GameObject::Find("UI Root/UISetUser/iconContainer/icon15")->transform().localPosition;
    EXPECT_EQ(chosen, GameObject::Find("UI Root/UISetUser/selected")->transform().localPosition);
    ProfileMenu::Click("UI Root/UISetUser/closeBtn");
    m.tw.Step();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ("Aurora", m.badge().label->text);
    EXPECT_TRUE(ProfileMenu::Shows(m.badge().texture, 15));

    // A play's upload carries the look; the board shows it as another device would see it.
    bool done = false;
    ScoreUpload::UploadMyScore(UserData::userName(), LevelData::GetLevelID(), 123456, [&done] { done = true; });
    ASSERT_TRUE(m.Settle());
    ASSERT_TRUE(done);
    // The board's rows come from the server: a different local icon now must not show there.
    UserData::IconIndex(2);
    ProfileMenu::Click("rankBtn");
    ASSERT_TRUE(m.Settle());
    rank* board = GameObject::Find("RankPanel")->GetComponent<rank>();
    ASSERT_FALSE(board->itemList.empty());
    UIRankItem* row = board->itemList[0];
    EXPECT_EQ("123456", row->lbScore->text);
    EXPECT_EQ("Aurora", row->lbName->text);
    EXPECT_TRUE(ProfileMenu::Shows(row->texIcon, 15));
  }
  server.Stop();
  std::filesystem::remove_all(dir);
}

TEST(Profile, NamesAreCutToThirtyTwoCharactersAndTheEmptyNameIsKept) {
  const std::string forty(40, 'a');
  std::string wide;  // forty two-byte characters
  for (int i = 0; i < 40; ++i) wide += "\xC3\xA9";
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {forty, std::string(32, 'a')},
      {wide, Utf8::Truncate(wide, 32)},
      {std::string(32, 'b'), std::string(32, 'b')},
      {"", ""},
  };
  for (const auto& c : cases) {
    ProfileMenu m;
    m.Enter();
    UISetUser* panel = m.Open();
    ASSERT_TRUE(panel);
    ProfileMenu::Retype(panel->nameInput, c.typed);
    ProfileMenu::Click("UI Root/UISetUser/closeBtn");
    m.tw.Step();
    ASSERT_TRUE(m.store->HasKey("USER_NAME")) << c.typed;
    EXPECT_EQ(c.stored, m.store->GetString("USER_NAME", "?")) << c.typed;
    EXPECT_EQ(c.stored, m.badge().label->text) << c.typed;
    // A name set any other way (an old save) follows the same rule.
    PlayerProfile::SetName(c.typed);
    EXPECT_EQ(c.stored, UserData::userName()) << c.typed;
  }
}

TEST(Profile, ReopeningThePanelTwiceLeavesOnePanelWithFifteenIcons) {
  ProfileMenu m;
  m.Enter();
  for (int i = 0; i < 3; ++i) {
    UISetUser* panel = m.Open();
    ASSERT_TRUE(panel) << i;
    ProfileMenu::Click("UI Root/UISetUser/closeBtn");
    m.tw.Step();
  }
  UISetUser* panel = m.Open();
  ASSERT_TRUE(panel);
  m.tw.Step();
  EXPECT_EQ(1, ProfileMenu::LiveChildren(GameObject::Find("UI Root"), "UISetUser"));
  EXPECT_EQ(15, ProfileMenu::LiveChildren(panel->iconContainer));
  // The one panel still saves the name once per change: no handler was added per opening.
  ProfileMenu::Retype(panel->nameInput, "Ok");
  EXPECT_EQ("Ok", m.store->GetString("USER_NAME", ""));
  // A closed panel stops saving: the field is not the player's to change then.
  ProfileMenu::Click("UI Root/UISetUser/closeBtn");
  panel->nameInput->Insert("zz");
  EXPECT_EQ("Ok", m.store->GetString("USER_NAME", ""));
}

TEST(Profile, AStoredIconOutsideOneToFifteenShowsIconOne) {
  for (int stored : {0, -3, 16, 99}) {
    ProfileMenu m;
    PlayerPrefs::SetInt("ICON_INDEX", stored);
    m.Enter();
    EXPECT_TRUE(ProfileMenu::Shows(m.badge().texture, 1)) << stored;
    UISetUser* panel = m.Open();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(ProfileMenu::Shows(panel->userIcon, 1)) << stored;
    ProfileMenu::Click("UI Root/UISetUser/iconContainer/icon3");
    m.tw.Step();
    EXPECT_TRUE(ProfileMenu::Shows(m.badge().texture, 3)) << stored;
  }
}

}  // namespace
