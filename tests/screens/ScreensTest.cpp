// The menu screens as a player meets them: the main menu built from the game's own song
// table on a fresh store, and the rules behind its locks, prices, stars and coins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/UiScript.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "economy/ShopGrants.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "play/GameCenter.h"
#include "scenes/InputRoute.h"
#include "scenes/Scenes.h"
#include "scenes/SongClips.h"
#include "screens/Calibration.h"
#include "screens/CoverPictures.h"
#include "screens/Difficult.h"
#include "screens/Loading.h"
#include "screens/MusicItem.h"
#include "screens/StartGameButtons.h"
#include "screens/UIJeiSuan.h"
#include "tests/support/TestWorld.h"

namespace {

// Each test makes its own Menu, so every test starts from an empty in-memory store. The
// constructor sets that store before the first PlayerPrefs write, then registers the scenes and
// loads the song table that the menu is built from. The members outlive the destructor's body, so
// the world is still there when it changes scene.
struct Menu {
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();

  Menu() {
    tw.world().SetService<PreferenceStore>(store);
    AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
    InstallInputRoute(tw.world())->SetScreenSize(720, 1280);
    RegisterScenes();
    // An empty scene for the destructor to switch to, so that the last real scene is left while
    // the world and its services still exist.
    tw.world().RegisterScene("Empty", [] {});
    CSV::GetInstance()->loadFile();
    // No time site here: infinite energy time lets starts through (tests/economy covers energy).
    PlayerPrefs::SetFloat("wuxianleft", 1e7f);
  }
  ~Menu() { tw.world().LoadSceneNow("Empty"); }

