/*
 * Assembles the main menu under one root that stays inactive until the panels are built and wired.
 * The builders return the objects that later steps need, so their order matters: the top bar
 * supplies the parent of several buttons and the preview audio, and the difficulty tabs go into
 * the start panel. The start panel, MainUI and MainMenuNav then receive pointers to the other
 * panels. Switching the root on at the end wakes the tree.
 */
#include "scenes/MainScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "online/GetGiftManager.h"
#include "online/GiftPanel.h"
#include "online/RankPanel.h"
#include "online/rank.h"
#include "play/AudioPeer.h"
#include "scenes/DailyPanels.h"
#include "scenes/IAPShopPanel.h"
#include "scenes/SaveNoticePanel.h"
#include "scenes/PuzzlePanels.h"
#include "scenes/parts/BuyTiLiPanel.h"
#include "scenes/parts/DifficultyTabs.h"
#include "scenes/parts/LoadingPanel.h"
#include "scenes/parts/MainMenuNav.h"
#include "scenes/parts/MenuBackground.h"
#include "scenes/parts/MenuNotices.h"
#include "scenes/parts/MenuTopBar.h"
#include "scenes/parts/ProfilePanel.h"
#include "scenes/parts/SettingsPanel.h"
#include "scenes/parts/SongList.h"
#include "scenes/parts/SongPanel.h"
#include "scenes/parts/StartPanel.h"
#include "screens/BuyTiLi.h"
#include "screens/Loading.h"
#include "screens/MainUI.h"
#include "screens/StartGameButtons.h"

using namespace UIKit;

void BuildMainScene() {
  GameObject* ui = UIRoot::Create("UI Root");
  ui->SetActive(false);

  UISprite* glow = BuildMenuBackground(ui);
  const MenuTopBar bar = BuildMenuTopBar(ui);
  GameObject* settings = BuildSettingsPanel(ui);
  BuildSettingsButton(bar.top, settings);
  // Keep this ahead of BuildSongList: the note at the end of the function needs the song panel to
  // start first.
  GameObject* gradePic = BuildSongPanel(ui);
  const SongList list = BuildSongList(ui);
  GameObject* difficulty = BuildDifficultyTabs(ui);
  StartGameButtons* start = BuildStartPanel(ui, difficulty, bar.preview);

  // The board of the centred song, from the start panel; the gift codes, from the top bar.
  GameObject* board = BuildRankPanel(ui)->gameObject();
  // Depth -1 puts the dimming behind the board's widgets of depth 0 and up.
  Blocker(board, "Dim", 0.5f, -1);
  start->rankUI = Button(
                      start->gameObject(), "rankBtn", {240, -98}, {150, 72}, "RANK", UITheme::Current().buttonSecondary,
                      [board] { board->SetActive(true); }, 30)
                      ->gameObject();
  GameObject* gifts = BuildGiftPanel(ui)->gameObject();
  Blocker(gifts, "Dim", 0.6f, -1);
  BuildGiftButton(bar.top, gifts);

  GameObject* buyMusic = BuildLockedSongTip(ui);
  BuildOpeningFade(ui);
  BuildSwipeHint(ui);
  BuildSaveNotice(ui, {-20, 524}, {500, 36});  // over the swipe hint, below the top bar

  // Loading: the start shows it by sending "OnClick" to "playloading".
  GameObject* loadingGo = BuildLoadingPanel(ui)->gameObject();
  loadingGo->SetActive(false);
  start->loadingUI = loadingGo;
  GameObject* playloading = Node(ui, "playloading");
  start->playloading = playloading;
  // The picture lives in the loading panel, though the start panel holds the pointer to it.
  start->coverPic = Picture(loadingGo, "cover", {0, 380}, {180, 180}, 5)->gameObject();

  // Decoration, keys.
  GameObject* deco = Node(ui, "MainUI");
  MainUI* mainUI = deco->AddComponent<MainUI>();
  mainUI->lightCenter.push_back(glow);
  mainUI->gradePic = gradePic;
  mainUI->redDot = PuzzlePanels::BuildPuzzleBtn(bar.top, -295, 505);
  deco->AddComponent<AudioPeer>()->audioSource = bar.preview;
  MainMenuNav* nav = deco->AddComponent<MainMenuNav>();
  nav->spring = list.spring;
  nav->scroll = list.scroll;
  nav->start = start;
  nav->settings = settings;
  nav->buyMusic = buyMusic;
  // The energy buy panel, above the settings and below the loading panel.
  start->buyTiLi = BuildBuyTiLiPanel(ui, 35)->gameObject();
  // Start panel and navigation share this one panel, so it must exist before this line.
  nav->buyTiLi = start->buyTiLi;
  // This assignment replaces the whole list, so it has to come before the daily panels are
  // appended; the lottery panel also goes into modals.
  nav->overlays = {board, gifts, BuildIAPShopPanel(ui, bar.top)};
  const DailyPanels::Entries daily = DailyPanels::BuildMainMenuEntries(ui, bar.top, mainUI, start);
  nav->overlays.insert(nav->overlays.end(), daily.panels.begin(), daily.panels.end());
  nav->modals.push_back(daily.lottery);
  BuildProfileBadge(bar.top, -300, 5);
  // The settings panel has been active inside the inactive root; switching it off now keeps it
  // from waking with the menu.
  settings->SetActive(false);

  ui->SetActive(true);
  // The song panel starts (and counts the stars) before the list items do: they unlock by them.
  playloading->AddComponent<Component>()->RegisterMessage(
      "OnClick", [loadingGo](const std::string&) { loadingGo->SetActive(true); });
}
