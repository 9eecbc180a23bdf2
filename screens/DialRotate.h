#pragma once
// The lottery wheel's motion, in degrees about its axis (z), turning towards smaller angles.
// StartQuan(a) (only when idle) accelerates the wheel, then runs it eight whole turns plus
// the way to angle a and slows it so that its speed follows five times the angle still to
// turn, never below 5 degrees a second; it stops at a modulo 360, within one last small step,
// at any frame rate. States: None -> Start -> ConstantSpeed -> Stop -> None. Main thread only.
#include "engine/core/Component.h"

class DialRotate : public Component {
 public:
  enum class RollType { None = 0, Start = 1, ConstantSpeed = 2, Stop = 3 };

  RollType nowType = RollType::None;
  float tarAngle = 0;
  float nowAngle = 0;
  float time = 0;
  float speed = 2000;
  float angleSpeed = 5;

  bool isIdle() const { return nowType == RollType::None; }
  void StartQuan(float a);
  // Turns the wheel to `angle` at once (the panel's random start).
  void SetAngle(float angle);
  // The wheel's angle now, in 0..360.
  float Angle() const;

 protected:
  void Update() override;
};
