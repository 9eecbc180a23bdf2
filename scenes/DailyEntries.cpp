// The main menu's entries to the daily rewards (under the top bar, on the left) with their red
// dots, and the starter gift pack (on the right, under GIFT and SHOP).
#include <string>

#include "data/PrefKeys.h"
#include "economy/ChoujiangData.h"
#include "economy/DailyCount.h"
#include "economy/MyNetTimer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "scenes/DailyPanels.h"
#include "scenes/EventButtons.h"
#include "screens/GetLiBao.h"
#include "screens/MainUI.h"
#include "screens/SetRedDot.h"
#include "screens/StartGameButtons.h"

using namespace UIKit;

namespace {
const UITheme& theme = UITheme::Current();
}  // namespace

namespace {

// The shop's dot: gifts left today; the lottery's: spins held.
class EntryDot : public Component {
 public:
  // Gifts is the default, so the shop's entry sets only the dot; the lottery's has to set the kind
  // too.
  enum class Kind { Gifts, Spins } kind = Kind::Gifts;
  GameObject* dot = nullptr;

 protected:
  // Polled each frame, so the dot follows the counts without being notified. The dot is an object
  // of its own: switching it off does not stop this component, which sits on the button.
  void Update() override {
    bool on = false;
    if (kind == Kind::Gifts) {
      const auto [known, count] = DailyCount::Instance()->libaoGetCount();
      // Off while the count is not known. With 2 gifts taken the dot shows, with 3 it goes out.
      on = known && count < 3;
    } else {
      on = ChoujiangData::Instance()->ChoujiangLeft() > 0;
    }
    if (dot) dot->SetActive(on);
  }
};

// The panel has to exist already and must not be null, since the click uses it unchecked. Icon and
// caption share depth 23, and the dot lies above them at 24.
UIButton* Entry(GameObject* top, const std::string& name, float y, const std::string& icon, Color iconColor,
                const std::string& caption, GameObject* panel) {
  UIButton* b = Button(top, name, {-300, y}, {104, 74}, "", theme.buttonSecondary, [panel] { panel->SetActive(true); });
  Sprite(b->gameObject(), "icon", {0, 9}, {34, 34}, icon, iconColor, 23);
  Text(b->gameObject(), "Caption", {0, -22}, 18, caption, theme.text, UIPivot::Center, 23);
  return b;
}

// Starts switched off, so that no dot shows before its owner has decided.
GameObject* Dot(GameObject* entry, const std::string& name = "redDot") {
  GameObject* dot = Sprite(entry, name, {44, 30}, {22, 22}, "circle", theme.red, 24)->gameObject();
  dot->SetActive(false);
  return dot;
}

}  // namespace

namespace DailyPanels {

// The button, the ring and the flying number all hang under one root, so a single switch removes
// the whole pack.
GameObject* BuildGiftPack(GameObject* parent) {
  GameObject* root = Node(parent, "firstLiBao", {300, 362});
  GetLiBao* pack = root->AddComponent<GetLiBao>();
  UIButton* btn = Button(root, "Btn", {0, 0}, {86, 74}, "", {0.86f, 0.3f, 0.45f, 1}, [pack] { pack->GetCoin(); });
  Sprite(btn->gameObject(), "icon", {0, 9}, {32, 32}, "diamond", theme.text, 23);
  // "+100" is fixed text here and on the flying number below; both have to be edited if the amount
  // changes.
  Text(btn->gameObject(), "Caption", {0, -22}, 18, "+100", theme.text, UIPivot::Center, 23);
  pack->Btn = btn;
  GameObject* eff = Sprite(root, "GetEff", {0, 0}, {150, 150}, "ring", theme.gold, 20)->gameObject();
  eff->SetActive(false);
  pack->GetEff = eff;
  UILabel* fly = Text(root, "numPos", {0, -60}, 34, "+100", theme.cyan, UIPivot::Center, 25);
  TweenPosition* rise = fly->gameObject()->AddComponent<TweenPosition>();
  // The tween works with its own range, -40 to 40 in 1.2 s, which replaces the label's starting
  // height of -60 once it runs.
  rise->from = {0, -40, 0};
  rise->to = {0, 40, 0};
  rise->duration = 1.2f;
  // The end of the rise hides the whole pack, button included, and not just the number.
  rise->onFinished.push_back([root] { root->SetActive(false); });
  fly->gameObject()->SetActive(false);
  pack->numPos = fly->gameObject();
  return root;
}

Entries BuildMainMenuEntries(GameObject* ui, GameObject* top, MainUI* mainUI, StartGameButtons* start) {
  Entries out;
  // The panels come first because each entry's click handler captures the one it opens.
  GameObject* signIn = BuildDayReward(ui, 38);
  GameObject* lottery = BuildLottery(ui, 38);
  GameObject* shop = BuildCoinShop(ui, 38);
  out.panels = {signIn, shop};
  out.lottery = lottery;

  UIButton* signInBtn = Entry(top, "DayRewardBtn", 490, "check", theme.green, "DAILY", signIn);
  signInBtn->gameObject()->AddComponent<SetRedDot>()->redDot3 = Dot(signInBtn->gameObject(), "redDot3");
  UIButton* lotteryBtn = Entry(top, "LotteryMeBtn", 405, "star", theme.gold, "SPIN", lottery);
  // Has to follow the creation of the button: it puts the report in front of the click handlers
  // already there, so the event goes out before the lottery opens.
  ReportOnClick(lotteryBtn->gameObject(), MyEventBtn::BtnName::turntable);
  EntryDot* spins = lotteryBtn->gameObject()->AddComponent<EntryDot>();
  spins->kind = EntryDot::Kind::Spins;
  spins->dot = Dot(lotteryBtn->gameObject());
  UIButton* shopBtn = Entry(top, "GetCoinBtn", 320, "diamond", theme.cyan, "FREE", shop);
  shopBtn->gameObject()->AddComponent<EntryDot>()->dot = Dot(shopBtn->gameObject());
  // Both mainUI and start may be null. Without mainUI the entry is just not linked; without start
  // no gift pack is built.
  if (mainUI) mainUI->lottery = lotteryBtn->gameObject();
  // The spins' clock runs from the menu on (and a prize a quit left unpaid is paid).
  ChoujiangData::Instance();
  if (start) start->firstLiBao = BuildGiftPack(top);
  return out;
}

}  // namespace DailyPanels
