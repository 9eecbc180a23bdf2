// The sign-in panel "DayReward": seven day cells (days 1-6 in two rows, day 7 wide below),
// the frame on the day to claim, the claim buttons and the tips.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "scenes/DailyPanels.h"
#include "screens/DayReward.h"

using namespace UIKit;

namespace {
const UITheme& theme = UITheme::Current();
}  // namespace

namespace {

// Day 7 stands out a little from the other cells.
const Color kCellDay7{0.22f, 0.13f, 0.38f, 1};

// Builds one day's cell and appends its number label to panel->labels. The list follows the order
// of the calls, so the days have to be built from 1 to 7 for labels[day - 1] to belong to the day.
GameObject* Cell(GameObject* parent, DayReward* panel, int day, Vector2 pos, Vector2 size) {
  UISprite* back =
      Sprite(parent, "day" + std::to_string(day), pos, size, "rounded", day == 7 ? kCellDay7 : theme.panelRow, 3);
  GameObject* cell = back->gameObject();
  // Days 2 and 4 give minutes, shown with a bolt and a unit line. Icons and units are fixed here
  // and only the number is left empty, so a changed reward kind needs a change here too.
  const bool minutes = day == 2 || day == 4;
  // Keeps the caption 28 below the upper edge: at 69 in a small cell 194 high, at 47 in day 7's,
  // 150 high.
  const float top = size.y / 2 - 28;
  Text(cell, "Day", {0, top}, 26, "DAY " + std::to_string(day), theme.dim, UIPivot::Center, 12);
  if (day == 7) {
    Sprite(cell, "icon", {-170, -10}, {56, 56}, "diamond", theme.cyan, 6);
    // Day 7 shows two rewards but adds one label, for the diamonds; its "60 min" is fixed text.
    // The list thus keeps one entry per day.
    panel->labels.push_back(Text(cell, "num", {-130, -10}, 44, "", theme.text, UIPivot::Left, 12));
    Sprite(cell, "icon2", {40, -10}, {52, 52}, "bolt", theme.gold, 6);
    Text(cell, "min", {75, -10}, 34, "60 min", theme.gold, UIPivot::Left, 12);
  } else {
    Sprite(cell, "icon", {0, 8}, {60, 60}, minutes ? "bolt" : "diamond", minutes ? theme.gold : theme.cyan, 6);
    panel->labels.push_back(Text(cell, "num", {0, -50}, 34, "", theme.text, UIPivot::Center, 12));
    if (minutes) Text(cell, "unit", {0, -78}, 20, "min infinite", theme.dim, UIPivot::Center, 12);
  }
  // Claimed: a dark veil and a check; missed (a past day of the cycle, unclaimed): a cross.
  GameObject* got = Node(cell, "Geted");
  // Depth 13 puts the veil over the cell's own content, which ends at 12; the marks at 14 and 15
  // stay bright above it.
  Sprite(got, "veil", {0, 0}, size, "rounded", {0.02f, 0.01f, 0.06f, 0.62f}, 13);
  Sprite(got, "check", {0, 0}, {76, 76}, "check", theme.green, 14);
  got->SetActive(false);
  GameObject* missed = Node(cell, "Missed");
  Sprite(missed, "veil", {0, 0}, size, "rounded", {0.02f, 0.01f, 0.06f, 0.45f}, 13);
  Sprite(missed, "cross", {0, 6}, {56, 56}, "cross", theme.red, 14);
  Text(missed, "Text", {0, size.y / 2 - 52}, 20, "MISSED", theme.red, UIPivot::Center, 15);
  // Neither mark is stored in a field of the panel, so code that switches one has to find it by
  // name: keep "Geted" and "Missed" as they are.
  missed->SetActive(false);
  return cell;
}

}  // namespace