  // Enters the main menu as a returning player (the tutorial done) centred on `song`.
  void Enter(int song = 1, bool tutorialDone = true) {
    // The preferences and the song are written before the load because the menu acts on them as it
    // is entered. The flag is only ever set here, not cleared: passing false on a Menu that was
    // already entered with true leaves the tutorial done. Calling Enter again reloads the menu and
    // keeps the store, which is how the tests below carry coins and stars from one visit to the
    // next.
    if (tutorialDone) PlayerPrefs::SetInt("isFirstPlayed", 1);
    LevelData::SetNowMusicID(song);
    tw.Load("main");
    tw.Step(30);
  }
  // Only a missing object gives "(missing)". An object that is found must carry a UILabel, as its
  // component is used without a check.
  static std::string Text(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<UILabel>()->text : "(missing)";
  }
  // A missing object counts as hidden, the same as an inactive one, so a false result does not
  // tell the two apart.
  static bool Shown(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }
  // Valid only while the main menu is loaded, since neither the panel nor its component is checked
  // for null.
  StartGameButtons& start() { return *GameObject::Find("StartPanel")->GetComponent<StartGameButtons>(); }
};

// Only the whole digits are grouped: in "-1234.5" the sign and ".5" are set apart, 1234 becomes
// 1,234, and the result is "-1,234.5". Three digits or fewer stay as they are.
TEST(FormatMoney, SeparatesThousandsKeepingSignAndFraction) {
  const std::pair<const char*, const char*> cases[] = {
      {"999", "999"}, {"12.5", "12.5"}, {"1000", "1,000"}, {"1234567", "1,234,567"}, {"-1234.5", "-1,234.5"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(GameCenter::FormatMoney(in), out) << in;
}

TEST(Stars, EarnedByTheGradesOfBothTiers) {
  struct Case {
    int stars;
    const char *easy, *hard;
    int earned;
  };
  // No row earns more than its stars value, and W on both tiers earns nothing. The hard grade can
  // outweigh the easy one: with 2 stars, SSS and S earn 1 while A and SS earn 2.
  const Case cases[] = {{4, "S", "W", 2},  {4, "SS", "W", 3}, {4, "SS", "SS", 4},     {2, "SSS", "S", 1},
                        {2, "A", "SS", 2}, {2, "W", "W", 0},  {10, "SSS", "SSS", 10}, {6, "B", "A", 2}};
  for (const Case& c : cases)
    EXPECT_EQ(UIJeiSuan::GetStarNum(c.stars, c.easy, c.hard), c.earned) << c.stars << " " << c.easy << " " << c.hard;
}

TEST(Coins, FullPlayPaysFiveAndTheVideoMultipliesByTheDaysCollections) {
  // The multiplier is 4 with nothing collected, 3 after one and 2 from then on, so 5 coins become
  // 20, 15 and 10. The row with 100 checks that it does not fall below 2.
  const std::pair<int, int> cases[] = {{0, 20}, {1, 15}, {2, 10}, {100, 10}};
  for (const auto& [collected, paid] : cases) EXPECT_EQ(5 * UIJeiSuan::AwardGain(collected), paid) << collected;
  // The share of the song played is paid out of 5 coins and rounded down: 0.5 gives 2.5 and pays
  // 2, and 0.15 gives 0.75 and pays 0, where rounding to the nearest would pay 1.
  EXPECT_EQ(GameCenter::TrialCoins(0.5f), 2);
  EXPECT_EQ(GameCenter::TrialCoins(0.15f), 0);
  EXPECT_EQ(GameCenter::TrialCoins(1.0f), 5);
}

TEST(SongList, PricesAndUpperTierLocks) {
  TestWorld tw;  // the base price is a per-world value
  const std::pair<int, int> prices[] = {{1, 60}, {10, 90}, {12, 120}, {20, 150}, {21, 180}, {75, 330}, {191, 690}};
  for (const auto& [song, price] : prices) EXPECT_EQ(StartGameButtons::Price(song), price) << song;
  // The grade needed depends on the song: song 6 stays locked on A and opens on S, while song 3
  // opens on D already and only W keeps it locked. The last argument opens the tier whatever the
  // grade, as the W on song 6 shows.
  EXPECT_TRUE(Difficult::UpperLocked(6, "A", false));
  EXPECT_FALSE(Difficult::UpperLocked(6, "S", false));
  EXPECT_TRUE(Difficult::UpperLocked(3, "W", false));
  EXPECT_FALSE(Difficult::UpperLocked(3, "D", false));
  EXPECT_FALSE(Difficult::UpperLocked(6, "W", true));
}

// With isFirstPlayed unset, loading the menu leads on to the Game scene within the 30 steps that
// Enter runs, with no input from the player.
TEST(MainMenu, NewInstallPlaysTheTutorialAtOnce) {
  Menu m;
  m.Enter(1, false);
  EXPECT_EQ(m.tw.world().activeSceneName(), "Game");
}

TEST(MainMenu, ShowsTheCentredSongsRecord) {
  Menu m;
  m.Enter(3);
  EXPECT_EQ(m.tw.world().activeSceneName(), "main");
  EXPECT_EQ(Menu::Text("UI Root/JeSuan/ID"), "3.");
  EXPECT_EQ(Menu::Text("UI Root/JeSuan/tltie/songName"), CSV::GetInstance()->GetName(3));
  EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/playBtn"));
}

TEST(MainMenu, SongsOneToFifteenOpenAndStarsOpenTheNextBlock) {
  Menu m;
  m.Enter(1);
  EXPECT_EQ(UserData::MaxCanTryLevel(), 15);
  EXPECT_EQ(LevelData::GetMusicUnlocked(16), 0);
  // Enough stars for song 16 (13 in the table): the block 16-20 opens on the next entry.
  PlayerPrefs::SetInt("NowStarNum1", CSV::GetInstance()->getInt(16, 8));
  m.Enter(16);
  EXPECT_EQ(LevelData::GetMusicUnlocked(16), 1);
  // Reaching the stars for song 16 moves the limit from 15 to 20, so the whole block of five opens
  // and not just the song that was paid for in stars.
  EXPECT_EQ(UserData::MaxCanTryLevel(), 20);
  EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/playBtn"));
}

TEST(MainMenu, TheAllSongsPurchaseOpensEverySongUpToSeventyFiveWithBothTiers) {
  // A new install that bought it, and a player who had opened 16-20 before buying.
  for (const int openedBefore : {0, 20}) {
    SCOPED_TRACE(openedBefore);
    Menu m;
    // For 0 nothing is written, so the key stays absent as it is on a new install.
    if (openedBefore) PlayerPrefs::SetInt("MaxCanTryLevel", openedBefore);
    PlayerPrefs::SetInt("UnlockAllSongs", 1);  // the flag the purchase stores
    PlayerPrefs::SetInt("isFirstPlayed", 1);
    LevelData::SetNowMusicID(60);
    // This goes through the Start scene instead of Enter, because the purchase flag is turned into
    // opened songs during start-up. The destination is set before the load so that Start knows
    // where to go on to.
    SetStartDestination("main");  // the start-up reads the flag
    m.tw.Load("Start");
    m.tw.Step(30);
    ASSERT_EQ(m.tw.world().activeSceneName(), "main");
    m.tw.Step(30);
    EXPECT_EQ(UserData::MaxCanTryLevel(), 75);
    // An ASSERT stops at the first closed song, where an EXPECT could report up to 75 failures for
    // one cause.
    for (int n = 1; n <= 75; ++n) ASSERT_EQ(LevelData::GetMusicUnlocked(n), 1) << "song " << n;
    EXPECT_EQ(LevelData::GetMusicUnlocked(76), 0);
    // The centred song plays at once: no trial, no price; the upper tier is free.
    EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/playBtn"));
    EXPECT_FALSE(Menu::Shown("UI Root/StartPanel/tryPlayBtn"));
    EXPECT_FALSE(Menu::Shown("UI Root/StartPanel/buy/buyBtn"));
    EXPECT_FALSE(Menu::Shown("UI Root/Difficult/Locker1"));
    EXPECT_FALSE(Menu::Shown("UI Root/Difficult/Locker2"));
    // Choosing the upper tier has to change the difficulty to d2 and leave both hint texts hidden.
    // Checking the lockers alone would not show that the choice is accepted.
    GameObject::Find("UI Root/Difficult")->GetComponent<Difficult>()->Set_B_Btn();
    m.tw.Step(2);
    EXPECT_EQ(LevelData::GetNowLevelDiff(), "d2");
    EXPECT_FALSE(Menu::Shown("UI Root/Difficult/tips1"));
    EXPECT_FALSE(Menu::Shown("UI Root/Difficult/tips2"));
    // Song 75 is the last that opens; 76 still says more songs come later.
    m.Enter(75);
    EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/playBtn"));
    m.Enter(76);
    EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/waitOpenTip"));
    EXPECT_FALSE(Menu::Shown("UI Root/StartPanel/playBtn"));
  }
}

TEST(MainMenu, TheAllSongsPurchaseMadeAtTheMenuOpensTheSongsAtOnce) {
  // A player who has opened songs 1-20, on locked song 30 and on song 3 with its upper tier
  // still locked, buys all songs without leaving the menu.
  for (const int song : {30, 3}) {
    SCOPED_TRACE(song);
    Menu m;
    PlayerPrefs::SetInt("MaxCanTryLevel", 20);
    m.Enter(song);
    const std::string item = "UI Root/MusicList/Content/Item" + std::to_string(song);
    // The two songs reach different locks. Song 30 lies beyond the limit of 20, so the song itself
    // is closed; song 3 is open and only its upper tier is locked. The next check confirms that
    // only song 30 has a lock on its list item.
    ASSERT_TRUE(Menu::Shown(song == 30 ? "UI Root/StartPanel/openTips" : "UI Root/Difficult/Locker1"));
    ASSERT_EQ(Menu::Shown(item + "/locked"), song == 30);
    // The scene is not loaded again after the grant, so the two steps that follow are all the open
    // menu gets to refresh itself.
    ASSERT_TRUE(ShopGrants::Grant("unlock_all_songs"));
    m.tw.Step(2);
    // Read from the store itself, to show that the purchase and the new limit were saved and not
    // only applied to the menu on screen.
    EXPECT_EQ(m.store->GetInt("UnlockAllSongs", 0), 1);
    EXPECT_EQ(m.store->GetInt("MaxCanTryLevel", 0), 75);
    EXPECT_FALSE(Menu::Shown(item + "/locked"));
    EXPECT_EQ(LevelData::GetMusicUnlocked(75), 1);
    EXPECT_EQ(LevelData::GetMusicUnlocked(76), 0);
    EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/playBtn"));
    EXPECT_FALSE(Menu::Shown("UI Root/StartPanel/openTips"));
    EXPECT_FALSE(Menu::Shown("UI Root/Difficult/Locker1"));
    GameObject::Find("UI Root/Difficult")->GetComponent<Difficult>()->Set_B_Btn();
    m.tw.Step(2);
    EXPECT_EQ(LevelData::GetNowLevelDiff(), "d2");
  }
}

TEST(MainMenuLayout, NothingInTheBannersStripAndNoLabelOnAnother) {
  // The banner advertisement covers the bottom 92 canvas units (its strip and edge line).
  constexpr float kStripTop = 1280 - 92;
  // Song 1 with its teach hint, an open song, a trial song, a song to buy, a song not yet open
  // and one from the more-songs-later range.
  for (const int song : {1, 2, 5, 12, 30, 76}) {
    SCOPED_TRACE(song);
    Menu m;
    // The table is edited after Menu has loaded it and before Enter, because the menu picks the
    // song's buttons from this column when it is entered.
    if (song == 12) CSV::GetInstance()->m_ArrayData[12][9] = "3";  // only by coins
    m.Enter(song);
    const nlohmann::json dump = nlohmann::json::parse(UiScript::Dump(m.tw.world()));
    struct Box {
      std::string path, text;
      float x, y, w, h;
    };
    std::vector<Box> labels;
    for (const auto& w : dump["widgets"]) {
      const auto& r = w["rect"];
      const Box b{w["path"], w["text"], r[0], r[1], r[2], r[3]};
      // Off the canvas (the list's far items) is nobody's business here.
      if (b.x >= 720 || b.x + b.w <= 0) continue;
      // A clickable at least as large as the 720 x 1280 canvas cannot help covering the strip, so
      // it is exempt. Labels get no such exemption, whatever their size.
      const bool fullScreen = b.w >= 720 && b.h >= 1280;
      if (w["kind"] == "label" || (w["clickable"] && !fullScreen)) {
        EXPECT_LE(b.y + b.h, kStripTop) << b.path << " '" << b.text << "' reaches into the banner's strip";
      }
      // A label without text draws nothing that could collide, so it is left out of the overlap
      // check, though its box was still held to the strip rule above.
      if (w["kind"] == "label" && !b.text.empty()) labels.push_back(b);
    }
    // Starting j after i compares each pair once and never a label with itself.
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const Box &a = labels[i], &b = labels[j];
        // The comparisons are strict, so labels that only touch are accepted: one ending at y 30
        // and one starting at y 30 fail 30 < 30 and do not overlap.
        const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        EXPECT_FALSE(overlap) << "'" << a.text << "' (" << a.path << ") on '" << b.text << "' (" << b.path << ")";
      }
  }
}

// Every panel over the menu: nothing of it a player reads or presses lies in the banner's
// strip, and its back is opaque (the menu's grade and percentage do not show through).
TEST(MainMenuLayout, EveryPanelKeepsOutOfTheBannersStripAndIsOpaque) {
  constexpr float kStripTop = 1280 - 92;
  for (const char* name : {"RankPanel", "GiftPanel", "SetUpPanel", "buyTiLi", "IAPShop", "CalibrationPanel"}) {
    SCOPED_TRACE(name);
    Menu m;
    m.Enter(1);
    GameObject* panel = GameObject::Find("UI Root")->FindChild(name);
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    m.tw.Step(5);
    const nlohmann::json dump = nlohmann::json::parse(UiScript::Dump(m.tw.world()));
    int seen = 0;
    for (const auto& w : dump["widgets"]) {
      const std::string path = w["path"];
      if (path.find(std::string("/") + name + "/") == std::string::npos) continue;
      const auto& r = w["rect"];
      const float y = r[1], h = r[3], wd = r[2];
      const bool fullScreen = wd >= 720 && h >= 1280;
      if (w["kind"] == "label" || (w["clickable"] && !fullScreen)) {
        ++seen;
        EXPECT_LE(y + h, kStripTop) << path << " '" << std::string(w["text"]) << "' reaches into the banner's strip";
      }
    }
    EXPECT_GT(seen, 0);
    GameObject* back = panel->FindChild("Back");
    ASSERT_TRUE(back) << "the panel's back";
    EXPECT_GE(back->GetComponent<UIWidget>()->finalAlpha(), 0.999f);
  }
}

// A tap on a locked song says what opens it; the cover's price is there only where it can be
// bought. Song 16 lies past the open range (stars open its block), 12 is set to open by
// coins, 13 by two trial plays (one of them played), 80 never opens.
TEST(MainMenu, TheLockedTipFollowsWhatOpensTheSong) {
  Menu m;
  CSV& table = *CSV::GetInstance();
  table.m_ArrayData[12][9] = "3";
  ASSERT_EQ(table.getInt(13, 9), 2);
  LevelData::SetADUnlockPer(13, 1.0f);
  const int need16 = table.getInt(16, 8);
  ASSERT_EQ(MusicItem::TrialPlaysNeeded(13), 2);
  struct Case {
    int song;
    std::string text;
    bool price;
  };
  const Case cases[] = {
      {16, "Locked: " + std::to_string(need16 - 2) + " more stars open it", false},
      {12, "Locked: buy it for 120 diamonds", true},
      {13, "Locked: 1 more trial play, or " + std::to_string(StartGameButtons::Price(13)) + " diamonds", true},
  };
  PlayerPrefs::SetInt("NowStarNum1", 2);  // the player has 2 stars
  for (const Case& k : cases) {
    SCOPED_TRACE(k.song);
    m.Enter(k.song);
    const std::string item = "UI Root/MusicList/Content/Item" + std::to_string(k.song);
    ASSERT_EQ(LevelData::GetMusicUnlocked(k.song), 0);
    GameObject::Find(item)->GetComponent<MusicItem>()->MusicItemUI();
    m.tw.Step(2);
    EXPECT_TRUE(Menu::Shown("UI Root/buyMusic"));
    EXPECT_EQ(Menu::Text("UI Root/buyMusic/Text"), k.text);
    EXPECT_EQ(Menu::Shown(item + "/locked/coin"), k.price);
  }
  EXPECT_EQ(MusicItem::LockedText(80, 0), "Locked: more songs come later");
}

// An unplayed song shows no grade picture, and a locked upper tier no "NEW".
TEST(MainMenu, AnUnplayedSongShowsNoGradeAndALockedTierNoNewTag) {
  Menu m;
  m.Enter(3);
  ASSERT_EQ(LevelData::GetGrade(3, "d1"), "W");
  ASSERT_TRUE(Difficult::UpperLocked(CSV::GetInstance()->getInt(3, 3), "W", false));
  EXPECT_FALSE(GameObject::Find("UI Root/JeSuan/grade/grade/grade")->GetComponent<UITexture>()->texture());
  EXPECT_TRUE(Menu::Shown("UI Root/Difficult/unlockTip1"));
  EXPECT_FALSE(Menu::Shown("UI Root/Difficult/unlockTip2")) << "the locked HARD tab";
  // Played to an A: the grade shows and HARD opens, with its tag.
  PrefKeys::NowGrade.At(3, "d1").Set("A");
  m.Enter(3);
  EXPECT_TRUE(GameObject::Find("UI Root/JeSuan/grade/grade/grade")->GetComponent<UITexture>()->texture());
  EXPECT_TRUE(Menu::Shown("UI Root/Difficult/unlockTip2"));
}

// Song 76 must show waitOpenTip and not openTips, which is the text for a song that is merely not
// open yet, such as song 30 for a player whose limit is 20.
TEST(MainMenu, SongsFromSeventySixSayMoreSongsComeLater) {
  Menu m;
  m.Enter(76);
  EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/waitOpenTip"));
  EXPECT_FALSE(Menu::Shown("UI Root/StartPanel/openTips"));
  EXPECT_FALSE(Menu::Shown("UI Root/StartPanel/playBtn"));
}

TEST(MainMenu, BuyingSongTwelveCostsItsPrice) {
  Menu m;
  CSV::GetInstance()->m_ArrayData[12][9] = "3";  // only by coins
  // 130 coins cover the price of 120 and leave 10, which is then too little for song 13. The
  // second half of the test depends on this remainder.
  UserData::SetCoinNum(130);
  m.Enter(12);
  ASSERT_TRUE(Menu::Shown("UI Root/StartPanel/buy/buyBtn"));
  EXPECT_EQ(Menu::Text("UI Root/StartPanel/buy/buyBtn/price"), "120");
  m.start().BuyMusic();
  m.tw.Step(2);
  EXPECT_EQ(UserData::GetCoinNum(), 10);
  EXPECT_EQ(LevelData::GetMusicUnlocked(12), 1);
  EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/playBtn"));
  // Not enough left for song 13: nothing is spent.
  CSV::GetInstance()->m_ArrayData[13][9] = "3";
  m.Enter(13);
  m.start().BuyMusic();
  m.tw.Step(2);
  EXPECT_EQ(UserData::GetCoinNum(), 10);
  EXPECT_TRUE(Menu::Shown("UI Root/StartPanel/noCoinShow"));
}

TEST(MainMenu, KeysMoveOneSongAndEnterStartsWithTheLoadingPanel) {
  Menu m;
  m.Enter(3);
  // The key goes down and up in separate frames, so the menu sees one whole press. The 1.5 seconds
  // let the list finish moving before the centred song is read.
  Input::System().Push(InputEvent::KeyDown(KeyCode::RightArrow));
  m.tw.Step(1);
  Input::System().Push(InputEvent::KeyUp(KeyCode::RightArrow));
  m.tw.StepSeconds(1.5);
  EXPECT_EQ(Menu::Text("UI Root/JeSuan/ID"), "4.");
  EXPECT_EQ(LevelData::GetNowMusicID(), 4);
  Input::System().Push(InputEvent::KeyDown(KeyCode::Return));
  m.tw.Step(2);
  EXPECT_TRUE(Menu::Shown("UI Root/loadingUI"));
  // The loading panel appears within two steps but the game scene follows only after a wait, hence
  // 4.2 seconds. By then the start alone has counted as one play of song 4 on d1.
  m.tw.StepSeconds(4.2);
  EXPECT_EQ(m.tw.world().activeSceneName(), "Game");
  EXPECT_EQ(LevelData::GetPlayTime(4, LevelData::Diff::d1), 1);
}

// The texture name a picture shows, "" for none.
std::string Picture(const std::string& path) {
  // A missing object, an object without a UITexture and a picture with no texture all give "", so
  // unlike Text this can be asked of any object.
  GameObject* go = GameObject::Find(path);
  UITexture* t = go ? go->GetComponent<UITexture>() : nullptr;
  return t && t->texture() ? t->texture()->name() : "";
}

TEST(MainMenu, TheCentredSongsPreviewFadesInAndItsCoverFillsTheBackground) {
  Menu m;
  // The clips are installed before the menu is entered, so that the preview has something to play.
  InstallSongClips();
  m.Enter(3);
  Input::System().Push(InputEvent::KeyDown(KeyCode::RightArrow));
  m.tw.Step(1);
  Input::System().Push(InputEvent::KeyUp(KeyCode::RightArrow));
  m.tw.StepSeconds(1.5);
  ASSERT_EQ(LevelData::GetNowMusicID(), 4);
  // Column 2 holds the name that the song's clip and cover share, under "Music/" and "Cover/".
  const std::string name = CSV::GetInstance()->getString(4, 2);
  AudioSource* preview = GameObject::Find("UI Root/Top")->GetComponent<AudioSource>();
  ASSERT_TRUE(preview->clip());
  EXPECT_EQ(preview->clip()->name(), "Music/" + name);
  EXPECT_TRUE(preview->isPlaying());
  EXPECT_GT(preview->volume(), 0.9f);  // faded in within about a second of becoming current
  // Covers are decoded on another thread, which stepping the world does not wait for. WaitIdle
  // waits for that work, up to 10 seconds, and the steps after it let the menu put the finished
  // textures on its pictures.
  ASSERT_TRUE(CoverPictures::WaitIdle(std::chrono::seconds(10)));
  m.tw.Step(2);
  EXPECT_EQ(Picture("UI Root/BG"), "Cover/" + name);
  // Covers near the centre are shown; far down the list none is decoded.
  for (int n : {2, 4, 6})
    EXPECT_EQ(Picture("UI Root/MusicList/Content/Item" + std::to_string(n) + "/cover"),
              "Cover/" + CSV::GetInstance()->getString(n, 2))
        << n;
  EXPECT_EQ(Picture("UI Root/MusicList/Content/Item40/cover"), "");
}

TEST(MainMenu, AnItemSwipedFarAwayAndBackShowsItsOwnNumberCoverAndLock) {
  Menu m;
  InstallSongClips();
  m.Enter(3);
  const std::string item = "UI Root/MusicList/Content/Item";
  // Presses the key the given number of times at two frames each, then lets the list settle and
  // the covers arrive. A failed ASSERT in here returns from the lambda only, so the test itself
  // goes on.
  auto press = [&](KeyCode key, int times) {
    for (int i = 0; i < times; ++i) {
      Input::System().Push(InputEvent::KeyDown(key));
      m.tw.Step(1);
      Input::System().Push(InputEvent::KeyUp(key));
      m.tw.Step(1);
    }
    m.tw.StepSeconds(1.5);
    ASSERT_TRUE(CoverPictures::WaitIdle(std::chrono::seconds(10)));
    m.tw.Step(2);
  };
  // Far from the centre nothing of an item is shown.
  EXPECT_FALSE(Menu::Shown(item + "9/movePan/di"));
  EXPECT_FALSE(Menu::Shown(item + "9/cover"));
  // Swiped through quickly: only the song the list stops on is previewed.
  press(KeyCode::RightArrow, 6);
  // Six presses from song 3 end on 9. That puts item 3 as far from the centre as item 9 was at the
  // start, so item 3 must now be the one with nothing shown.
  ASSERT_EQ(LevelData::GetNowMusicID(), 9);
  AudioSource* preview = GameObject::Find("UI Root/Top")->GetComponent<AudioSource>();
  ASSERT_TRUE(preview->clip());
  EXPECT_EQ(preview->clip()->name(), "Music/" + CSV::GetInstance()->getString(9, 2));
  EXPECT_TRUE(preview->isPlaying());
  EXPECT_FALSE(Menu::Shown(item + "3/movePan/di"));
  // Song 9 opens by trial plays: its lock shows the trial bar, not the stars.
  struct Case {
    int song;
    bool locked, trial;
  };
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.song);
    const std::string at = item + std::to_string(c.song);
    EXPECT_EQ(Menu::Text(at + "/movePan/di"), std::to_string(c.song));
    EXPECT_TRUE(Menu::Shown(at + "/movePan/di"));
    EXPECT_EQ(Picture(at + "/cover"), "Cover/" + CSV::GetInstance()->getString(c.song, 2));
    // The lock and the flash light are opposites, and the trial bar needs both a locked song and
    // one that opens by trial plays.
    EXPECT_EQ(Menu::Shown(at + "/locked"), c.locked);
    EXPECT_EQ(Menu::Shown(at + "/locked/AD_Unlock"), c.locked && c.trial);
    EXPECT_EQ(Menu::Shown(at + "/flashLight"), !c.locked);
  };
  // The expected locks of songs 9 and 8 are read from the player's data, so the check compares the
  // item with that data instead of assuming a state.
  const bool nineLocked = LevelData::GetMusicUnlocked(9) != 1;
  check({9, nineLocked, true});
  check({8, LevelData::GetMusicUnlocked(8) != 1, CSV::GetInstance()->getInt(8, 9) == 2});
  // Back to song 3: it becomes current again, looking as it did.
  press(KeyCode::LeftArrow, 6);
  ASSERT_EQ(LevelData::GetNowMusicID(), 3);
  // The pointer taken at song 9 is still good because swiping does not reload the scene; the same
  // source has only been given another clip.
  EXPECT_EQ(preview->clip()->name(), "Music/" + CSV::GetInstance()->getString(3, 2));
  check({3, false, false});
  EXPECT_EQ(Menu::Text("UI Root/JeSuan/ID"), "3.");
}

