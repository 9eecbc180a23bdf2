// The coin shop "GetCoin": the video offer and the daily gift videos, with the "+n" fly-up.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "scenes/DailyPanels.h"
#include "scenes/ScreenParts.h"
#include "screens/GetCoin.h"

using namespace ScreenParts;

namespace {

GameObject* Row(GameObject* parent, const std::string& name, float y) {
  GameObject* row = Node(parent, name, {0, y});
  Sprite(row, "Back", {0, 0}, {580, 190}, "rounded", {0.16f, 0.11f, 0.33f, 1}, 3);
  return row;
}

}  // namespace

namespace DailyPanels {

GameObject* BuildCoinShop(GameObject* ui, int depth) {
  GameObject* root = Node(ui, "GetCoin");
  root->AddComponent<UIPanel>()->depth = depth;
  Blocker(root, "Dim", 0.7f, 0);
  Sprite(root, "Back", {0, 0}, {660, 760}, "rounded", kPanel, 1);
  Text(root, "Title", {0, 320}, 50, "Diamond Shop", kGold, UIPivot::Center, 12);
  GetCoin* shop = root->AddComponent<GetCoin>();
  shop->CoinNum = 10;

  GameObject* video = Row(root, "video", 140);
  Sprite(video, "icon", {-220, 0}, {90, 90}, "diamond", kCyan, 6);
  Text(video, "Caption", {-160, 30}, 34, "+" + std::to_string(shop->CoinNum) + " diamonds", kText, UIPivot::Left, 12);
  Text(video, "Caption2", {-160, -22}, 22, "for a video, any time", kDim, UIPivot::Left, 12);
  UIButton* watch = Button(
      video, "ADAddCoin", {190, -40}, {170, 76}, "  WATCH", {0.85f, 0.45f, 0.2f, 1}, [shop] { shop->ADAddCoin(); }, 28);
  Sprite(watch->gameObject(), "play", {-55, 0}, {28, 28}, "play", kText, 23);

  GameObject* gift = Row(root, "gift", -80);
  UISprite* pic = Sprite(gift, "LBPic", {-220, 0}, {96, 96}, "star", {1, 1, 1, 1}, 6);
  TweenRotation* spin = pic->gameObject()->AddComponent<TweenRotation>();
  spin->from = {0, 0, 0};
  spin->to = {0, 0, -360};
  spin->duration = 6;
  spin->style = UITweenStyle::Loop;
  shop->LBPic = pic;
  Text(gift, "Caption", {-160, 30}, 34, "Daily gift", kText, UIPivot::Left, 12);
  Text(gift, "Caption2", {-160, -22}, 22, "6 to 19 diamonds, 3 a day", kDim, UIPivot::Left, 12);
  UIButton* open = Button(
      gift, "ADAddCoin2", {190, -40}, {170, 76}, "  OPEN", {0.2f, 0.62f, 0.42f, 1}, [shop] { shop->ADAddCoin2(); }, 28);
  shop->videoPic = Sprite(open->gameObject(), "videoPic", {-50, 0}, {28, 28}, "play", kText, 23)->gameObject();
  shop->videoPic->tag = "video";
  UISprite* left = Sprite(gift, "redDot", {235, 50}, {54, 54}, "circle", {0.86f, 0.2f, 0.3f, 1}, 7);
  shop->redDot = left->gameObject();
  shop->liBaoNum = Text(left->gameObject(), "liBaoNum", {0, 0}, 28, "3", kText, UIPivot::Center, 12);
  shop->noLibaoText = Text(gift, "noLibaoText", {190, 40}, 22, "Come back tomorrow", kDim)->gameObject();

  UILabel* fly = Text(root, "newCoinNum", {0, -230}, 54, "", kCyan, UIPivot::Center, 30);
  TweenPosition* rise = fly->gameObject()->AddComponent<TweenPosition>();
  rise->from = {0, -230, 0};
  rise->to = {0, -150, 0};
  rise->duration = 0.8f;
  shop->newCoinNum = fly;
  fly->gameObject()->SetActive(false);

  Button(
      root, "closeBtn", {0, -320}, {240, 76}, "Close", {0.35f, 0.24f, 0.7f, 1}, [root] { root->SetActive(false); }, 32);
  root->SetActive(false);
  return root;
}

}  // namespace DailyPanels
