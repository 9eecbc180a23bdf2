/*
 * Lays out the menu's read-outs under one node and returns that node with the preview's audio
 * source. The settings and gift buttons join the same node through separate calls, as each needs a
 * pointer to the panel it opens.
 */
#include "scenes/parts/MenuTopBar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "scenes/parts/EnergyLabels.h"

using namespace UIKit;

MenuTopBar BuildMenuTopBar(GameObject* ui) {
  const UITheme& theme = UITheme::Current();
  GameObject* top = Node(ui, "Top");
  AudioSource* preview = top->AddComponent<AudioSource>();
  preview->SetLoop(true);
  GameObject* starGroup = Node(top, "star", {-300, 590});
  Sprite(starGroup, "icon", {0, 0}, {48, 48}, "star", theme.gold, 5);
  Text(starGroup, "star_num", {34, 0}, 34, "0", theme.text, UIPivot::Left);
  Text(starGroup, "star_num_all", {34, -34}, 22, "/ 0", theme.dim, UIPivot::Left);
  GameObject* coinGroup = Node(top, "coin", {80, 590});
  Sprite(coinGroup, "icon", {0, 0}, {44, 44}, "diamond", theme.cyan, 5);
  Text(coinGroup, "coin_num", {32, 0}, 34, "0", theme.text, UIPivot::Left);
  BuildEnergyLabels(top, -130, 590);
  return {top, preview};
}

// The click handler keeps the raw `settings` pointer, so the panel must live as long as the
// button.
void BuildSettingsButton(GameObject* top, GameObject* settings) {
  Button(
      top, "setBtn", {300, 590}, {86, 70}, "\xE2\x9A\x99", UITheme::Current().buttonSecondary,
      [settings] { settings->SetActive(true); }, 40);
}

void BuildGiftButton(GameObject* top, GameObject* gifts) {
  // Same column as the settings button, 85 lower (590 - 505); half of each height is 35 + 30,
  // which leaves a gap of 20.
  Button(
      top, "giftBtn", {300, 505}, {86, 60}, "GIFT", UITheme::Current().buttonSecondary,
      [gifts] { gifts->SetActive(true); }, 24);
}