TEST(CoverPictures, DecodesOffTheMainThreadAndReportsMissingOrBrokenFiles) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's files.
  const fs::path dir = fs::temp_directory_path() / ("sb_covers_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Cover");
  Image img;
  img.width = img.height = 4;
  // 4 x 4 pixels of 4 bytes each, all 200. PNG is lossless, so the decoded picture must give 200
  // back.
  img.rgba.assign(4 * 4 * 4, 200);
  ASSERT_TRUE(ImageFile::WritePng((dir / "Cover/good.png").string(), img));
  std::ofstream(dir / "Cover/broken.png") << "not a picture";
  // The resource root outlives this test, so the old one is kept and put back at the end. Clear
  // follows the change so that no cover loaded from the old root can answer for the new one.
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(dir.string());
  CoverPictures::Clear();
  struct Case {
    const char* path;
    CoverPictures::State state;
  } const cases[] = {{"Cover/good", CoverPictures::State::Ready},
                     {"Cover/broken", CoverPictures::State::Missing},
                     {"Cover/absent", CoverPictures::State::Missing}};
  // This round only starts the loads; the results are read by asking again once the decoder is
  // idle.
  for (const Case& c : cases) CoverPictures::Get(c.path);
  ASSERT_TRUE(CoverPictures::WaitIdle(std::chrono::seconds(10)));
  for (const Case& c : cases) {
    // Starts as Pending, which no row expects, so a Get that left the state untouched would fail.
    CoverPictures::State state = CoverPictures::State::Pending;
    std::shared_ptr<Texture> tex = CoverPictures::Get(c.path, &state);
    EXPECT_EQ(state, c.state) << c.path;
    EXPECT_EQ(tex != nullptr, c.state == CoverPictures::State::Ready) << c.path;
    if (tex) {
      EXPECT_EQ(tex->width(), 4);
      EXPECT_EQ(tex->image().rgba[0], 200);
    }
  }
  EXPECT_TRUE(CoverPictures::Peek("Cover/good"));
  CoverPictures::Clear();
  EXPECT_FALSE(CoverPictures::Peek("Cover/good"));
  Resources::SetRoot(oldRoot);
  fs::remove_all(dir);
}

