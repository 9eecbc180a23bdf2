/*
 * Builds the play scene's particle objects: bursts for hits and a steady drift for the background.
 * SetHitEffectTemplates stores functions in the controller, and each call of one builds a new,
 * switched-off effect. They hold the theme by reference, so colours are read at the call and the
 * theme object must live as long as they do.
 */
#include "scenes/art/EffectArt.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UITheme.h"
#include "play/DestoryEffectGo.h"
#include "play/HitEffRotate.h"
#include "play/RhythmGameController.h"
#include "scenes/art/ArtBasics.h"

using namespace Art;

GameObject* BuildHitEffect(Color c, int burst, float speed, RhythmGameController* pooledBy, bool isHit) {
  GameObject* go = MakeRoot("HitEffect");
  go->AddComponent<HitEffRotate>();
  ParticleSystem* ps = go->AddComponent<ParticleSystem>();
  ps->emissionRate = 0;
  ps->burstOnPlay = burst;
  ps->startLifetime = 0.35f;
  ps->startSpeed = speed;
  ps->spreadAngle = 180;
  ps->startSize = 0.45f;
  ps->endSize = 0.05f;
  ps->startColor = c;
  ps->endColor = {c.r, c.g, c.b, 0};
  ps->playOnAwake = true;
  GameObject* flash = MakeObject("Flash", go);
  ParticleSystem* f = flash->AddComponent<ParticleSystem>();
  f->emissionRate = 0;
  f->burstOnPlay = 1;
  f->startLifetime = 0.16f;
  f->startSpeed = 0;
  f->startSize = 2.2f;
  f->endSize = 3.6f;
  // Lightens the colour by 0.4 a channel, capped at 1: 0.3 becomes 0.7 and 0.8 becomes 1.
  f->startColor = {std::min(1.0f, c.r + 0.4f), std::min(1.0f, c.g + 0.4f), std::min(1.0f, c.b + 0.4f), 0.9f};
  f->endColor = {c.r, c.g, c.b, 0};
  f->playOnAwake = true;
  if (pooledBy) {
    DestoryEffectGo* life = go->AddComponent<DestoryEffectGo>();
    life->gameController = pooledBy;
    life->isHitted = isHit;
    // Longer than both particle lifetimes, 0.35 and 0.16, so the burst can fade out within it.
    life->animationTime = 0.6f;
  }
  return go;  // switched off; the lane switches it on (and so replays it) at each hit
}

GameObject* BuildAmbientEffect(const std::string& name, Color c, Vector3 dir, float rate) {
  GameObject* go = MakeObject(name, nullptr, {0, 6, 40});
  ParticleSystem* ps = go->AddComponent<ParticleSystem>();
  ps->emissionRate = rate;
  // With a lifetime of 5 seconds, a rate of 60 keeps about 300 alive; the cap is reached at 120 a
  // second.
  ps->maxParticles = 600;
  ps->startLifetime = 5;
  ps->startSpeed = 4;
  ps->direction = dir;
  ps->spreadAngle = 60;
  ps->startSize = 0.3f;
  ps->endSize = 0.1f;
  ps->startColor = c;
  ps->endColor = {c.r, c.g, c.b, 0};
  return go;
}

void SetHitEffectTemplates(RhythmGameController* controller) {
  const UITheme& theme = UITheme::Current();
  controller->HitEffectRed = [&theme](GameObject*) { return BuildHitEffect(theme.noteRed, 26, 7); };
  controller->HitEffectBlue = [&theme](GameObject*) { return BuildHitEffect(theme.noteBlue, 26, 7); };
  controller->HitEffectPink = [&theme](GameObject*) { return BuildHitEffect(theme.notePink, 26, 7); };
  controller->HitEffectGreen = [&theme](GameObject*) { return BuildHitEffect(theme.noteGreen, 26, 7); };
  controller->HitEffectPurple = [&theme](GameObject*) { return BuildHitEffect(theme.notePurple, 26, 7); };
  controller->HitEffectYellow = [&theme](GameObject*) { return BuildHitEffect(theme.noteYellow, 26, 7); };
  // Unlike the six above, this one and downEffect pass the controller, so their effects carry a
  // DestoryEffectGo; the last argument sets its isHitted.
  controller->HitEffectGold = [&theme, controller](GameObject*) {
    return BuildHitEffect(theme.noteGold, 70, 11, controller, true);
  };
  controller->downEffect = [&theme, controller](GameObject*) {
    return BuildHitEffect(theme.hudText, 10, 3, controller, false);
  };
}
