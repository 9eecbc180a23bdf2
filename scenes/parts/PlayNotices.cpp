#include "scenes/parts/PlayNotices.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"

using namespace UIKit;

namespace {

// Keeps a warning noticeable: each time it is switched on it pops, and a red flash over the
// screen's edges fades out. The flash is switched off once it has faded (and with the
// warning), so that an invisible full-screen sprite is never drawn.
class WarningPulse : public Component {
 public:
  UISprite* flash = nullptr;

 protected:
  void OnEnable() override {
    t_ = 0;
    if (flash) flash->gameObject()->SetActive(true);
  }
  void OnDisable() override {
    if (flash) flash->gameObject()->SetActive(false);
  }
  void Update() override {
    t_ += Time::deltaTime();
    const float pop = 1.0f + 0.35f * std::exp(-10.0f * t_);
    transform().localScale = {pop, pop, 1};
    if (!flash) return;
    flash->color.a = 0.45f * std::exp(-3.0f * t_);
    if (flash->color.a < 0.004f) flash->gameObject()->SetActive(false);
  }

 private:
  float t_ = 0;
};

// Shows 3, 2, 1, GO over the four seconds it is on.
class Countdown : public Component {
 public:
  UILabel* label = nullptr;

 protected:
  void OnEnable() override { elapsed_ = 0; }
  void Update() override {
    elapsed_ += Time::deltaTime();
    static const char* const kSteps[] = {"3", "2", "1", "GO!"};
    const int step = std::min(3, int(elapsed_));
    if (label) label->SetText(kSteps[step]);
  }

 private:
  float elapsed_ = 0;
};

}  // namespace

void BuildPlayNotices(GameObject* ui, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* warning = Node(ui, "Warning", {0, 150});
  Sprite(warning, "Plate", {0, 0}, {560, 80}, "rounded", theme.hudWarningPlate, 8);
  HudText(warning, "Text", {0, 0}, 36, "Too many empty taps!  -1 HP", theme.hudWarningText)->depth = 11;
  WarningPulse* pulse = warning->AddComponent<WarningPulse>();
  pulse->flash = Sprite(ui, "WarningFlash", {0, 0}, {720, 1280}, "white", theme.hudWarningFlash, 0);
  controller->warningShow = warning;
  controller->warningShow->SetActive(false);
  pulse->flash->gameObject()->SetActive(false);
  controller->lessonUI =
      HudText(ui, "Lesson", {0, -420}, 30, "Tap the left or right half as a block reaches the line", theme.hudText)
          ->gameObject();
  controller->finishUI = HudText(ui, "Finish", {0, 0}, 56, "Tutorial complete!", theme.noteGreen)->gameObject();
  controller->failToPlay = HudText(ui, "FailToPlay", {0, 0}, 56, "Try again", theme.noteRed)->gameObject();
}

void BuildCountdown(GameObject* ui, GameCenter* center) {
  GameObject* count = Node(ui, "Time123", {0, 60});
  Countdown* countdown = count->AddComponent<Countdown>();
  countdown->label = HudText(count, "Count", {0, 0}, 150, "3", UITheme::Current().noteYellow);
  count->SetActive(false);
  center->Time123 = count;
}
