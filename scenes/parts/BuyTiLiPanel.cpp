/*
 * Builds the energy shop: four offers, a message for when the time cannot be read, two notices and
 * a close button. The buttons only forward to the BuyTiLi on the panel's root, which also gets
 * pointers to the parts it may show or hide. The amounts and prices here are just text, so they
 * must be kept in step with what BuyTiLi's methods grant and charge.
 */
#include "scenes/parts/BuyTiLiPanel.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "screens/BuyTiLi.h"

using namespace UIKit;

namespace {

// An offer: a caption on the left, a button with its price on the right.
void Offer(GameObject* parent, const std::string& name, float y, const std::string& caption, const std::string& price,
           const char* icon, Color color, std::function<void()> onClick) {
  const UITheme& theme = UITheme::Current();
  GameObject* row = Node(parent, name, {0, y});
  PanelBack(row, {560, 110}, theme.panelRow, 5);
  Sprite(row, "bolt", {-240, 0}, {46, 46}, "bolt", theme.gold, 12);
  Text(row, "Caption", {-205, 0}, 34, caption, theme.text, UIPivot::Left, 12);
  UIButton* b = Button(row, "btn", {160, 0}, {210, 84}, "", color, std::move(onClick), 34);
  // The icon may be null, as in the "FREE" offer; the price then sits in the middle of the button.
  // Otherwise the icon covers x -78 to -42 and the price moves 12 to the right to balance it.
  if (icon) Sprite(b->gameObject(), "icon", {-60, 0}, {36, 36}, icon, theme.text, 23);
  Text(b->gameObject(), "price", {icon ? 12.0f : 0.0f, 0}, 34, price, theme.text, UIPivot::Center, 23);
}

}  // namespace

BuyTiLi* BuildBuyTiLiPanel(GameObject* ui, int depth) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(ui, "buyTiLi", depth);
  Blocker(root, "Dim", 0.7f, 0);
  PanelBack(root, {640, 820});
  Text(root, "Title", {0, 330}, 50, "Energy", theme.gold, UIPivot::Center, 12);
  Text(root, "Caption", {0, 268}, 26, "A song costs 3. One comes back every 6 minutes.", theme.dim, UIPivot::Center,
       12);
  // Made before the offers, since their callbacks capture this pointer.
  BuyTiLi* buy = root->AddComponent<BuyTiLi>();
  GameObject* offers = Node(root, "offers", {0, 0});
  // Rows are 110 high and 125 apart, which leaves gaps of 15. The last one ends at -215 - 55 =
  // -270, above the notices and the close button.
  Offer(offers, "coinAddTL_1", 160, "+3", "10", "diamond", theme.buttonDiamond, [buy] { buy->coinAddTL_1(); });
  Offer(offers, "coinAddTL_2", 35, "+6", "FREE", nullptr, theme.buttonGo, [buy] { buy->coinAddTL_2(); });
  Offer(offers, "CoinAddFullTL", -90, "+30", "90", "diamond", theme.buttonDiamond, [buy] { buy->CoinAddFullTL(); });
  Offer(offers, "ADAddTL", -215, "Full", "WATCH", "play", theme.buttonVideo, [buy] { buy->ADAddTL(); });
  // This path relies on the names given in Offer and on the offer having an icon. If either
  // changes, the lookup finds nothing and the tag is silently left off.
  GameObject* video = offers->FindChild("ADAddTL/btn/icon");
  if (video) video->tag = "video";
  // The rows share one parent, so a single switch hides all four when the time message takes their
  // place.
  buy->offers = offers;
  GameObject* noTime = Node(root, "noTimeTip", {0, 20});
  Sprite(noTime, "icon", {0, 110}, {80, 80}, "bolt", theme.dim, 12);
  UILabel* why = Text(noTime, "Text", {0, 10}, 32, "The time could not be read.", theme.text, UIPivot::Center, 12);
  why->width = 560;
  Text(noTime, "Text2", {0, -45}, 26, "Energy needs the time from the game's server:", theme.dim, UIPivot::Center, 12);
  Text(noTime, "Text3", {0, -80}, 26, "check the connection and try again.", theme.dim, UIPivot::Center, 12);
  noTime->SetActive(false);
  buy->noTimeTip = noTime;
  // Both notices use the same spot, so showing them together would lay one over the other.
  buy->TLFull = Notice(root, "TLFull", -300, "Your energy is full", theme.green);
  buy->noEnoughCoin = Notice(root, "noEnoughCoin", -300, "Not enough diamonds", theme.red);
  Button(
      root, "closeBtn", {0, -365}, {240, 80}, "Close", theme.buttonPrimary, [buy] { buy->CloseTiLiUI(); }, 34);
  return buy;
}
