// The coin shop "GetCoin": the video offer and the daily gift videos, with the "+n" fly-up.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "scenes/DailyPanels.h"
#include "screens/GetCoin.h"

using namespace UIKit;

namespace {
// Bound once, during static initialisation, and used by the builders below for as long as the
// program runs.
const UITheme& theme = UITheme::Current();
}  // namespace

namespace {

// The children get positions relative to the row's node, so changing y moves the whole row with
// them.
GameObject* Row(GameObject* parent, const std::string& name, float y) {
  GameObject* row = Node(parent, name, {0, y});
  Sprite(row, "Back", {0, 0}, {580, 190}, "rounded", theme.panelRow, 3);
  return row;
}

}  // namespace

namespace DailyPanels {

GameObject* BuildCoinShop(GameObject* ui, int depth) {
  GameObject* root = Node(ui, "GetCoin");
  root->AddComponent<UIPanel>()->depth = depth;
  Blocker(root, "Dim", 0.7f, 0);
  Sprite(root, "Back", {0, 0}, {660, 760}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 320}, 50, "Free Diamonds", theme.gold, UIPivot::Center, 12);
  // Added before the rows, because the buttons' handlers capture it and the widgets below are
  // stored in its fields.
  GetCoin* shop = root->AddComponent<GetCoin>();
  // Set before the caption is made, which is composed once from it: 10 gives "+10 diamonds".
  shop->CoinNum = 10;

  GameObject* video = Row(root, "video", 140);
  Sprite(video, "icon", {-220, 0}, {90, 90}, "diamond", theme.cyan, 6);
  Text(video, "Caption", {-160, 30}, 34, "+" + std::to_string(shop->CoinNum) + " diamonds", theme.text, UIPivot::Left,
       12);
  Text(video, "Caption2", {-160, -22}, 22, "for a video, any time", theme.dim, UIPivot::Left, 12);
  UIButton* watch = Button(
      video, "ADAddCoin", {190, -40}, {170, 76}, "  WATCH", theme.buttonVideo, [shop] { shop->ADAddCoin(); }, 28);
  Sprite(watch->gameObject(), "play", {-55, 0}, {28, 28}, "play", theme.text, 23);

  GameObject* gift = Row(root, "gift", -80);
  UISprite* pic = Sprite(gift, "LBPic", {-220, 0}, {96, 96}, "star", {1, 1, 1, 1}, 6);
  // One turn in 6 s. The end angle, -360, looks the same as the start, 0, so the loop restarts
  // without a visible jump.
  TweenRotation* spin = pic->gameObject()->AddComponent<TweenRotation>();
  spin->from = {0, 0, 0};
  spin->to = {0, 0, -360};
  spin->duration = 6;
  spin->style = UITweenStyle::Loop;
  shop->LBPic = pic;
  Text(gift, "Caption", {-160, 30}, 34, "Daily gift", theme.text, UIPivot::Left, 12);
  // Fixed text: it has to be edited by hand if the gift's range or the daily limit changes. The
  // menu's red dot uses the same limit of 3.
  Text(gift, "Caption2", {-160, -22}, 22, "6 to 19 diamonds, 3 a day", theme.dim, UIPivot::Left, 12);
  UIButton* open = Button(
      gift, "ADAddCoin2", {190, -40}, {170, 76}, "  OPEN", theme.buttonGo, [shop] { shop->ADAddCoin2(); }, 28);
  // Unlike the WATCH button's icon, this one is handed to the shop and tagged, as the play icons
  // of the sign-in and gold box panels are.
  shop->videoPic = Sprite(open->gameObject(), "videoPic", {-50, 0}, {28, 28}, "play", theme.text, 23)->gameObject();
  shop->videoPic->tag = "video";
  // The count label is a child of the dot, so hiding the dot hides the number too.
  UISprite* left = Sprite(gift, "redDot", {235, 50}, {54, 54}, "circle", {0.86f, 0.2f, 0.3f, 1}, 7);
  shop->redDot = left->gameObject();
  shop->liBaoNum = Text(left->gameObject(), "liBaoNum", {0, 0}, 28, "3", theme.text, UIPivot::Center, 12);
  shop->noLibaoText = Text(gift, "noLibaoText", {190, 40}, 22, "Come back tomorrow", theme.dim)->gameObject();

  UILabel* fly = Text(root, "newCoinNum", {0, -230}, 54, "", theme.cyan, UIPivot::Center, 30);
  TweenPosition* rise = fly->gameObject()->AddComponent<TweenPosition>();
  // The rise starts at the label's own position, so it does not jump when the tween begins, and
  // covers 80 units in 0.8 s.
  rise->from = {0, -230, 0};
  rise->to = {0, -150, 0};
  rise->duration = 0.8f;
  shop->newCoinNum = fly;
  fly->gameObject()->SetActive(false);

  Button(
      root, "closeBtn", {0, -320}, {240, 76}, "Close", theme.buttonPrimary, [root] { root->SetActive(false); }, 32);
  // Built hidden. The menu's entry switches the panel on and closeBtn switches it off, so one
  // panel is reused and not rebuilt at each opening.
  root->SetActive(false);
  return root;
}

}  // namespace DailyPanels
