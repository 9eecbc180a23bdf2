/*
 * Builds four tabs in two places, with the marks and hints around them, and stores each piece in a
 * field of Difficult. The tabs' presses go straight to that component. Pieces that share a place
 * are alternatives, so whoever switches one on has to switch its rivals off.
 */
#include "scenes/parts/DifficultyTabs.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "scenes/parts/MenuLayout.h"
#include "screens/Difficult.h"

using namespace UIKit;
using MenuLayout::kDifficultyY;

GameObject* BuildDifficultyTabs(GameObject* ui) {
  const UITheme& theme = UITheme::Current();
  GameObject* diffGo = Node(ui, "Difficult", {0, kDifficultyY});
  Difficult* diff = diffGo->AddComponent<Difficult>();
  // Makes a group holding the tab and, over it, an outline 4 units larger on each side. What it
  // returns is the outline, not the tab: switching easyBtn and its like off hides the frame alone,
  // and the tab itself stays.
  auto tab = [&](const std::string& group, const std::string& button, float x, const std::string& caption, Color c,
                 std::function<void()> onClick) {
    GameObject* g = Node(diffGo, group, {x, 0});
    UIButton* b = Button(g, group + "Tab", {0, 0}, {230, 80}, caption, theme.tab, std::move(onClick), 34);
    b->gameObject()->GetComponent<UISprite>()->depth = 18;
    UISprite* sel = Sprite(g, button, {0, 0}, {238, 88}, "rounded_outline", c, 21);
    return sel->gameObject();
  };
  // Two groups lie on the left and two on the right, and both of a side call the same method: HARD
  // on the left calls Set_A_Btn, HARD on the right Set_B_Btn. The handler therefore has to know
  // which pair is showing.
  diff->easyBtn = tab("easy", "easyBtn", -125, "EASY", theme.green, [diff] { diff->Set_A_Btn(); });
  diff->hardBtn2 = tab("hard2", "hardBtn2", -125, "HARD", theme.orange, [diff] { diff->Set_A_Btn(); });
  diff->hardBtn = tab("hard", "hardBtn", 125, "HARD", theme.orange, [diff] { diff->Set_B_Btn(); });
  diff->expBtn = tab("exp", "expBtn", 125, "EXPERT", theme.red, [diff] { diff->Set_B_Btn(); });
  diff->Locker1 = Sprite(diffGo, "Locker1", {215, 28}, {36, 36}, "lock", theme.text, 24)->gameObject();
  diff->Locker2 = Sprite(diffGo, "Locker2", {215, 28}, {36, 36}, "lock", theme.text, 24)->gameObject();
  const Color tierColours[3] = {theme.green, theme.orange, theme.red};
  for (int i = 0; i < 3; ++i) {
    const float x = i == 0 ? -125.0f : (i == 1 ? 0.0f : 125.0f);
    // The three strips cover one another exactly, 480 wide under both tabs, and nothing here picks
    // one of them.
    diff->Color[size_t(i)] =
        Sprite(diffGo, "Color" + std::to_string(i + 1), {0, -52}, {480, 8}, "rounded", tierColours[i], 17)
            ->gameObject();
    diff->unlockTip[size_t(i)] =
        Text(diffGo, "unlockTip" + std::to_string(i + 1), {x, 48}, 20, "NEW", theme.gold, UIPivot::Center, 25)
            ->gameObject();
  }
  // The markers of unlockTip2 sit over whichever tab shows that tier.
  diff->unlockTip[0]->transform().localPosition = {-40, 48, 0};
  diff->unlockTip[1]->transform().localPosition = {40, 48, 0};
  diff->unlockTip[2]->transform().localPosition = {210, 48, 0};
  diff->tips1 = Text(diffGo, "tips1", {0, -75}, 26, "Pass EASY first to open HARD", theme.gold)->gameObject();
  diff->tips2 = Text(diffGo, "tips2", {0, -75}, 26, "Reach grade S on HARD to open EXPERT", theme.gold)->gameObject();
  // Both tips and all the first steps' hints are written at the same height, so they start
  // switched off; two at once would print over each other.
  diff->tips1->SetActive(false);
  diff->tips2->SetActive(false);
  GameObject* teachGroup = Node(diffGo, "teach");
  // The group itself stays on while its four lines are off, so a hint shows as soon as its own
  // object is switched on.
  diff->teachGroup = teachGroup;
  diff->teach[0] = Text(teachGroup, "teach0", {0, -75}, 24, "Start with EASY", theme.cyan)->gameObject();
  diff->teach[1] = Text(teachGroup, "teach1", {0, -75}, 24, "HARD is open: give it a try", theme.cyan)->gameObject();
  diff->teach[2] = Text(teachGroup, "teach2", {0, -75}, 24, "Press PLAY to start", theme.cyan)->gameObject();
  diff->teach[3] =
      Text(teachGroup, "teach3", {0, -75}, 24, "Grades earn stars; stars open songs", theme.cyan)->gameObject();
  for (GameObject* t : diff->teach) t->SetActive(false);
  return diffGo;
}
