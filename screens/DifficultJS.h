#pragma once
// The result panel's difficulty strip: shows the strip of the played tier. Main thread only.
#include <array>

#include "engine/core/Component.h"

class GameObject;

class DifficultJS : public Component {
 public:
  std::array<GameObject*, 3> Color{};

 protected:
  void Start() override;
};
