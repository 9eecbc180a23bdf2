/*
 * Lays out the offer and wires it to a BuyDoubleHP, which holds the controller and gets every
 * press: CoinHp for diamonds, ADHP for a video, StartPlain for neither. The component also
 * receives the labels and objects that change, namely the balance, the amount, the task hints and
 * the notice. The rest is fixed decoration.
 */
#include "scenes/parts/DoubleHPPanel.h"

#include <string>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "play/RhythmGameController.h"
#include "screens/BuyDoubleHP.h"

using namespace UIKit;

BuyDoubleHP* BuildDoubleHPPanel(GameObject* mainUI, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = Node(mainUI, "BuyDoubleHP");
  BuyDoubleHP* hp = root->AddComponent<BuyDoubleHP>();
  hp->rhy = controller;
  PanelBack(root, {650, 1000});
  PanelFrame(root, {650, 1000}, theme.healthFrame);
  UILabel* song = Text(root, "musicName", {0, 390}, 38, "", theme.text, UIPivot::Center, 12);
  // The name is read once, while building, so the song must be chosen before this runs; a later
  // choice does not reach the label.
  song->SetText(CSV::GetInstance()->GetName(LevelData::GetNowMusicID()));
  Text(root, "Title", {0, 320}, 58, "DOUBLE HEALTH", theme.pink, UIPivot::Center, 12);
  GameObject* balance = Node(root, "coin", {190, 445});
  Sprite(balance, "icon", {0, 0}, {36, 36}, "diamond", theme.cyan, 10);
  hp->nowCoinLabel = Text(balance, "coin_num", {26, 0}, 30, "0", theme.text, UIPivot::Left, 12);
  Sprite(root, "Glow", {0, 150}, {300, 300}, "circle", {1.0f, 0.3f, 0.45f, 0.18f}, 3);
  Sprite(root, "heart", {-50, 160}, {200, 200}, "heart", {0.95f, 0.25f, 0.4f, 1}, 5);
  Sprite(root, "heart2", {60, 130}, {150, 150}, "heart", {1.0f, 0.5f, 0.6f, 1}, 6);
  // The amount here, the perk line below (6 + 6 = 12) and the price on the coin button are plain
  // texts, not read from any rule, so a change of the rule has to be repeated in them.
  hp->addHPNum = Text(root, "addHPNum", {150, 230}, 64, "+6", theme.text, UIPivot::Center, 12);
  Text(root, "perk", {0, 0}, 30, "Start with 12 health instead of 6", theme.text, UIPivot::Center, 12);
  GameObject* task = Node(root, "task", {0, -130});
  Sprite(task, "Back", {0, 0}, {560, 110}, "rounded", theme.taskBox, 3);
  Text(task, "t_level", {0, 30}, 24, "SONG TASK", theme.gold, UIPivot::Center, 12);
  const char* const hints[3] = {"Steady beats: aim for grade SS", "Faster now: watch both lanes",
                                "Long runs ahead: extra health keeps you going"};
  // The hints are three separate fields, so their addresses are gathered to let one loop fill
  // them: hints[0] becomes "s1" and lands in hp->s1. All three share one spot, so only one can be
  // readable at a time.
  GameObject** slots[3] = {&hp->s1, &hp->s2, &hp->s3};
  for (int i = 0; i < 3; ++i)
    *slots[i] =
        Text(task, "s" + std::to_string(i + 1), {0, -18}, 24, hints[i], theme.text, UIPivot::Center, 12)->gameObject();

  UIButton* coin = Button(root, "CoinHp", {-155, -290}, {270, 104}, "", theme.buttonCoin, [hp] { hp->CoinHp(); });
  Sprite(coin->gameObject(), "diamond", {-50, 0}, {44, 44}, "diamond", theme.text, 23);
  Text(coin->gameObject(), "price", {-20, 0}, 40, "50", theme.text, UIPivot::Left, 23);
  UIButton* ad = Button(root, "ADHP", {155, -290}, {270, 104}, "", theme.buttonVideo, [hp] { hp->ADHP(); });
  Sprite(ad->gameObject(), "video", {-60, 0}, {44, 44}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(ad->gameObject(), "Caption", {20, 0}, 38, "FREE", theme.text, UIPivot::Center, 23);
  UILabel* poor = Text(root, "noEnoughCoin", {0, -212}, 30, "Not enough diamonds", theme.red, UIPivot::Center, 14);
  // The notice slides in from the left at a constant height: -212 falls in the gap between the
  // task box, which ends at -130 - 55 = -185, and the buttons, which begin at -290 + 52 = -238.
  Slide(poor->gameObject(), {-560, -212}, {0, -212}, 0.3f);
  hp->noEnoughCoin = poor->gameObject();
  Button(
      root, "startBtn", {0, -410}, {330, 96}, "START", theme.buttonGo, [hp] { hp->StartPlain(); }, 40);
  return hp;
}
