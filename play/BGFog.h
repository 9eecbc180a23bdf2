#pragma once
// Sets the scene's fog colour once, at start (for sceneries without a BGEff).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BGFog : public Component {
 public:
  Color color{0.2f, 0.2f, 0.3f, 1};

 protected:
  void Start() override;
};
