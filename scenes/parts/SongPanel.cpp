/*
 * Builds the menu's read-out for the centred song around the same UIJeiSuan class that runs the
 * result panel, here with isMainUI set. The title and stars have fixed heights, while the grade
 * and best results are placed relative to the song list.
 */
#include "scenes/parts/SongPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "scenes/parts/MenuLayout.h"
#include "screens/UIJeiSuan.h"

using namespace UIKit;
using MenuLayout::kListY;

GameObject* BuildSongPanel(GameObject* ui) {
  const UITheme& theme = UITheme::Current();
  GameObject* panel = Node(ui, "JeSuan");
  UIJeiSuan* songPanel = panel->AddComponent<UIJeiSuan>();
  songPanel->isMainUI = true;
  Text(panel, "ID", {0, 494}, 30, "1.", theme.dim);
  GameObject* title = Node(panel, "tltie");
  Text(title, "songName", {0, 452}, 48, "", theme.text);
  // The slots share one point until something spreads them; their order in nowStarObj is their
  // number.
  for (int i = 0; i < 10; ++i) {
    UISprite* slot = Sprite(panel, "star" + std::to_string(i), {0, 382}, {38, 38}, "star", theme.starSlot, 4);
    Sprite(slot->gameObject(), "lit", {0, 0}, {38, 38}, "star", theme.gold, 5);
    songPanel->nowStarObj.push_back(slot->gameObject());
  }
  // Measured from the list, so the grade and the results move with it when kListY changes.
  const float statsY = kListY - 240;
  GameObject* gradeGroup = Node(panel, "grade", {-170, statsY});
  GameObject* gradeInner = Node(gradeGroup, "grade");
  Picture(gradeInner, "grade", {0, 0}, {176, 88}, 5);
  GameObject* complete = Node(panel, "complete", {170, statsY + 15});
  Text(complete, "Num", {0, 0}, 40, "0.00 %", theme.text);
  Text(complete, "Caption", {0, 36}, 22, "BEST %", theme.dim);
  Text(panel, "scoreCaption", {170, statsY - 25}, 22, "BEST SCORE", theme.dim);
  // Here "score" is the label itself, whereas on the result panel it is a group with the number
  // inside.
  Text(panel, "score", {170, statsY - 55}, 32, "0", theme.gold);
  Text(gradeGroup, "Caption", {0, 58}, 22, "GRADE", theme.dim);
  // The inner group holds the picture alone. The "GRADE" caption hangs from the outer one, so it
  // keeps still when the returned group is animated.
  return gradeInner;
}
