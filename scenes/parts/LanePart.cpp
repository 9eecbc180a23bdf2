/*
 * Builds one lane as a tree of objects and fills in the fields of its LaneController, then adds it
 * to the controller's list. The left and right lanes come from the same code, mirrored in place
 * and differing in colours, key action and sword side. The grade popups are the exception to the
 * tree: they go under the shared UI root, not under the lane.
 */
#include "scenes/parts/LanePart.h"

#include <string>

#include "data/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "play/LaneController.h"
#include "play/RhythmGameController.h"
#include "play/SwordHit.h"
#include "scenes/art/ArtBasics.h"
#include "scenes/art/SwordArt.h"

using namespace Art;

std::shared_ptr<Material> MakeTargetBar() {
  auto bar = MakeMaterial(MaterialKind::Additive, {1, 1, 1, 1});
  bar->overlay = true;  // stays visible over a held long note's head
  bar->renderQueue = 100;
  return bar;
}

// Any number other than 1 builds the right-hand lane, while laneID keeps the number as given. The
// controller in `shared` is used here and must not be null.
LaneController* BuildLane(int lane, const LaneShared& shared) {
  const UITheme& theme = UITheme::Current();
  const Color laneColour = lane == 1 ? theme.noteRed : theme.noteBlue;
  const float x = lane == 1 ? -kLaneX : kLaneX;
  GameObject* laneGo = MakeRoot(lane == 1 ? "Lane1" : "Lane2", {x, kNoteY, 0});
  LaneController* lc = laneGo->AddComponent<LaneController>();
  lc->gameController = shared.controller;
  lc->laneID = lane;
  lc->keyboardButton = KeyCode::None;
  lc->keyAction = lane == 1 ? GameSettings::lane1.action : GameSettings::lane2.action;
  GameObject* target = MakeObject("Target", laneGo);
  lc->targetVisuals = &target->transform();
  // The target line floats at the blocks' height, so a block's centre crosses it exactly
  // when its note is due, from any camera; its glow on the road marks the lane below.
  GameObject* pic = MakeObject("TargetPic", target, {0, 0, 0});
  // Both lanes draw their bar with the one shared material, so a change to it shows on both; the
  // glow below gets a material of its own.
  Draw(pic, Mesh::Box({1.9f, 0.09f, 0.09f}), shared.targetBar);
  Draw(MakeObject("Glow", pic), Mesh::Box({2.0f, 0.26f, 0.02f}),
       MakeMaterial(MaterialKind::Additive, {laneColour.r, laneColour.g, laneColour.b, 0.45f}));
  lc->TargetPic = &pic->transform();
  const Color aims[3] = {laneColour, lane == 1 ? theme.notePink : theme.noteGreen,
                         lane == 1 ? theme.notePurple : theme.noteYellow};
  for (int i = 0; i < 3; ++i) {
    // The lane stands at kNoteY, so -kNoteY takes the marker back down to height 0, and the extra
    // 0.025 lifts it just clear of that level.
    GameObject* aim = MakeObject("Aim" + std::to_string(i), target, {0, -kNoteY + 0.025f, 0});
    Draw(aim, Mesh::Box({1.9f, 0.03f, 0.6f}),
         MakeMaterial(MaterialKind::Additive, {aims[i].r, aims[i].g, aims[i].b, 0.6f}));
    // The markers lie on one another, so just the first, in the lane's own colour, starts on.
    aim->SetActive(i == 0);
    lc->targetAim[i] = aim;
  }
  GameObject* top = MakeObject("Top", laneGo, {0, 0, kLaneTop});
  lc->targetTopTrans = &top->transform();
  GameObject* swordPivot = BuildSword(laneGo, lane == 1 ? -1 : 1, laneColour);
  lc->swordHit = swordPivot->GetComponent<SwordHit>();
  GameObject* tail = MakeObject("LongTailEff", laneGo);
  ParticleSystem* tailFx = tail->AddComponent<ParticleSystem>();
  // At 60 sparks a second, each living 0.3 s, about 18 are in the air at once.
  tailFx->emissionRate = 60;
  tailFx->startLifetime = 0.3f;
  tailFx->startSpeed = 3;
  tailFx->startColor = laneColour;
  tailFx->endColor = {1, 1, 1, 0};
  // Off from the start, so that no sparks fly before a long note is held.
  tail->SetActive(false);
  lc->longTailEff = tail;

  // Being outside the lane's tree, the popups are not hidden by switching the lane's object off.
  GameObject* grades =
      UIKit::PanelRoot(shared.ui, lane == 1 ? "Grades1" : "Grades2", 3, {lane == 1 ? -180.0f : 180.0f, 40});
  // The animation sits on the popups' common root, so one clip moves and fades whichever grade is
  // on.
  Animation* gradePop = grades->AddComponent<Animation>();
  // Pops in, holds, and fades out: a grade is up for about half a second.
  auto popFade = PopClip("pop", 1.4f, 0.12f);
  // Full strength lasts until 0.4 s, then the fade runs to nothing at 0.65 s.
  popFade->AddAlphaKeys("", {{0, 1}, {0.4f, 1}, {0.65f, 0}});
  gradePop->AddClip(popFade);
  lc->gradeAnim = gradePop;
  auto grade = [grades](const char* name, const char* text, Color colour) {
    return UIKit::HudText(grades, name, {0, 0}, 46, text, colour)->gameObject();
  };
  lc->SuperPrefect = grade("SuperPrefect", "PERFECT+", theme.noteYellow);
  lc->PrefectObj = grade("PrefectObj", "PERFECT", theme.noteGreen);
  lc->GreatObj = grade("GreatObj", "GREAT", theme.noteBlue);
  lc->GoodObj = grade("GoodObj", "GOOD", theme.notePurple);
  lc->MissObj = grade("MissObj", "MISS", theme.hudMiss);
  lc->CamShake = shared.cameraKicks;

  lc->NAD = shared.hitSounds;
  // The list follows the order of the calls: lane 1 has to be built first to come before lane 2,
  // and a second build of a lane would add it again.
  shared.controller->noteLanes.push_back(lc);
  return lc;
}
