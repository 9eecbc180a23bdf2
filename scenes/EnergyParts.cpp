/*
 * Builds the energy widgets as trees of nodes and connects them to the components that run them.
 * BuildEnergyLabels hands its two labels to an EnergyJudge; BuildBuyPanel creates a BuyTiLi,
 * routes every button to it and gives it the parts it shows or hides. Tip and Offer are the
 * repeated pieces of that panel. No energy or price rule is applied here.
 */
#include "scenes/EnergyParts.h"

#include "economy/EnergyJudge.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "scenes/ScreenParts.h"
#include "screens/BuyTiLi.h"

using namespace ScreenParts;

namespace {

// A tip that rises a little and fades out after a moment.
GameObject* Tip(GameObject* parent, const std::string& name, float y, const std::string& text, Color color) {
  UILabel* label = Text(parent, name, {0, y}, 30, text, color, UIPivot::Center, 30);
  GameObject* go = label->gameObject();
  TweenPosition* rise = go->AddComponent<TweenPosition>();
  // For y = -300 the tip travels from -320 to -290.
  rise->from = {0, y - 20, 0};
  rise->to = {0, y + 10, 0};
  rise->duration = 0.4f;
  rise->SetEnabled(false);
  TweenAlpha* fade = go->AddComponent<TweenAlpha>();
  fade->from = 1;
  fade->to = 0;
  fade->duration = 0.5f;
  // Started together with the rise, the fade waits until 1.5 s, well after the rise ends at 0.4 s,
  // and reaches zero at 2 s.
  fade->delay = 1.5f;
  fade->SetEnabled(false);
  // Both tweens and the object start off, so nothing plays while the panel is being built.
  go->SetActive(false);
  return go;
}

// An offer: a caption on the left, a button with its price on the right.
void Offer(GameObject* parent, const std::string& name, float y, const std::string& caption, const std::string& price,
           const char* icon, Color color, std::function<void()> onClick) {
  GameObject* row = Node(parent, name, {0, y});
  Sprite(row, "Back", {0, 0}, {560, 110}, "rounded", {0.16f, 0.11f, 0.33f, 1}, 5);
  Sprite(row, "bolt", {-240, 0}, {46, 46}, "bolt", kGold, 12);
  Text(row, "Caption", {-205, 0}, 34, caption, kText, UIPivot::Left, 12);
  // The button's own caption stays empty because the price is a separate label that can make room
  // for an icon.
  UIButton* b = Button(row, "btn", {160, 0}, {210, 84}, "", color, std::move(onClick), 34);
  if (icon) Sprite(b->gameObject(), "icon", {-60, 0}, {36, 36}, icon, kText, 23);
  // Moved 12 to the right when an icon takes the left end, centred otherwise.
  Text(b->gameObject(), "price", {icon ? 12.0f : 0.0f, 0}, 34, price, kText, UIPivot::Center, 23);
}

}  // namespace

namespace EnergyParts {

EnergyJudge* BuildEnergyLabels(GameObject* top, float x, float y) {
  GameObject* tili = Node(top, "TiLi", {x, y});
  Sprite(tili, "icon", {0, 0}, {44, 44}, "bolt", kGold, 5);
  EnergyJudge* judge = tili->AddComponent<EnergyJudge>();
  // Both labels start empty, so just the bolt shows until text is set.
  judge->energyLable = Text(tili, "num", {28, 0}, 34, "", kText, UIPivot::Left);
  judge->timeLable = Text(tili, "time", {28, -34}, 22, "", kDim, UIPivot::Left);
  return judge;
}

BuyTiLi* BuildBuyPanel(GameObject* ui, int depth) {
  GameObject* root = Node(ui, "buyTiLi");
  root->AddComponent<UIPanel>()->depth = depth;
  Blocker(root, "Dim", 0.7f, 0);
  Sprite(root, "Back", {0, 0}, {640, 820}, "rounded", kPanel, 1);
  Text(root, "Title", {0, 330}, 50, "Energy", kGold, UIPivot::Center, 12);
  // Display text only, like the captions and prices below: changing a number here does not change
  // what is charged or given.
  Text(root, "Caption", {0, 268}, 26, "A song costs 3. One comes back every 6 minutes.", kDim, UIPivot::Center, 12);
  // Created before the offers because their click handlers capture this pointer.
  BuyTiLi* buy = root->AddComponent<BuyTiLi>();
  // One parent for the four rows, so they can be switched together. Rows are 110 high and 125
  // apart, which leaves gaps of 15.
  GameObject* offers = Node(root, "offers", {0, 0});
  Offer(offers, "coinAddTL_1", 160, "+3", "10", "diamond", {0.3f, 0.5f, 0.75f, 1}, [buy] { buy->coinAddTL_1(); });
  Offer(offers, "coinAddTL_2", 35, "+6", "FREE", nullptr, {0.2f, 0.62f, 0.42f, 1}, [buy] { buy->coinAddTL_2(); });
  Offer(offers, "CoinAddFullTL", -90, "+30", "90", "diamond", {0.3f, 0.5f, 0.75f, 1}, [buy] { buy->CoinAddFullTL(); });
  Offer(offers, "ADAddTL", -215, "Full", "WATCH", "play", {0.85f, 0.45f, 0.2f, 1}, [buy] { buy->ADAddTL(); });
  // The path is built from the names given in Offer, so renaming a row, "btn" or "icon" there
  // makes this lookup miss and the tag is left unset.
  GameObject* video = offers->FindChild("ADAddTL/btn/icon");
  if (video) video->tag = "video";
  buy->offers = offers;
  // Lies over the same area as the offers, so it starts switched off.
  GameObject* noTime = Node(root, "noTimeTip", {0, 20});
  Sprite(noTime, "icon", {0, 110}, {80, 80}, "bolt", kDim, 12);
  UILabel* why = Text(noTime, "Text", {0, 10}, 32, "The time could not be read.", kText, UIPivot::Center, 12);
  why->width = 560;
  Text(noTime, "Text2", {0, -45}, 26, "Energy needs the time from the game's server:", kDim, UIPivot::Center, 12);
  Text(noTime, "Text3", {0, -80}, 26, "check the connection and try again.", kDim, UIPivot::Center, 12);
  noTime->SetActive(false);
  buy->noTimeTip = noTime;
  // Both tips share the gap between the last offer, which ends at -270, and the close button,
  // which begins at -325.
  buy->TLFull = Tip(root, "TLFull", -300, "Your energy is full", kGreen);
  buy->noEnoughCoin = Tip(root, "noEnoughCoin", -300, "Not enough diamonds", kRed);
  Button(
      root, "closeBtn", {0, -365}, {240, 80}, "Close", {0.35f, 0.24f, 0.7f, 1}, [buy] { buy->CloseTiLiUI(); }, 34);
  return buy;
}

}  // namespace EnergyParts
