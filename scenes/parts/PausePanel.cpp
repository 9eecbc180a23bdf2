#include "scenes/parts/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "play/RhythmGameController.h"
#include "screens/PauseButton.h"
#include "screens/ReplayGame.h"

using namespace UIKit;

PauseButton* BuildPausePanel(GameObject* ui, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* overlay = PanelRoot(ui, "PauseUI", 12);
  Shade(overlay, "Dim", 0.6f, 0);
  PanelBack(overlay, {460, 560});
  Text(overlay, "Title", {0, 190}, 64, "Paused", theme.text, UIPivot::Center, 12);
  UIButton* pauseBtn = Button(ui, "PauseButton", {0, 560}, {76, 76}, "", theme.pauseButton, nullptr);
  UISprite* icon = Sprite(pauseBtn->gameObject(), "icon", {0, 0}, {40, 40}, "pause", theme.text, 23);
  PauseButton* pause = pauseBtn->gameObject()->AddComponent<PauseButton>();
  pause->rhythmGameController = controller;
  pause->image = icon;
  pause->overlay = overlay;
  Button(overlay, "resume", {0, 60}, {300, 100}, "RESUME", theme.buttonGo, [pause] { pause->Toggle(); });
  UIButton* retry = Button(overlay, "RetryBtn", {0, -60}, {300, 100}, "RETRY", theme.buttonPrimary, nullptr);
  pause->replay = retry->gameObject()->AddComponent<ReplayGame>();
  retry->onClick.push_back([pause] { pause->Retry(); });
  Button(overlay, "QuitBtn", {0, -180}, {300, 100}, "QUIT", theme.buttonQuiet, [pause] { pause->Quit(); });
  overlay->SetActive(false);
  return pause;
}
