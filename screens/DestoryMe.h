#pragma once
// Destroys its object 2 x `time` seconds after it starts. Main thread only.
#include "engine/core/Component.h"

class DestoryMe : public Component {
 public:
  float time = 1;

 protected:
  void Start() override;
};
