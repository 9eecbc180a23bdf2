#include "scenes/parts/ResultChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "play/GameCenter.h"
#include "play/PlayRunHooks.h"
#include "scenes/DailyPanels.h"
#include "scenes/PuzzlePanels.h"
#include "scenes/parts/MedalPanel.h"
#include "scenes/parts/ResultPanel.h"
#include "screens/GoldBoxUI.h"

using namespace UIKit;

namespace {

// Somebody to press the result screen's offers, as for the pre-play offer: a player, or a UI
// script without the bot.
bool ResultWaits() {
  PlayRunHooks* session = World::Current().GetService<PlayRunHooks>();
  return !session || session->offersWait;
}

}  // namespace

GameObject* BuildResultChain(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  GameObject* chain = PanelRoot(ui, "TopUI", 7);
  // Dark enough that the play's read-outs under the result's top bar do not show through.
  Sprite(chain, "Dim", {0, 0}, {2400, 2400}, "white", UITheme::Current().resultShade, 0);
  GameObject* result = BuildResultPanel(chain, controller);
  result->SetActive(false);
  GameObject* puzzle = PuzzlePanels::BuildPuzzleUI(chain, result);
  GameObject* goldBox = DailyPanels::BuildGoldBox(chain, puzzle, ResultWaits())->gameObject();
  GameObject* medal = BuildMedalPanel(chain, controller, goldBox);
  for (GameObject* g : {puzzle, goldBox, medal}) g->SetActive(false);
  chain->SetActive(false);
  center->TopUI = chain;
  center->medalUI = medal;
  return chain;
}
