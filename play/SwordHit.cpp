#include "play/SwordHit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SwordHit::Start() { restZ_ = transform().localEulerAngles.z; }

void SwordHit::SwordAtack() {
  swingLeft_ = swingTime;
  ++swings_;
}

void SwordHit::Sword_Long_Act() { holding_ = true; }

void SwordHit::Sword_Long_Over() { holding_ = false; }

void SwordHit::Update() {
  float angle = 0;
  if (swingLeft_ > 0) {
    swingLeft_ = std::max(0.0f, swingLeft_ - Time::deltaTime());
    const float t = 1.0f - swingLeft_ / swingTime;  // 0 -> 1 over the swing
    angle = swingDegrees * (t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f);
  }
  if (holding_) angle = std::max(angle, swingDegrees * 0.5f);
  transform().localEulerAngles.z = restZ_ + angle;
}
