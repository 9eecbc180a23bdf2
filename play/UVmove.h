#pragma once
// Scrolls its material's main texture: every frame (not per second) the offset grows by
// `speed`, along x when `i` is set, otherwise along y.
#include <memory>

#include "engine/core/Component.h"

class Material;

class UVmove : public Component {
 public:
  float speed = 0.002f;
  float sp = 0;
  bool i = false;
  std::shared_ptr<Material> material;  // the MeshRenderer's on its object when not set

 protected:
  void Start() override;
  void Update() override;
};
