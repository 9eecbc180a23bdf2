/*
 * Builds both boost panels under one root and switches on exactly one of them, chosen from the
 * play count, the mode and the gold sword gift. The choice is kept in the returned PrePlayOffer,
 * whose StartPlain uses it to start through the matching panel. A start listener on the flow takes
 * the whole root down.
 */
#include "scenes/parts/PrePlayOffer.h"

#include "data/LevelData.h"
#include "data/OwnedProducts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "play/GameCenter.h"
#include "scenes/parts/DoubleHPPanel.h"
#include "scenes/parts/GoldSwordPanel.h"
#include "screens/BuyDoubleHP.h"
#include "screens/UseSword.h"

using namespace UIKit;

// Also false when a parent of the root is off, or before a root is set.
bool PrePlayOffer::isUp() const { return root && root->activeInHierarchy(); }

void PrePlayOffer::StartPlain() const {
  if (carriesDoubleHP && doubleHP)
    doubleHP->StartPlain();
  else if (sword)
    sword->StartPlain();
}

PrePlayOffer BuildPrePlay(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* mainUI = PanelRoot(ui, "MainUI", 10);
  Blocker(mainUI, "Dim", 0.55f, 0);
  GameObject* levelBadge = Node(mainUI, "Level_UI", {-220, 445});
  Text(levelBadge, "Text", {0, 0}, 28, "LEVEL", theme.cyan, UIPivot::Center, 12);
  GameObject* wjBadge = Node(mainUI, "WJ", {-220, 445});
  Text(wjBadge, "Text", {0, 0}, 28, "ENDLESS", theme.pink, UIPivot::Center, 12);
  // Both badges share one place, so they must not be on together.
  wjBadge->SetActive(false);

  UseSword* sword = BuildGoldSwordPanel(mainUI, controller);
  GameObject* root = sword->gameObject();
  // The offer goes once the play starts, whichever way it did.
  center->AddStartListener([mainUI] { mainUI->SetActive(false); });

  PrePlayOffer offer;
  offer.root = mainUI;
  offer.sword = sword;
  offer.doubleHP = BuildDoubleHPPanel(mainUI, controller);
  const int plays = LevelData::GetPlayTime(LevelData::GetNowMusicID(), LevelData::GetNowLevelDiff());
  // Plays 2, 4, 6 give the double health and 1, 3, 5 the sword; `plays >= 2` keeps 0, which is
  // even too, with the sword.
  offer.carriesDoubleHP = LevelData::IsWJ() != 1 && !OwnedProducts::goldSwordGift() && plays >= 2 && plays % 2 == 0;
  root->SetActive(!offer.carriesDoubleHP);
  offer.doubleHP->gameObject()->SetActive(offer.carriesDoubleHP);
  return offer;
}
