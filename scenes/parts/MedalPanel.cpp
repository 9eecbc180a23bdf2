/*
 * Builds the medal step of a chain of panels and gives its MedalControl the controller and the
 * panel that follows. CONTINUE calls SetNextStep on that component, so moving on is left to it.
 */
#include "scenes/parts/MedalPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "play/RhythmGameController.h"
#include "screens/MedalControl.h"

using namespace UIKit;

GameObject* BuildMedalPanel(GameObject* chain, RhythmGameController* controller, GameObject* next) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = Node(chain, "medal");
  MedalControl* m = root->AddComponent<MedalControl>();
  m->rhythmGameController = controller;
  m->goldBoxPanel = next;
  GameObject* show = Node(root, "GetMedalAnm");
  m->GetMedalAnm = show;
  PanelBack(show, {640, 900});
  PanelFrame(show, {640, 900}, theme.goldFrame);
  Text(show, "Title", {0, 370}, 60, "NEW MEDAL!", theme.gold, UIPivot::Center, 12);
  m->songName = Text(show, "songName", {0, 300}, 36, "", theme.text, UIPivot::Center, 12);
  Sprite(show, "glow", {0, 60}, {460, 460}, "circle", {1, 0.85f, 0.4f, 0.16f}, 3);
  m->hardWing1 = Picture(show, "hardWing1", {0, 60}, {520, 260}, 4)->gameObject();
  m->hardWing2 = Picture(show, "hardWing2", {0, 60}, {560, 300}, 4)->gameObject();
  // The wings get their pictures here and start hidden, while the two medal pictures are handed
  // over with nothing loaded. The loop runs over copies of the pointers, so both fields must be
  // set before it.
  for (auto [wing, name] : {std::pair{m->hardWing1, "wing1"}, std::pair{m->hardWing2, "wing2"}}) {
    wing->GetComponent<UITexture>()->Load(std::string("Medal/") + name);
    wing->SetActive(false);
  }
  m->hardMedal = Picture(show, "hardMedal", {0, 60}, {300, 300}, 5);
  m->expMedal = Picture(show, "expMedal", {0, 60}, {300, 300}, 5);
  m->medal_Label = Text(show, "medal_Label", {0, -170}, 48, "", theme.text, UIPivot::Center, 12);
  Button(
      show, "continue", {0, -330}, {330, 100}, "CONTINUE", theme.buttonGo, [m] { m->SetNextStep(); }, 40);
  // Only the inner object is switched off. The root stays as it was, since hiding it would also
  // stop the MedalControl that sits on it.
  show->SetActive(false);
  return root;
}
