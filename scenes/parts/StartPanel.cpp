/*
 * Builds the strip under the song list where a play is started or a song is bought. Widgets for an
 * open song, a locked song and the end of the available songs are laid over one another, and
 * StartGameButtons receives a pointer to each set so that it can show the one that fits. Clicks go
 * back to the same component, which therefore has to exist before the first button.
 */
#include "scenes/parts/StartPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "scenes/EventButtons.h"
#include "scenes/parts/MenuLayout.h"
#include "scenes/parts/SpeedControl.h"
#include "screens/StartGameButtons.h"

using namespace UIKit;
using MenuLayout::kStartY;

StartGameButtons* BuildStartPanel(GameObject* ui, GameObject* diffGo, AudioSource* preview) {
  const UITheme& theme = UITheme::Current();
  GameObject* startGo = Node(ui, "StartPanel", {0, kStartY});
  StartGameButtons* start = startGo->AddComponent<StartGameButtons>();
  start->difficultyPanel = diffGo;
  start->playBtn =
      Button(
          startGo, "playBtn", {0, 0}, {330, 100}, "PLAY", theme.buttonGo, [start] { start->StartGame(); }, 48)
          ->gameObject();
  start->wjBtn =
      Button(
          startGo, "wjBtn", {0, -98}, {260, 72}, "ENDLESS", theme.buttonPrimary, [start] { start->StartWJ(); }, 32)
          ->gameObject();
  // Runs once both buttons exist. TRIAL is created below and is not in this list, so its presses
  // are not reported from here.
  for (GameObject* b : {start->playBtn, start->wjBtn}) ReportOnClick(b, MyEventBtn::BtnName::level_start);
  // Calls the same StartGame as PLAY, so telling a trial from a full play is left to that method.
  // At 290 wide it spans -305 to -15 and the price button 15 to 305, which leaves a gap of 30.
  // Both overlap PLAY, which spans -165 to 165.
  start->tryPlayBtn =
      Button(
          startGo, "tryPlayBtn", {-160, 0}, {290, 100}, "TRIAL", theme.buttonTrial, [start] { start->StartGame(); }, 42)
          ->gameObject();
  Sprite(start->tryPlayBtn, "video", {-100, 0}, {40, 40}, "play", theme.text, 23)->gameObject()->tag = "video";
  GameObject* buyGroup = Node(startGo, "buy", {160, 0});
  UIButton* buy = Button(
      buyGroup, "buyBtn", {0, 0}, {290, 100}, "", theme.buttonBuy, [start] { start->BuyMusic(); }, 42);
  start->buyBtn = buy->gameObject();
  Sprite(start->buyBtn, "diamond", {-50, 0}, {44, 44}, "diamond", theme.text, 23);
  // Stored so that the song's real price can replace the "0". It is anchored on its left, beside
  // the diamond, so longer prices grow to the right.
  start->CoinNumNeedLable = Text(start->buyBtn, "price", {-20, 0}, 42, "0", theme.text, UIPivot::Left, 23);
  // Centred where PLAY is and as tall as 120 against its 100, so it takes the buttons' place
  // instead of sitting beside them.
  GameObject* openTips = Node(startGo, "openTips", {0, 0});
  Sprite(openTips, "Back", {0, 0}, {560, 120}, "rounded", theme.tipBack, 15);
  Text(openTips, "caption", {-30, 22}, 30, "Collect", theme.dim, UIPivot::Right, 16);
  Sprite(openTips, "star", {10, 22}, {36, 36}, "star", theme.gold, 16);
  UILabel* need = Text(openTips, "num", {34, 22}, 34, "0", theme.gold, UIPivot::Left, 16);
  Text(openTips, "caption2", {0, -25}, 26, "stars to open the next songs", theme.dim, UIPivot::Center, 16);
  start->openTips = openTips;
  // The field holds the label with the number of stars, not a tween.
  start->StartNumTween = need;
  GameObject* waitTip = Node(startGo, "waitOpenTip", {0, 0});
  Sprite(waitTip, "Back", {0, 0}, {560, 120}, "rounded", theme.tipBack, 15);
  Text(waitTip, "caption", {0, 0}, 32, "More songs are on their way!", theme.pink, UIPivot::Center, 16);
  start->waitOpenTip = waitTip;
  // Both tips start off, since they share one spot and the song decides which, if either, is
  // needed.
  waitTip->SetActive(false);
  openTips->SetActive(false);
  // Shown after a tap on the price: in the second row, where a locked song has no ENDLESS.
  UILabel* noCoin = Text(startGo, "noCoinShow", {0, -98}, 30, "Not enough diamonds", theme.red);
  start->noCoinShow = noCoin->gameObject();
  // The longer last value, 1.0 against the unlock menu's 0.5, is the one difference from the fade
  // on that menu's notice.
  Fade(start->noCoinShow, 1, 0, 0.5f, 1.0f);
  start->noCoinShow->SetActive(false);
  // The note speed of the song, under the start buttons; locked songs show the lock.
  start->SpeedControler = BuildSpeedControl(startGo, preview);
  // Sits above the button row, whose top edge is at 50, and at depth 30 it is drawn over the
  // button contents at 23.
  UILabel* unlocked = Text(startGo, "unlockEff", {0, 95}, 34, "Unlocked!", theme.gold, UIPivot::Center, 30);
  start->unlockEff = unlocked->gameObject();
  Fade(start->unlockEff, 1, 0, 0.6f, 1.2f);
  return start;
}
