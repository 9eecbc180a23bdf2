/*
 * Covers a fraction of the remaining way in each step, so the motion slows down as it nears the
 * target.
 */
#include "engine/ui/SpringPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIPanel.h"

SpringPanel* SpringPanel::Begin(GameObject* go, Vector3 position, float strength) {
  if (!go) return nullptr;
  SpringPanel* sp = go->GetComponent<SpringPanel>();
  if (!sp) sp = go->AddComponent<SpringPanel>();
  sp->target = position;
  sp->strength = strength;
  sp->SetEnabled(true);
  return sp;
}

void SpringPanel::Update() { Step(Time::unscaledDeltaTime()); }

void SpringPanel::Step(float deltaTime) {
  Transform& t = transform();
  const Vector3 before = t.localPosition;
  // The fraction a 1 ms spring step of this strength covers, compounded over the frame.
  const float ms = std::round(std::min(deltaTime, 1.0f) * 1000.0f);
  const float k = Mathf::Clamp01(0.001f * strength);
  // With strength 10, k is 0.01 and a 16 ms frame covers 1 - 0.99^16, about 15%; two 8 ms frames
  // cover the same.
  const float f = 1.0f - std::pow(1.0f - k, ms);
  Vector3 after = before + (target - before) * f;
  bool finished = false;
  // Within 0.1 units it snaps, since taking fractions of the rest would only creep closer.
  if (glm::dot(after - target, after - target) < 0.01f) {
    after = target;
    finished = true;
  }
  t.localPosition = after;
  if (UIPanel* panel = GetComponent<UIPanel>()) {
    const Vector3 moved = after - before;
    const Vector3 s = t.localScale;
    // Divided by the scale to get the panel's own units: a move of 10 at scale 2 shifts the offset
    // by 5.
    panel->clipOffset.x -= s.x != 0 ? moved.x / s.x : 0;
    panel->clipOffset.y -= s.y != 0 ? moved.y / s.y : 0;
  }
  if (finished) {
    // Disabled before the callback so that the callback can start the spring again; the copy keeps
    // the function alive if it replaces `onFinished`.
    SetEnabled(false);
    if (onFinished) {
      auto fn = onFinished;
      fn();
    }
  }
}
