/*
 * Builds the dimmed panel with one plate for each tier and a line for the tip, and gives them to
 * Loading together with the tips to draw from. The plates lie on the same spot and are all left
 * on, so the tier to show still has to be picked.
 */
#include "scenes/parts/LoadingPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "screens/Loading.h"

using namespace UIKit;

Loading* BuildLoadingPanel(GameObject* ui) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(ui, "loadingUI", 40);
  Blocker(root, "Dim", 0.85f, 0);
  Text(root, "Title", {0, 250}, 56, "Get ready", theme.gold, UIPivot::Center, 12);
  Loading* loading = root->AddComponent<Loading>();
  const std::pair<const char*, Color> tiers[3] = {{"EASY", theme.green}, {"HARD", theme.orange}, {"EXPERT", theme.red}};
  GameObject* pics[3];
  for (int i = 0; i < 3; ++i) {
    UISprite* s = Sprite(root, "diffPic" + std::to_string(i + 1), {0, 120}, {300, 90}, "rounded", tiers[i].second, 5);
    // The caption is a child of its plate, so switching the plate off takes the word with it.
    Text(s->gameObject(), "Label", {0, 0}, 44, tiers[i].first, theme.text, UIPivot::Center, 12);
    pics[i] = s->gameObject();
  }
  loading->diffPic1 = pics[0];
  loading->diffPic2 = pics[1];
  loading->diffPic3 = pics[2];
  UILabel* tip = Text(root, "tip", {0, -60}, 32, "", theme.text, UIPivot::Center, 12);
  // Tips differ in length, so the label keeps a width of 560 and grows in height as a longer one
  // wraps.
  tip->overflowMethod = UILabelOverflow::ResizeHeight;
  tip->width = 560;
  tip->alignment = UILabelAlignment::Center;
  loading->tipText = tip;
  loading->tipString = {
      "Tap the left or right half of the screen as a block reaches the line.",
      "Hold a long block until its tail has passed.",
      "Pass a song's lower tier to open its upper tier.",
      "Stars open new songs five at a time.",
      "Set the audio delay in the settings if blocks feel early or late.",
  };
  return loading;
}
