/*
 * Builds the two panels, switches them off and passes them on: the error panel to the controller
 * and its reason label to the HUD, the summary and its text to the flow. The reason and the
 * summary start as empty texts, so they need filling when their panel is shown.
 */
#include "scenes/parts/PlayPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/PlayHud.h"
#include "play/RhythmGameController.h"

using namespace UIKit;

void BuildPlayErrorPanel(GameObject* ui, PlayHud* hud, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* error = PanelRoot(ui, "PlayError", 7);
  PanelBack(error, {640, 380}, theme.hudPanel, 1);
  HudText(error, "Title", {0, 110}, 48, "Cannot play this song", theme.noteRed)->depth = 12;
  UILabel* reason = HudText(error, "Reason", {0, -10}, 28, "", theme.hudText);
  reason->depth = 12;
  // The width stays at 560, inside the 640 panel with 40 to spare on each side, and a longer
  // reason wraps and grows downwards or upwards instead of being cut.
  reason->overflowMethod = UILabelOverflow::ResizeHeight;
  reason->SetDimensions(560, 200);
  hud->errorText = reason;
  error->SetActive(false);
  controller->errorUI = error;
}

void BuildSummaryPanel(GameObject* ui, GameCenter* center) {
  const UITheme& theme = UITheme::Current();
  GameObject* summary = PanelRoot(ui, "Summary", 6);
  PanelBack(summary, {600, 560}, theme.hudPanel, 1);
  center->summaryText = HudText(summary, "Text", {0, 70}, 40, "", theme.hudText);
  center->summaryText->depth = 12;
  UIButton* again = Button(summary, "Again", {0, -190}, {300, 90}, "Play again", theme.hudButton);
  again->onClick.push_back([] { GameCenter::LoadGameScene(); });
  summary->SetActive(false);
  center->summaryUI = summary;
}
