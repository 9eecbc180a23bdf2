/*
 * Builds the calibration dialog around one Calibration component. The four labels, the caller's
 * slider and the object of the Apply button are handed to it as fields, and Start and Apply do
 * nothing but call its Begin and Apply.
 */
#include "scenes/parts/CalibrationPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "screens/Calibration.h"

using namespace UIKit;

GameObject* BuildCalibrationPanel(GameObject* ui, UISlider* delaySlider) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(ui, "CalibrationPanel", 35);
  Blocker(root, "Dim", 0.6f, 0);
  PanelBack(root, {600, 720});
  Text(root, "Title", {0, 300}, 46, "Calibration", theme.gold, UIPivot::Center, 12);
  Calibration* c = root->AddComponent<Calibration>();
  c->delaySlider = delaySlider;
  c->statusLabel = Text(root, "status", {0, 200}, 28, "", theme.text, UIPivot::Center, 12);
  c->meanLabel = Text(root, "mean", {0, 110}, 40, "", theme.cyan, UIPivot::Center, 12);
  c->spreadLabel = Text(root, "spread", {0, 50}, 30, "", theme.dim, UIPivot::Center, 12);
  c->suggestLabel = Text(root, "suggestion", {0, -40}, 28, "", theme.text, UIPivot::Center, 12);
  // The suggestion can be a whole sentence, so its width is held at 520, inside the 600 of the
  // back, and it grows downwards in lines instead of running over the edges.
  c->suggestLabel->overflowMethod = UILabelOverflow::ResizeHeight;
  c->suggestLabel->width = 520;
  c->suggestLabel->alignment = UILabelAlignment::Center;
  Button(
      root, "startBtn", {-140, -170}, {220, 80}, "Start", theme.buttonSecondary, [c] { c->Begin(); }, 32);
  c->applyButton = Button(
                       root, "applyBtn", {140, -170}, {220, 80}, "Apply", theme.buttonVideo, [c] { c->Apply(); }, 32)
                       ->gameObject();
  // Closing only switches the root off: neither Begin nor Apply is called, so leaving this way
  // applies nothing.
  Button(root, "closeBtn", {0, -280}, {260, 80}, "Done", theme.buttonDone, [root] { root->SetActive(false); });
  root->SetActive(false);
  return root;
}
