#pragma once
// A lane's sword: swings on every press, and stays out along the lane while a long note is
// held. The swing is a short arc of its object's rotation.
#include "engine/core/Component.h"

class SwordHit : public Component {
 public:
  float swingDegrees = 70.0f;
  float swingTime = 0.12f;

  void SwordAtack();
  void Sword_Long_Act();
  void Sword_Long_Over();

  int swings() const { return swings_; }
  bool holding() const { return holding_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float restZ_ = 0;
  float swingLeft_ = 0;
  int swings_ = 0;
  bool holding_ = false;
};
