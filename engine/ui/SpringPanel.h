#pragma once
// Moves its object's local position towards `target` like a spring while enabled, shifting
// the object's UIPanel clip offset the other way so that the clip region stays put on screen
// (a scroll view's content slides under it). It starts disabled: set `target` and enable it
// (or call Begin). At the target it snaps there, disables itself and calls `onFinished`.
// Steps in unscaled time, at the same rate whatever the frame rate. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SpringPanel : public Component {
 public:
  SpringPanel() { SetEnabled(false); }

  Vector3 target{0, 0, 0};
  float strength = 10.0f;
  std::function<void()> onFinished;

  // The object's spring (added when missing), aimed at `position` and enabled.
  static SpringPanel* Begin(GameObject* go, Vector3 position, float strength);

  // One step of `deltaTime` seconds (Update does this each frame).
  void Step(float deltaTime);

 protected:
  void Update() override;
};