TEST(Loading, TheSixthLoadingShowsTheFirstTipAgain) {
  Menu m;
  m.Enter(3);
  GameObject* panel = GameObject::Find("UI Root")->FindChild("loadingUI");
  ASSERT_NE(panel, nullptr);
  const std::vector<std::string> tips = panel->GetComponent<Loading>()->tipString;
  ASSERT_EQ(tips.size(), 5u);
  // Each activation shows the next tip, and the panel is switched off between rounds so that
  // switching it on counts again. The sixth has i = 5 and 5 % 5 = 0, the first tip. The stored
  // tipsID still ends at 6: the count keeps growing and only the choice of tip wraps.
  for (int i = 0; i < 6; ++i) {
    panel->SetActive(true);
    EXPECT_EQ(panel->FindChild("tip")->GetComponent<UILabel>()->text, tips[size_t(i % 5)]) << "loading " << i + 1;
    panel->SetActive(false);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("tipsID"), 6);
}

TEST(Settings, StartUpWritesDefaultsAndTheDelaySliderStoresMinusTenthToTenth) {
  Menu m;
  PlayerPrefs::SetInt("isFirstPlayed", 1);
  SetStartDestination("main");
  m.tw.Load("Start");
  m.tw.Step(30);
  ASSERT_EQ(m.tw.world().activeSceneName(), "main");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("shakeLevel"), 1.0f);
  EXPECT_TRUE(PlayerPrefs::HasKey("DelayTime"));
  GameObject* slider = GameObject::Find("UI Root")->FindChild("SetUpPanel/Delay/Slider");
  ASSERT_NE(slider, nullptr);
  GameObject::Find("UI Root")->FindChild("SetUpPanel")->SetActive(true);
  m.tw.Step(2);
  EXPECT_FALSE(PlayerPrefs::HasKey("camShakeLevel"));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("hitVolume"), 0.75f);
  // The slider's 0 to 1 is stored as (value - 0.5) / 5 seconds, so the middle means no delay and
  // the ends are a tenth of a second either way.
  const std::pair<float, float> cases[] = {{0.0f, -0.1f}, {0.5f, 0.0f}, {1.0f, 0.1f}};
  for (const auto& [value, stored] : cases) {
    slider->GetComponent<UISlider>()->SetValue(value);
    // The fallback of 99 is far from every expected value, so a key that was never written fails
    // the check.
    EXPECT_NEAR(PlayerPrefs::GetFloat("DelayTime", 99), stored, 1e-6) << value;
  }
}

