/*
 * Builds the settings screen and routes its input two ways. Slider changes go through SettingRow's
 * handlers to the one SetUp component on the root, which also holds the sliders and the labels it
 * writes to. The window buttons bypass SetUp and call the renderer directly. The calibration panel
 * works on the same delay slider, so it is built after that row.
 */
#include "scenes/parts/SettingsPanel.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "scenes/parts/CalibrationPanel.h"
#include "screens/SetUp.h"

using namespace UIKit;

namespace {

// A row of the settings screen: caption, slider, and what a change does.
UISlider* SettingRow(GameObject* parent, const std::string& name, float y, const std::string& caption,
                     std::function<void()> onChange, int steps = 0) {
  const UITheme& theme = UITheme::Current();
  GameObject* row = Node(parent, name, {0, y});
  Text(row, "Caption", {-250, 0}, 32, caption, theme.text, UIPivot::Left, 12);
  UISlider* s = Bar(row, "Slider", {110, 0}, {300, 26}, theme.cyan, true);
  // Volume and camera shake keep the default of 0, vibration asks for 5 steps and the audio delay
  // for 21.
  s->numberOfSteps = steps;
  // Added after the step count is set, so that setting it cannot call the handler.
  s->onChange.push_back(std::move(onChange));
  return s;
}

}  // namespace

GameObject* BuildSettingsPanel(GameObject* ui) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = PanelRoot(ui, "SetUpPanel", 30);
  Blocker(root, "Dim", 0.7f, 0);
  PanelBack(root, {640, 900});
  Text(root, "Title", {0, 390}, 50, "Settings", theme.gold, UIPivot::Center, 12);
  SetUp* setUp = root->AddComponent<SetUp>();
  // SetUp's slider field is filled when SettingRow returns, after the handler is already attached.
  // Nothing may move the slider in between, or SetUp would be called before it knows its slider.
  setUp->SoundSlider = SettingRow(root, "Volume", 270, "Hit volume", [setUp] { setUp->SetVolume(); });
  setUp->ShakeSlider = SettingRow(
      root, "Shake", 170, "Vibration", [setUp] { setUp->SetShake(); }, 5);
  setUp->camShakeSlider = SettingRow(root, "CamShake", 70, "Camera shake", [setUp] { setUp->SetCamShake(); });
  setUp->DelaySlider = SettingRow(
      root, "Delay", -30, "Audio delay", [setUp] { setUp->SetDelay(); }, 21);
  setUp->delayValue = Text(root, "DelayValue", {260, -75}, 26, "0 ms", theme.dim, UIPivot::Right, 12);
  // Built under the UI root, not under the settings, so closing the settings does not close it
  // too.
  GameObject* calibration = BuildCalibrationPanel(ui, setUp->DelaySlider);
  Button(
      root, "calibrateBtn", {-160, -82}, {200, 50}, "Calibrate", theme.buttonTool,
      [calibration] { calibration->SetActive(true); }, 26);
  Text(root, "WindowCaption", {0, -140}, 30, "Window", theme.dim, UIPivot::Center, 12);
  // Looks the renderer up at each press instead of keeping a pointer; without one the size buttons
  // do nothing.
  auto renderer = [] { return World::Current().GetService<Renderer>(); };
  Button(
      root, "size540", {-200, -215}, {180, 76}, "540x960", theme.buttonSecondary,
      [renderer] {
        if (Renderer* r = renderer()) r->SetSize(540, 960);
      },
      28);
  Button(
      root, "size720", {0, -215}, {180, 76}, "720x1280", theme.buttonSecondary,
      [renderer] {
        if (Renderer* r = renderer()) r->SetSize(720, 1280);
      },
      28);
  Button(
      root, "fullscreen", {200, -215}, {180, 76}, "Fullscreen", theme.buttonSecondary,
      [renderer] {
        if (Renderer* r = renderer()) r->ToggleFullscreen();
      },
      28);
  setUp->V = Text(root, "V", {0, -300}, 26, "", theme.dim, UIPivot::Center, 12);
  // Just hides the panel. There is nothing to confirm, as each slider has already reported its
  // changes to SetUp.
  Button(root, "closeBtn", {0, -380}, {260, 84}, "Done", theme.buttonDone, [root] { root->SetActive(false); });
  return root;
}
