/*
 * Builds a ring of cubes once, then rescales them from the audio spectrum every frame. Step
 * carries `scale_` from one cube to the next and on into the next frame, so the update order
 * shapes the result.
 */
#include "play/instantiateCubes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "play/AudioPeer.h"

void instantiateCubes::Start() {
  if (!sampleCubePrefab) return;
  for (int i = 0; i < num; ++i) {
    GameObject* cube = sampleCubePrefab(gameObject());
    if (!cube) return;
    cube->SetName("SampleCube" + std::to_string(i));
    // Turned 7.2 degrees per cube about the ring's axis, then pushed out along it.
    cube->transform().localEulerAngles = {0, 0, -7.2f * float(i)};
    // Cube 0 sits at (0, 15); cube 25 has a = -180 degrees and sits at (0, -15).
    const float a = -7.2f * float(i) * 3.14159265f / 180.0f;
    cube->transform().localPosition = {-std::sin(a) * 15.0f, std::cos(a) * 15.0f, 0};
    cubes.push_back(cube);
  }
}

void instantiateCubes::Step(float dt) {
  const AudioPeer::Samples& samples = AudioPeer::_samples();
  // A third of the way at 60 frames a second; the clamp prevents overshoot on slow frames.
  const float k = std::clamp(20 * dt, 0.0f, 1.0f);
  for (size_t i = 0; i < cubes.size(); ++i) {
    const Vector3 target{1, samples[i] * _maxScale * float(i), 1};
    scale_ = scale_ + (target - scale_) * k;
    cubes[i]->transform().localScale = scale_;
  }
}

void instantiateCubes::Update() { Step(Time::deltaTime()); }