namespace DailyPanels {

GameObject* BuildDayReward(GameObject* ui, int depth) {
  GameObject* root = Node(ui, "DayReward");
  root->AddComponent<UIPanel>()->depth = depth;
  Blocker(root, "Dim", 0.7f, 0);
  Sprite(root, "Back", {0, 0}, {660, 960}, "rounded", theme.panel, 1);
  Text(root, "Title", {0, 420}, 50, "Daily Sign-in", theme.gold, UIPivot::Center, 12);
  Text(root, "Caption", {0, 365}, 24, "A reward every day, seven days a round", theme.dim, UIPivot::Center, 12);
  DayReward* panel = root->AddComponent<DayReward>();
  panel->redDot = Sprite(root, "redDot", {215, 440}, {24, 24}, "circle", theme.red, 13)->gameObject();
  GameObject* days = Node(root, "days");
  for (int d = 1; d <= 6; ++d) {
    // Three cells to a row: day 5 gives col 1 and row 1, so it sits at x = -200 + 200 = 0 and y =
    // 215 - 210 = 5.
    const int col = (d - 1) % 3, row = (d - 1) / 3;
    panel->dayReward.push_back(Cell(days, panel, d, {-200.0f + 200 * col, 215.0f - 210 * row}, {184, 194}));
  }
  // Added after the loop, so that dayReward[6] is day 7.
  panel->dayReward.push_back(Cell(days, panel, 7, {0, -190}, {584, 150}));
  // Sized for the small cells: 200 by 210 leaves a margin of 8 on each side of 184 by 194.
  panel->nowDayShow = Sprite(days, "nowDayShow", {0, 0}, {200, 210}, "rounded_outline", theme.gold, 8);

  GameObject* buttons = Node(root, "buttons", {0, -335});
  UIButton* plain = Button(
      buttons, "GetButton1", {-145, 0}, {250, 96}, "CLAIM", theme.buttonGo, [panel] { panel->RewardBtn(); }, 36);
  UIButton* twice = Button(
      buttons, "GetButton2", {145, 0}, {250, 96}, "  x2", theme.buttonVideo, [panel] { panel->RewardBtn2(); }, 36);
  // Lies in the middle, across the other two buttons, so it must not show together with them. It
  // calls the same RewardBtn as CLAIM, which leaves telling the two cases apart to the panel.
  UIButton* catchUp = Button(
      buttons, "BQButton", {0, 0}, {330, 96}, "  CATCH UP", theme.buttonCoin, [panel] { panel->RewardBtn(); }, 34);
  panel->GetButton1 = plain->gameObject();
  panel->GetButton2 = twice->gameObject();
  panel->BQButton = catchUp->gameObject();
  panel->videoPic1 = Sprite(panel->GetButton2, "videoPic", {-50, 0}, {34, 34}, "play", theme.text, 23)->gameObject();
  panel->videoPic2 = Sprite(panel->BQButton, "videoPic", {-118, 0}, {34, 34}, "play", theme.text, 23)->gameObject();
  for (GameObject* v : {panel->videoPic1, panel->videoPic2}) v->tag = "video";
  panel->Tips = Text(buttons, "Tips", {0, 0}, 32, "All claimed. Come back tomorrow!", theme.dim)->gameObject();
  panel->noTimeTip = Node(buttons, "noTimeTip");
  Text(panel->noTimeTip, "Text", {0, 14}, 30, "Waiting for the server time...", theme.text);
  Text(panel->noTimeTip, "Text2", {0, -24}, 22, "The days are counted by the game's server.", theme.dim);
  // The messages and the catch-up button share the claim buttons' area, so they start hidden and
  // the claim pair is what shows at first.
  for (GameObject* g : {panel->Tips, panel->noTimeTip, panel->BQButton}) g->SetActive(false);

  GameObject* tip = Node(root, "TipShow", {0, 40});
  Sprite(tip, "Back", {0, 0}, {360, 90}, "rounded", {0.12f, 0.4f, 0.28f, 0.95f}, 30);
  Text(tip, "Text", {0, 0}, 36, "Received!", theme.text, UIPivot::Center, 31);
  // The tween moves the tip's own node, so its range, 0 to 90, replaces the starting height of 40.
  // Depths 30 and 31 keep the tip above the cells and buttons.
  TweenPosition* rise = tip->AddComponent<TweenPosition>();
  rise->from = {0, 0, 0};
  rise->to = {0, 90, 0};
  rise->duration = 0.9f;
  // The tip hides itself when the rise ends, so it has to be switched on again for each claim.
  rise->onFinished.push_back([tip] { tip->SetActive(false); });
  tip->SetActive(false);
  panel->TipShow = tip;

  Button(
      root, "closeBtn", {0, -430}, {240, 76}, "Close", theme.buttonPrimary, [root] { root->SetActive(false); }, 32);
  root->SetActive(false);
  return root;
}

}  // namespace DailyPanels
