/*
 * Spins the wheel by stepping its z angle down each frame, first speeding up and then slowing into
 * a chosen angle. StartQuan stores the target, the Start state builds up speed, and ConstantSpeed
 * lasts for a single pass that turns the target into a distance left to travel. Stop then uses up
 * that distance.
 */
#include "screens/DialRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void DialRotate::StartQuan(float a) {
  if (nowType != RollType::None) return;
  nowType = RollType::Start;
  tarAngle = 720 - a;
  time = 0;
  nowAngle = transform().localEulerAngles.z;
  speed = 0;
}

void DialRotate::SetAngle(float angle) {
  nowAngle = angle;
  transform().localEulerAngles.z = angle;
}

float DialRotate::Angle() const {
  float a = std::fmod(transform().localEulerAngles.z, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

void DialRotate::Update() {
  const float dt = Time::deltaTime();
  switch (nowType) {
    case RollType::None:
      break;
    case RollType::Start:
      time += dt;
      nowAngle -= time * angleSpeed;
      // Here speed only measures progress towards the switch, while the wheel moves by time *
      // angleSpeed. At 60 frames a second it reaches 2500 on the fifth frame and leaves this
      // state.
      speed += time * 10000;
      transform().localEulerAngles.z = nowAngle;
      if (speed > 2000) nowType = RollType::ConstantSpeed;
      break;
    case RollType::ConstantSpeed:
    case RollType::Stop: {
      if (nowType == RollType::ConstantSpeed) {
        // From here tarAngle is the distance left. For a = 90 with the wheel at 0 it is 630 + 0 +
        // 2160 = 2790, so the wheel ends at -2790, which is 90 after eight turns.
        tarAngle += nowAngle + 2160;
        nowType = RollType::Stop;
        time = 0;
      }
      const float k = std::clamp(dt * 30, 0.0f, 1.0f);
      // Speed can only fall here: at 2500 it starts to drop once fewer than 500 degrees are left.
      // The floor of 5 below makes sure the wheel arrives.
      speed += (std::min(speed, 5 * tarAngle) - speed) * k;
      speed = std::max(speed, 5.0f);
      const float step = dt * speed;
      tarAngle -= step;
      nowAngle -= step;
      if (tarAngle < 0) {
        Log::Info("转盘停止转动");
        nowType = RollType::None;
      } else {
        transform().localEulerAngles.z = nowAngle;
      }
      break;
    }
  }
  // Adding a whole turn keeps the number small without moving the landing point, since tarAngle is
  // a distance by now or is yet to be computed from nowAngle.
  if (nowAngle < -360) nowAngle += 360;
}
