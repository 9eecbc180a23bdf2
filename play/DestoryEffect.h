#pragma once
// The lifetime of a one-off effect object: each time it is switched on it is destroyed two
// seconds later. ReturnToPool() instead switches it off and puts it back on the
// controller's hit-effect stack (`isHitted`) or down-effect stack.
#include "engine/core/Component.h"

class RhythmGameController;

class DestoryEffect : public Component {
 public:
  RhythmGameController* gameController = nullptr;
  bool isHitted = true;
  float animationTime = 0;

  void ReturnToPool();

 protected:
  void OnEnable() override;
};
