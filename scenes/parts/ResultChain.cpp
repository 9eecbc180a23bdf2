#include "scenes/parts/ResultChain.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "play/GameCenter.h"
#include "scenes/parts/MedalPanel.h"
#include "scenes/parts/ResultPanel.h"

using namespace UIKit;

namespace {

// A panel of the result chain that has nothing to show yet: it hands over to the next one as
// soon as it is switched on.
class HandOver : public Component {
 public:
  GameObject* next = nullptr;

 protected:
  void OnEnable() override {
    Invoke("HandOver", 0, [this] {
      gameObject()->SetActive(false);
      if (next) next->SetActive(true);
    });
  }
};

}  // namespace

GameObject* BuildResultChain(GameObject* ui, GameCenter* center, RhythmGameController* controller) {
  GameObject* chain = PanelRoot(ui, "TopUI", 7);
  // Dark enough that the play's read-outs under the result's top bar do not show through.
  Sprite(chain, "Dim", {0, 0}, {2400, 2400}, "white", UITheme::Current().resultShade, 0);
  GameObject* result = BuildResultPanel(chain, controller);
  result->SetActive(false);
  GameObject* puzzle = Node(chain, "puzzle");
  puzzle->AddComponent<HandOver>()->next = result;
  GameObject* goldBox = Node(chain, "goldBox");
  goldBox->AddComponent<HandOver>()->next = puzzle;
  GameObject* medal = BuildMedalPanel(chain, controller, goldBox);
  for (GameObject* g : {puzzle, goldBox, medal}) g->SetActive(false);
  chain->SetActive(false);
  center->TopUI = chain;
  center->medalUI = medal;
  return chain;
}