// Calibration: the player taps along with the metronome (keys stamped at a fixed offset from
// each click's start as the mixer played it); the screen shows the mean and spread and
// suggests the delay that cancels the mean, clamped to the delay's range with a message;
// Apply stores it and the settings' delay slider follows.
// Taps too uneven for their mean to mean anything (211 ms apart, say) ask for another run:
// no suggestion, no Apply. Each click flashes on screen while the run goes.
TEST(Settings, CalibrationAsksForAnotherRunWhenTheTapsSpreadTooWide) {
  const Calibration::Result wide = Calibration::Evaluate({0.211, -0.211, 0.211, -0.211, 0.211, -0.211});
  EXPECT_FALSE(wide.hasSuggestion);
  EXPECT_EQ(wide.message, "Your taps spread 211 ms: too uneven to tell. Start again and tap with each click");
  const Calibration::Result even = Calibration::Evaluate({0.05, 0.03, 0.04, 0.06});
  EXPECT_TRUE(even.hasSuggestion) << "a 11 ms spread is a run to go by";

  Menu m;
  m.Enter();
  GameObject* panel = GameObject::Find("UI Root")->FindChild("CalibrationPanel");
  panel->SetActive(true);
  m.tw.Step(2);
  panel->FindChild("startBtn")->GetComponent<UIButton>()->Click();
  Calibration& cal = *panel->GetComponent<Calibration>();
  UIWidget* flash = panel->FindChild("beatFlash")->GetComponent<UIWidget>();
  float brightest = 0;
  size_t tapped = 0;
  for (int frame = 0; frame < 60 * 12 && cal.running(); ++frame) {
    m.tw.Step();
    brightest = std::max(brightest, flash->color.a);
    const double now = m.tw.world().clock().Now();
    // Late and early by turns, 150 ms each way.
    while (tapped < cal.beatTimes().size() && now >= cal.beatTimes()[tapped] + 0.15) {
      const double off = tapped % 2 ? -0.15 : 0.15;
      const int64_t at = ClockNanos(cal.beatTimes()[tapped] + off);
      Input::System().Push(InputEvent::KeyDown(KeyCode::Space).At(at));
      Input::System().Push(InputEvent::KeyUp(KeyCode::Space).At(at + 50000000));
      ++tapped;
    }
  }
  m.tw.StepSeconds(0.5);
  EXPECT_GT(brightest, 0.5f) << "the clicks flash";
  EXPECT_EQ(flash->color.a, 0.0f) << "and the flash fades after the run";
  EXPECT_FALSE(panel->FindChild("applyBtn")->activeInHierarchy());
  EXPECT_EQ(panel->FindChild("suggestion")->GetComponent<UILabel>()->text.rfind("Your taps spread ", 0), 0u);
}

