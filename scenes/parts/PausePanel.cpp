/*
 * Builds the overlay before the button, because the button's PauseButton component is given the
 * overlay to work with. RESUME goes back through that component's Toggle instead of hiding the
 * overlay itself, so the pause state stays in one place.
 */
#include "scenes/parts/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "play/RhythmGameController.h"
#include "screens/PauseButton.h"

using namespace UIKit;

void BuildPausePanel(GameObject* ui, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* overlay = PanelRoot(ui, "PauseUI", 12);
  Shade(overlay, "Dim", 0.6f, 0);
  Text(overlay, "Title", {0, 120}, 64, "Paused", theme.text);
  // A child of `ui`, not of the overlay, so it stays on screen while the overlay is off.
  UIButton* pauseBtn = Button(ui, "PauseButton", {0, 560}, {76, 76}, "", theme.pauseButton, nullptr);
  UISprite* icon = Sprite(pauseBtn->gameObject(), "icon", {0, 0}, {40, 40}, "pause", theme.text, 23);
  PauseButton* pause = pauseBtn->gameObject()->AddComponent<PauseButton>();
  pause->rhythmGameController = controller;
  pause->image = icon;
  pause->overlay = overlay;
  Button(overlay, "resume", {0, -40}, {300, 100}, "RESUME", theme.buttonGo, [pause] { pause->Toggle(); });
  overlay->SetActive(false);
}
