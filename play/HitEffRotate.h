#pragma once
// Gives a hit effect a random roll each time its object is switched on: rotation (0, 0, r)
// with r a whole number of degrees from -15 to 14.
#include "engine/core/Component.h"

class HitEffRotate : public Component {
 protected:
  void OnEnable() override;
};