// Calibration: the player taps along with the metronome (keys stamped at a fixed offset from
// each click's start as the mixer played it); the screen shows the mean and spread and
// suggests the delay that cancels the mean, clamped to the delay's range with a message;
// Apply stores it and the settings' delay slider follows.
TEST(Settings, CalibrationSuggestsTheDelayThatCancelsTheTapsOffset) {
  struct Case {
    double offset;  // seconds after each click
    const char* mean;
    const char* suggestion;
    // The delay in seconds has the opposite sign to the taps: 0.030 late stores -0.03. For 0.150
    // the cancelling value would be -0.15, which is cut to the limit of -0.1.
    float stored;
  } cases[] = {
      {0.030, "Mean +30 ms", "Suggested delay -30 ms", -0.03f},
      {-0.030, "Mean -30 ms", "Suggested delay +30 ms", 0.03f},
      {0.150, "Mean +150 ms", "Your taps are 150 ms late, beyond the delay's range: suggested -100 ms, the limit",
       -0.1f},
  };
  for (const Case& c : cases) {
    Menu m;
    m.Enter();
    GameObject* root = GameObject::Find("UI Root");
    root->FindChild("SetUpPanel")->SetActive(true);
    m.tw.Step(2);
    root->FindChild("SetUpPanel/calibrateBtn")->GetComponent<UIButton>()->Click();
    m.tw.Step(2);
    GameObject* panel = root->FindChild("CalibrationPanel");
    ASSERT_TRUE(panel->activeInHierarchy());
    panel->FindChild("startBtn")->GetComponent<UIButton>()->Click();
    Calibration& cal = *panel->GetComponent<Calibration>();
    InputSystem& input = Input::System();
    size_t tapped = 0;
    // At most 720 frames, so a calibration that never finishes ends in the failed ASSERT on
    // running() below and not in an endless loop.
    for (int frame = 0; frame < 60 * 12 && cal.running(); ++frame) {
      m.tw.Step();
      // Beat times appear as the clicks are played, and tapped counts those already answered. A
      // loop and not a single test, since one frame may make more than one tap due.
      const double now = m.tw.world().clock().Now();
      // A tap before its click is stamped when it happened, pushed once the click is known.
      while (tapped < cal.beatTimes().size() && now >= cal.beatTimes()[tapped] + c.offset) {
        const int64_t at = ClockNanos(cal.beatTimes()[tapped] + c.offset);
        input.Push(InputEvent::KeyDown(KeyCode::Space).At(at));
        // The release is stamped 50,000,000 ns, or 50 ms, after the press.
        input.Push(InputEvent::KeyUp(KeyCode::Space).At(at + 50000000));
        ++tapped;
      }
    }
    m.tw.Step(2);
    auto text = [root](const std::string& path) { return root->FindChild(path)->GetComponent<UILabel>()->text; };
    ASSERT_FALSE(cal.running()) << c.offset;
    EXPECT_EQ(Calibration::kBeats, int(cal.beatTimes().size())) << c.offset;
    // One tap may be missing from the count; the mean and the spread must be exact all the same.
    EXPECT_GE(cal.result().taps, Calibration::kBeats - 1) << c.offset;
    EXPECT_EQ(text("CalibrationPanel/mean"), c.mean) << c.offset;
    EXPECT_EQ(text("CalibrationPanel/spread"), "Spread 0 ms") << c.offset;
    EXPECT_EQ(text("CalibrationPanel/suggestion"), c.suggestion) << c.offset;
    ASSERT_TRUE(panel->FindChild("applyBtn")->activeInHierarchy()) << c.offset;
    panel->FindChild("applyBtn")->GetComponent<UIButton>()->Click();
    EXPECT_NEAR(PlayerPrefs::GetFloat("DelayTime", 99), c.stored, 1e-6) << c.offset;
    // The inverse of the slider's mapping: -0.03 * 5 + 0.5 = 0.35, and the limit of -0.1 lands on
    // 0, the slider's left end.
    EXPECT_NEAR(root->FindChild("SetUpPanel/Delay/Slider")->GetComponent<UISlider>()->value(), c.stored * 5 + 0.5f,
                1e-6)
        << c.offset;
    // std::to_string writes a minus but no plus, so the plus is added for delays above zero.
    // Rounding matters because 0.03f times 1000 need not be exactly 30.
    EXPECT_EQ(text("SetUpPanel/DelayValue"),
              std::string(c.stored > 0 ? "+" : "") + std::to_string(std::lround(c.stored * 1000)) + " ms");
  }
}

}  // namespace
