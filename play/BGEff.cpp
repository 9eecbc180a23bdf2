/*
 * Turns hits, music level and the latest grade into one colour and spreads it over the scenery.
 * Step first consumes the hit flag and advances the timers, then eases the base colour and the
 * music level, combines them into a brightness, and finally writes materials, fog and sky. The
 * pending "AnimOn" call is shared between Start and Step, which is why it is cancelled by name.
 */
#include "play/BGEff.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Animation.h"
#include "play/AudioPeer.h"
#include "play/LaneController.h"
#include "play/RhythmGameController.h"

namespace {
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Color Plus(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
void Tint(const std::vector<MeshRenderer*>& parts, const char* property, const Color& c) {
  // Writes to the shared material, so renderers that use the same one change together.
  for (MeshRenderer* r : parts)
    if (r && r->sharedMaterial) r->sharedMaterial->SetColor(property, c);
}
}  // namespace

void BGEff::Start() {
  if (!AllColor.empty()) MyColor = AllColor[size_t(Random::Range(0, int(AllColor.size())))];
  GradeLightNum = 1;
  if (!RGC)
    if (GameObject* go = GameObject::Find("GameController")) RGC = go->GetComponent<RhythmGameController>();
  SetAnimSpeed(0);
  Invoke("AnimOn", 2.0f, [this] { SetAnimSpeed(1); });
}

void BGEff::SetAnimSpeed(float speed) {
  for (Animation* a : Anim)
    if (a)
      for (AnimationState* s : a->states()) s->speed = speed;
}

void BGEff::Step(float dt) {
  HitedTime += dt;
  bool& hit = LaneController::isHit();
  if (hit) {
    // Clearing the lanes' flag makes a hit count once; several hits since the last step count as
    // one.
    hit = false;
    HitedAllTimes += 1;
    HitFloat = 1;
    if (hasAnim) {
      SetAnimSpeed(0);
      // Drops the pending resume, so the pause runs two seconds from the latest hit.
      CancelInvoke("AnimOn");
      Invoke("AnimOn", 2.0f, [this] { SetAnimSpeed(1); });
    }
  }
  // Fades from 1 to 0 in a third of a second. It can end slightly below zero, which the lower
  // clamp on the brightness absorbs.
  if (HitFloat > 0) HitFloat -= 3 * dt;
  // WantTime starts at 0, so the first step already draws an interval and a colour.
  if (HitedTime >= WantTime) {
    HitedTime = 0;
    WantTime = Random::Range(5.0f, 10.0f);
    if (!AllColor.empty()) MyColor = AllColor[size_t(Random::Range(0, int(AllColor.size())))];
  }
  // At 60 frames per second this covers a thirtieth of the remaining distance; the clamp keeps a
  // long frame from overshooting.
  NowColor = Color::Lerp(NowColor, MyColor, std::clamp(2 * dt, 0.0f, 1.0f));
  freqLight += (AudioPeer::_freqBand()[4] - freqLight) * std::clamp(20 * dt, 0.0f, 1.0f);
  float c = 1;
  if (isShineWithMusic) {
    // A level of 2 right at a hit gives 0.4 + 0.5 = 0.9.
    c = std::clamp(0.2f * freqLight + 0.5f * HitFloat, 0.0f, 1.2f);
    ColorD = c;
    const int grade = RGC ? RGC->state().GradeNum : 3;
    // Grade 1 matches neither test and keeps the previous light; without a controller the grade
    // counts as 3.
    if (grade == 2 || grade == 3) GradeLightNum = 1;
    if (grade == 0) GradeLightNum = 0.2f;
    for (MeshRenderer* r : standard_obj)
      if (r && r->sharedMaterial) {
        GameObject* parent = r->gameObject()->parent();
        // NowColor2 is recomputed further down, so these parts get the colour of the previous
        // step.
        if (!parent || parent->activeInHierarchy()) r->sharedMaterial->SetColor(NowColor2);
      }
  } else {
    ColorD = 1;
    GradeLightNum = 1;
  }
  NowColor2 = {NowColor.r * c, NowColor.g * c, NowColor.b * c, 0.3f};
  Tint(add_light, "_TintColor", Scaled(NowColor2, GradeLightNum));
  Tint(unlit_BG, "_Color", Plus(Scaled(NowColor2, 1.2f), {0.1f, 0.1f, 0.1f, 0.2f}));
  Tint(alphaBlend_obj, "_TintColor", Plus(Scaled(NowColor2, 2), {0.25f, 0.25f, 0.25f, 0.5f}));
  if (alphaBlend_Particle && alphaBlend_Particle->material)
    alphaBlend_Particle->material->SetColor("_TintColor", Plus(Scaled(NowColor2, 0.5f), {0.1f, 0.1f, 0.1f, 0.2f}));
  RenderSettings::Current().fogColor = Scaled(NowColor2, GradeLightNum);
  // Scaling also multiplied the alpha, so it is set back to opaque.
  RenderSettings::Current().fogColor.a = 1;
  if (skyCamera) {
    const Color f = RenderSettings::Current().fogColor;
    skyCamera->backgroundColor = {std::min(1.0f, skyBase.r + f.r), std::min(1.0f, skyBase.g + f.g),
                                  std::min(1.0f, skyBase.b + f.b), 1};
  }
}

void BGEff::Update() { Step(Time::deltaTime()); }
