/*
 * Creates the play's read-outs and stores the ones that change in PlayHud's fields, so the HUD can
 * reach them directly; the fixed captions are built and not kept. The controller is written to as
 * well, so it must exist before the call. Texts such as "0%" and "0" stand until something updates
 * them.
 */
#include "scenes/parts/PlayHudPart.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "play/PlayHud.h"
#include "play/RhythmGameController.h"
#include "scenes/art/ArtBasics.h"

using namespace UIKit;

PlayHud* BuildPlayHud(GameObject* ui, RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  GameObject* top = Node(ui, "Top");
  PlayHud* hud = top->AddComponent<PlayHud>();
  controller->hud = hud;
  // Plates under the label groups keep them readable over any scenery.
  Sprite(top, "PlateLeft", {-250, 480}, {220, 200}, "rounded", theme.hudPlate, 0);
  // Spans 140 to 360 across and 430 to 580 up, behind the score and the added points.
  Sprite(top, "PlateRight", {250, 505}, {220, 150}, "rounded", theme.hudPlate, 0);
  // Spans 200 to 350 up, enough for both the combo number at 300 and its caption at 235.
  Sprite(top, "PlateCombo", {0, 275}, {230, 150}, "rounded", theme.hudComboPlate, 0);
  hud->ProgressSlider = Bar(top, "Progress", {0, 612}, {680, 12}, theme.hudProgress, theme.hudBar);
  hud->progressNum = HudText(top, "ProgressNum", {340, 585}, 24, "0%", theme.hudText, UIPivot::TopRight);
  // With the pivot at the top right the right edge stays at 340, and a longer score grows to the
  // left.
  hud->scoreText = HudText(top, "Score", {340, 550}, 52, "0", theme.hudText, UIPivot::TopRight);
  hud->addingScore = HudText(top, "AddScore", {340, 492}, 30, "", theme.noteYellow, UIPivot::TopRight);
  // The animation sits on the label's own object, so the pop moves the added points and not the
  // rest of the HUD.
  Animation* pop = hud->addingScore->gameObject()->AddComponent<Animation>();
  pop->AddClip(Art::PopClip("pop", 1.5f, 0.15f));
  hud->addingScoreAnim = pop;
  hud->PerGrade = HudText(top, "PerGrade", {-340, 550}, 40, "0.00%", theme.hudText, UIPivot::TopLeft);
  hud->gradeText = HudText(top, "Grade", {-340, 500}, 52, "", theme.noteYellow, UIPivot::TopLeft);
  // Children are placed relative to this group: the number at 250 lands at -340 + 250 = -90.
  GameObject* hpui = Node(top, "HPUI", {-340, 430});
  HudText(hpui, "HPCaption", {0, 0}, 24, "HP", theme.noteRed, UIPivot::Left);
  hud->HPSlider = Bar(hpui, "HPBar", {140, 0}, {200, 18}, theme.noteRed, theme.hudBar);
  hud->HPNum = HudText(hpui, "HPNum", {250, 0}, 28, "6", theme.hudText, UIPivot::Left);
  // The whole group is handed over, so caption, bar and number can be switched together.
  controller->HPUI = hpui;
  HudText(top, "MissCaption", {-340, 385}, 24, "MISS", theme.hudCaption, UIPivot::Left);
  hud->MissNum = HudText(top, "MissNum", {-250, 385}, 28, "0", theme.hudText, UIPivot::Left);
  HudText(top, "SpeedCaption", {260, 440}, 24, "SPEED", theme.hudCaption, UIPivot::Right);
  hud->speedNum = HudText(top, "SpeedNum", {340, 440}, 28, "1", theme.hudText, UIPivot::Right);
  hud->comboText = HudText(top, "Combo", {0, 300}, 96, "0", theme.hudText);
  HudText(top, "ComboCaption", {0, 235}, 28, "COMBO", theme.hudCaption);
  return hud;
}
