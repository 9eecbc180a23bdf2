#pragma once
// A ring of 50 cubes (radius 15, 7.2 degrees apart, named "SampleCube0".."SampleCube49")
// whose heights show the spectrum: every frame one running scale is carried from cube to
// cube, easing towards (1, spectrum[i] x _maxScale x i, 1), so each cube's height is
// smoothed towards its neighbour's.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameObject;

class instantiateCubes : public Component {
 public:
  static constexpr int num = 50;
  std::function<GameObject*(GameObject* parent)> sampleCubePrefab;  // a scene setting
  float _maxScale = 10;
  std::vector<GameObject*> cubes;

  void Step(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  Vector3 scale_{1, 1, 1};
};
