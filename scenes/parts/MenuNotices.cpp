/*
 * Builds three independent notices under the given UI node; the locked-song tip is the one handed
 * back, because it starts switched off and something else has to switch it on.
 */
#include "scenes/parts/MenuNotices.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

using namespace UIKit;

GameObject* BuildLockedSongTip(GameObject* ui) {
  GameObject* buyMusic = Node(ui, "buyMusic", {0, -50});
  Sprite(buyMusic, "Back", {0, 0}, {520, 90}, "rounded", UITheme::Current().noticeBack, 40);
  Text(buyMusic, "Text", {0, 0}, 28, "Locked: play a trial or buy it", UITheme::Current().text, UIPivot::Center, 41);
  Fade(buyMusic, 1, 0, 0.5f, 1.5f);
  buyMusic->SetActive(false);
  return buyMusic;
}

void BuildOpeningFade(GameObject* ui) {
  UISprite* black = Cover(ui, "blackBG", {0, 0, 0, 0}, 50);
  // The cover's own colour is fully transparent, so the darkness comes from this fade, which runs
  // from 0.35 down to 0.
  Fade(black->gameObject(), 0.35f, 0, 0.35f);
}

void BuildSwipeHint(GameObject* ui) {
  // Under the top bar, where nothing else is.
  Text(ui, "hint", {0, 527}, 22, "\xE2\x97\x80  swipe or use the arrow keys  \xE2\x96\xB6", UITheme::Current().dim);
}
