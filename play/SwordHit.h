#pragma once
// A lane's sword: on every press it cross-fades at once to the swing clip "HItAword1" or
// "HItAword2", alternating; while a long note is held it eases into the hold pose
// "HItAword3"; at the end of a hold it stops and eases into "HItAword2". The clips are on
// the Animation of its object (a scene setting).
#include "engine/core/Component.h"

class Animation;

class SwordHit : public Component {
 public:
  Animation* anim = nullptr;
  int NowAngel = 0;

  void SwordAtack();
  void Sword_Long_Act();
  void Sword_Long_Over();

 protected:
  void Start() override;
};
