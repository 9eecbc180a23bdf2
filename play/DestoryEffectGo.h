#pragma once
// The lifetime of a pooled effect object: each time it is switched on it goes back to the
// controller's hit-effect stack (`isHitted`) or down-effect stack `animationTime` seconds
// later, switched off.
#include "engine/core/Component.h"

class RhythmGameController;

class DestoryEffectGo : public Component {
 public:
  RhythmGameController* gameController = nullptr;
  bool isHitted = true;
  float animationTime = 0.5f;

  void ReturnToPool();

 protected:
  void OnEnable() override;
};
