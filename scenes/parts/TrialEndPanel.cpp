/*
 * Builds the panel shown after a trial play and gives the game centre the widgets it fills in: the
 * progress bar, its percentage and the diamonds earned. The remaining parts are left as named
 * objects, with alternatives built side by side.
 */
#include "scenes/parts/TrialEndPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "play/GameCenter.h"

using namespace UIKit;

GameObject* BuildTrialEndPanel(GameObject* ui, GameCenter* center) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(ui, "tryEndUI", 9);
  // The play is over: the lanes and read-outs step back behind the panel.
  Shade(root, "Dim", 0.6f, -1);
  Sprite(root, "Back", {0, 0}, {620, 520}, "rounded", theme.panel, 0);
  Text(root, "Title", {0, 190}, 48, "Trial over", theme.gold);
  GameObject* ad = Node(root, "AD");
  center->endPerSlider = Bar(ad, "progress", {0, 60}, {480, 30}, theme.pink, false);
  center->perNum = Text(ad, "perNum", {0, 10}, 34, "0%", theme.text);
  Text(ad, "caption", {0, 110}, 26, "Trial progress towards unlocking", theme.dim);
  // "unlock" and "lock" occupy the same place and both start on, so one has to be switched off
  // before the panel is shown.
  Text(ad, "unlock", {0, -70}, 40, "Song unlocked!", theme.green);
  Text(ad, "lock", {0, -70}, 30, "Keep trying to unlock it", theme.dim);
  GameObject* star = Node(root, "star");
  Text(star, "Text", {0, 30}, 32, "Collect stars to unlock this song", theme.text);
  UILabel* coins = Text(root, "tryCoin", {0, -160}, 40, "+0", theme.cyan);
  // Moves the text up 40 units in 0.6 seconds, from 20 below its built height of -160 to 20 above
  // it.
  Rise(coins->gameObject(), {0, -180}, {0, -140}, 0.6f);
  center->tryCoinLable = coins;
  return root;
}
