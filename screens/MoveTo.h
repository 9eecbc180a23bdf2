#pragma once
// Moves its object along its local z by -Z per second and destroys it below z -120.
#include "engine/core/Component.h"

class MoveTo : public Component {
 public:
  float Z = 10;

 protected:
  void Update() override;
};
