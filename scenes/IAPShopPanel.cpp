/*
 * Builds the shop as a hidden tree of widgets driven by the IAPShop component on its root.
 * ProductCard turns a Card into a button with a ProductButton on it, which receives the product
 * id, the button and the two labels. The card buttons get no click callback here, while "Done" and
 * "ShopBtn" call Close and Open on the shared IAPShop pointer. The root goes inactive before any
 * component joins it, so fields can be set first.
 */
#include "scenes/IAPShopPanel.h"

#include <string>

#include "bridges/ProductButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIKit.h"
#include "screens/IAPShop.h"

using namespace UIKit;

namespace {
const UITheme& theme = UITheme::Current();
}  // namespace

namespace {

struct Card {
  ProductID id;
  Vector2 pos;
  Vector2 size;
  Color color;
  const char* icon;
};

// One product: the button named after its identifier, with its glow "bg", icon, name and price.
void ProductCard(GameObject* parent, const Card& c) {
  const std::string id = ProductName(c.id);
  UIButton* b = Button(parent, id, c.pos, c.size, "", c.color, nullptr);
  GameObject* go = b->gameObject();
  // The outline is 14 larger than the card, so 7 shows on each side: a 196 x 200 card gets 210 x
  // 214.
  Sprite(go, "bg", {0, 0}, {c.size.x + 14, c.size.y + 14}, "rounded_outline", theme.gold, 19);
  // Measured from the top edge, so the icon stays 52 below it: y is 43 on a 190-high card and 48
  // on a 200-high one.
  Sprite(go, "icon", {0, c.size.y / 2 - 52}, {56, 56}, c.icon, theme.text, 23);
  ProductButton* p = go->AddComponent<ProductButton>();
  p->productId = c.id;
  p->btn = b;
  p->lbProductName = Text(go, "name", {0, -8}, 24, "connecting", theme.text, UIPivot::Center, 23);
  // Keeps a margin of 8 on both sides (280 gives 264, 196 gives 180); a longer name shrinks to fit
  // instead of spilling over.
  p->lbProductName->width = int(c.size.x) - 16;
  p->lbProductName->overflowMethod = UILabelOverflow::ShrinkContent;
  p->lbProductName->height = 30;
  p->lbProductPrice = Text(go, "price", {0, -c.size.y / 2 + 28}, 30, "-", theme.gold, UIPivot::Center, 23);
}

}  // namespace

GameObject* BuildIAPShopPanel(GameObject* ui, GameObject* top) {
  GameObject* root = Node(ui, "IAPShop");
  root->SetActive(false);  // its buttons wake once their fields are set; opened by ShopBtn
  root->AddComponent<UIPanel>()->depth = 32;
  Blocker(root, "Dim", 0.75f, 0);
  Sprite(root, "Back", {0, 0}, {660, 1060}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 470}, 52, "SHOP", theme.gold, UIPivot::Center, 12);
  IAPShop* shop = root->AddComponent<IAPShop>();
  shop->status = Text(root, "status", {0, 418}, 24, "", theme.dim, UIPivot::Center, 12);

  GameObject* products = Node(root, "Products");
  Text(products, "DiamondsCaption", {0, 365}, 28, "Diamonds", theme.cyan, UIPivot::Center, 12);
  ProductCard(products, {ProductID::dim_p1, {-150, 240}, {280, 190}, theme.buttonCoin, "diamond"});
  ProductCard(products, {ProductID::dim_p3, {150, 240}, {280, 190}, theme.buttonCoin, "diamond"});

  Text(products, "AdsCaption", {0, 105}, 28, "Fewer ads", theme.cyan, UIPivot::Center, 12);
  const Vector2 adSize{196, 200};
  ProductCard(products, {ProductID::remove_inter_ad, {-205, -25}, adSize, theme.buttonSecondary, "play"});
  ProductCard(products, {ProductID::remove_award_ad, {0, -25}, adSize, theme.buttonSecondary, "play"});
  ProductCard(products, {ProductID::remove_all_ad, {205, -25}, adSize, theme.buttonPrimary, "play"});
  // What each removal offer takes away, shown until an owned product makes it moot.
  Text(products, "NoneAD1", {-205, -145}, 20, "no pop-up ads", theme.dim, UIPivot::Center, 12);
  Text(products, "NoneAD2", {0, -145}, 20, "rewards without videos", theme.dim, UIPivot::Center, 12);
  for (int i = 0; i < 3; ++i)
    Sprite(products, std::to_string(i + 1), {-40.0f + 40.0f * float(i), -175}, {28, 28}, "play", theme.pink, 12);
  // Depth 24 lifts the ribbon over the card, whose parts go up to 23, and its label needs 25.
  UISprite* ribbon = Sprite(products, "NoneAllAD", {205, 92}, {170, 36}, "rounded", theme.gold, 24);
  Text(ribbon->gameObject(), "Label", {0, 0}, 20, "BEST VALUE", theme.panel, UIPivot::Center, 25)
      ->effectStyle = UILabelEffect::None;

  Text(products, "ForGoodCaption", {0, -225}, 28, "Yours for good", theme.cyan, UIPivot::Center, 12);
  ProductCard(products, {ProductID::unlock_all_songs, {-150, -345}, {280, 190}, theme.buttonGo, "star"});
  ProductCard(products, {ProductID::buy_golden_sword, {150, -345}, {280, 190}, theme.buttonVideo, "star"});

  Button(
      root, "closeBtn", {0, -490}, {240, 64}, "Done", theme.buttonDone, [shop] { shop->Close(); }, 30);

  // Sits under the top bar because the shop's own root is inactive while closed and could not show
  // the button that opens it.
  Button(
      top, "ShopBtn", {300, 440}, {86, 60}, "SHOP", theme.buttonCoin, [shop] { shop->Open(); }, 24);
  return root;
}
