/*
 * Lays out the offer and wires it to a UseSword, which holds the controller and gets the presses:
 * CoinSword, ADSword or StartPlain. The song's name is left empty and handed over as a label, as
 * are the balance and the owner's line. Titles, hints and closing lines that share a spot are
 * alternatives, and the choice between them is not made while building.
 */
#include "scenes/parts/GoldSwordPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "play/RhythmGameController.h"
#include "screens/UseSword.h"

using namespace UIKit;

namespace {

// A sword of sprites, point up, leaning right: blade, guard, grip and pommel.
void DrawSword(GameObject* parent, const std::string& name, Vector2 pos, Color blade, Color hilt, int depth) {
  // The parts are laid out upright and the lean is set on their parent, so they can be moved
  // without trigonometry. Neighbours overlap to leave no gaps: the blade spans -70 to 170 and the
  // guard -88 to -64. Guard and pommel are one depth above blade and grip, which hides the joints.
  GameObject* sword = Node(parent, name, pos);
  sword->transform().localEulerAngles = {0, 0, -35};
  Sprite(sword, "blade", {0, 50}, {34, 240}, "rounded", blade, depth + 1);
  Sprite(sword, "edge", {-6, 50}, {8, 220}, "rounded", {1, 1, 1, 0.7f}, depth + 2);
  Sprite(sword, "guard", {0, -76}, {130, 24}, "rounded", hilt, depth + 2);
  Sprite(sword, "grip", {0, -118}, {24, 70}, "rounded", {0.35f, 0.2f, 0.12f, 1}, depth + 1);
  Sprite(sword, "pommel", {0, -158}, {36, 36}, "circle", hilt, depth + 2);
}

}  // namespace

UseSword* BuildGoldSwordPanel(GameObject* mainUI, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = Node(mainUI, "UseSword");
  UseSword* sword = root->AddComponent<UseSword>();
  sword->rhy = controller;
  PanelBack(root, {650, 1000});
  PanelFrame(root, {650, 1000}, theme.goldFrame);
  sword->musicName = Text(root, "musicName", {0, 390}, 38, "", theme.text, UIPivot::Center, 12);
  Text(root, "Title", {0, 320}, 58, "GOLD SWORD", theme.gold, UIPivot::Center, 12);
  GameObject* balance = Node(root, "coin", {190, 445});
  Sprite(balance, "icon", {0, 0}, {36, 36}, "diamond", theme.cyan, 10);
  sword->nowCoinLabel = Text(balance, "coin_num", {26, 0}, 30, "0", theme.text, UIPivot::Left, 12);
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.25 radians are close to a fifth of a turn, so five stars go round the sword once,
    // on an ellipse 150 by 100 about (0, 150): the first at (150, 150), the last, at 5 radians,
    // near (43, 54).
    const float a = float(i) * 1.25f;
    Sprite(root, "sparkle" + std::to_string(i), {std::cos(a) * 150, 150 + std::sin(a) * 100}, {26, 26}, "star",
           {1, 0.9f, 0.5f, 0.8f}, 4);
  }
  DrawSword(root, "sword", {0, 160}, {1, 0.82f, 0.3f, 1}, {0.85f, 0.55f, 0.15f, 1}, 5);
  const char* const perks[3] = {"Wider PERFECT window", "Double health: 12", "New block colours"};
  for (int i = 0; i < 3; ++i) {
    // The rows go down by 48, to 20, -28 and -76, which keeps the last one clear of the task box,
    // whose top is at -175 + 55 = -120.
    const float y = 20 - float(i) * 48;
    Sprite(root, "check" + std::to_string(i), {-190, y}, {32, 32}, "check", theme.green, 10);
    Text(root, "perk" + std::to_string(i), {-160, y}, 30, perks[i], theme.text, UIPivot::Left, 12);
  }
  GameObject* task = Node(root, "task", {0, -175});
  Sprite(task, "Back", {0, 0}, {560, 110}, "rounded", theme.taskBox, 3);
  Text(task, "t_level", {0, 30}, 24, "SONG TASK", theme.gold, UIPivot::Center, 12);
  Text(task, "t_WJ", {0, 30}, 24, "ENDLESS TASK", theme.pink, UIPivot::Center, 12);
  // The endless hint hangs under its title, so one switch shows or hides both. Its offset of -48
  // from the title's 30 gives -18, the same line as the song hints.
  if (GameObject* t = task->FindChild("t_WJ"))
    Text(t, "hint", {0, -48}, 24, "The song loops and speeds up: survive!", theme.text, UIPivot::Center, 12);
  // Hint labels sit under "task"; t_WJ carries its own.
  const char* const hints[9] = {
      "A gentle song: aim for a full combo",         "Steady beats: aim for grade SS",
      "Faster now: HARD and EXPERT both give stars", "Watch the long notes: hold until they end",
      "Quick doubles ahead: keep both hands ready",  "Dense patterns: a wider PERFECT helps",
      "A tough song: double health gives you room",  "Very hard: every PERFECT counts for SSS",
      "The hardest songs: survive first, then SSS"};
  // Names start at "s2" while the vector starts at 0, so s[0] is "s2" and s[8] is "s10". The order
  // of the hints is the order of the vector and must be kept.
  for (int i = 0; i < 9; ++i)
    sword->s.push_back(
        Text(task, "s" + std::to_string(i + 2), {0, -18}, 24, hints[i], theme.text, UIPivot::Center, 12)->gameObject());

  UIButton* coin =
      Button(root, "CoinSword", {-155, -310}, {270, 104}, "", theme.buttonCoin, [sword] { sword->CoinSword(); });
  Sprite(coin->gameObject(), "diamond", {-50, 0}, {44, 44}, "diamond", theme.text, 23);
  // The price is only a text; the charge itself is made behind CoinSword, so the two have to be
  // changed together.
  Text(coin->gameObject(), "price", {-20, 0}, 40, "66", theme.text, UIPivot::Left, 23);
  UIButton* ad = Button(root, "ADSword", {155, -310}, {270, 104}, "", theme.buttonVideo, [sword] { sword->ADSword(); });
  Sprite(ad->gameObject(), "video", {-60, 0}, {44, 44}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(ad->gameObject(), "Caption", {20, 0}, 38, "FREE", theme.text, UIPivot::Center, 23);
  UILabel* poor = Text(root, "noEnoughCoin", {0, -232}, 30, "Not enough diamonds", theme.red, UIPivot::Center, 14);
  // Both ends carry the label's own height, -232; a different one at either end would make the
  // notice slide aslant.
  Slide(poor->gameObject(), {-560, -232}, {0, -232}, 0.3f);
  sword->noEnoughCoin = poor->gameObject();
  Button(
      root, "startBtn", {0, -420}, {330, 96}, "START", theme.buttonGo, [sword] { sword->StartPlain(); }, 40);
  // This line and the owner's line below lie on the same spot, so only one of them may show at a
  // time.
  sword->gift = Text(root, "gift", {0, -478}, 22, "Own it for good: coming to the shop", theme.dim, UIPivot::Center, 12)
                    ->gameObject();
  sword->ymdLabel = Text(root, "ymdLabel", {0, -478}, 24, "Yours for good: the gold sword on every play", theme.gold,
                         UIPivot::Center, 12);
  return sword;
}
