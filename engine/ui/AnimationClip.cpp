/*
 * Builds keyframe tracks and plays them onto an object tree. The key helpers turn (time, value)
 * lists into curves in `tracks`, and the longest curve sets the clip's length. A caller passes its
 * running time through WrapTime first and gives the result to Apply, which finds each track's
 * object by path, evaluates the curves and writes the value with Set.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

void AnimationClip::AddVectorKeys(const std::string& path, AnimationProperty property,
                                  const std::vector<std::pair<float, Vector3>>& keys) {
  std::vector<std::pair<float, float>> xs, ys, zs;
  for (const auto& [t, v] : keys) xs.emplace_back(t, v.x), ys.emplace_back(t, v.y), zs.emplace_back(t, v.z);
  tracks.push_back({path, property, AnimationCurve::Lines(xs), AnimationCurve::Lines(ys), AnimationCurve::Lines(zs)});
}

void AnimationClip::AddAlphaKeys(const std::string& path, const std::vector<std::pair<float, float>>& keys) {
  // The empty y and z curves evaluate to 0 and have length 0, so they leave the clip's length
  // alone.
  tracks.push_back({path, AnimationProperty::Alpha, AnimationCurve::Lines(keys), {}, {}});
}

void AnimationClip::AddActiveKeys(const std::string& path, const std::vector<std::pair<float, bool>>& keys) {
  // Steps: each value holds until the next key.
  std::vector<Keyframe> k;
  for (size_t i = 0; i < keys.size(); ++i) {
    const float v = keys[i].second ? 1.0f : 0.0f;
    k.push_back({keys[i].first, v, 0, 0});
    // A second key just before the next one holds the value flat: (0, on), (1, off) becomes 1 at
    // 0, 1 just below 1 and 0 at 1, with no ramp between.
    if (i + 1 < keys.size()) k.push_back({std::nextafter(keys[i + 1].first, -1e9f), v, 0, 0});
  }
  tracks.push_back({path, AnimationProperty::Active, AnimationCurve(std::move(k)), {}, {}});
}

float AnimationClip::length() const {
  float len = 0;
  for (const auto& t : tracks) len = std::max({len, t.x.length(), t.y.length(), t.z.length()});
  return len;
}

float AnimationClip::WrapTime(float time) const {
  const float len = length();
  if (len <= 0) return 0;
  switch (wrapMode) {
    case WrapMode::Loop:
      // Rounding down also wraps negative times: with length 2, 5 gives 1 and -0.5 gives 1.5.
      return time - std::floor(time / len) * len;
    case WrapMode::PingPong: {
      // One period is there and back: with length 2, time 3 folds back to 1 and time 5 starts over
      // at 1.
      const float t = time - std::floor(time / (2 * len)) * 2 * len;
      return t > len ? 2 * len - t : t;
    }
    default:
      return std::clamp(time, 0.0f, len);
  }
}

GameObject* AnimationClip::Resolve(GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  return path.empty() ? root : root->FindChild(path);
}

Vector3 AnimationClip::Current(GameObject* target, AnimationProperty property) {
  Transform& t = target->transform();
  switch (property) {
    case AnimationProperty::Position:
      return t.localPosition;
    case AnimationProperty::Rotation:
      return t.localEulerAngles;
    case AnimationProperty::Scale:
      return t.localScale;
    case AnimationProperty::Alpha:
      // When reading, a widget's alpha comes before a panel's, while Set writes both.
      if (const UIWidget* w = target->GetComponent<UIWidget>()) return {w->color.a, 0, 0};
      if (const UIPanel* p = target->GetComponent<UIPanel>()) return {p->alpha, 0, 0};
      return {1, 0, 0};
    case AnimationProperty::Active:
      return {target->activeSelf() ? 1.0f : 0.0f, 0, 0};
  }
  return {};
}

void AnimationClip::Set(GameObject* target, AnimationProperty property, const Vector3& v) {
  Transform& t = target->transform();
  switch (property) {
    case AnimationProperty::Position:
      t.localPosition = v;
      break;
    case AnimationProperty::Rotation:
      t.localEulerAngles = v;
      break;
    case AnimationProperty::Scale:
      t.localScale = v;
      break;
    case AnimationProperty::Alpha:
      if (UIWidget* w = target->GetComponent<UIWidget>()) w->color.a = Mathf::Clamp01(v.x);
      if (UIPanel* p = target->GetComponent<UIPanel>()) p->alpha = Mathf::Clamp01(v.x);
      break;
    case AnimationProperty::Active:
      // SetActive is called only on a real change, not at every step.
      if ((v.x >= 0.5f) != target->activeSelf()) target->SetActive(v.x >= 0.5f);
      break;
  }
}

void AnimationClip::Apply(GameObject* root, float time) const {
  // Paths are looked up on every call and a track whose object is missing is skipped; of two
  // tracks on one property, the later wins.
  for (const auto& track : tracks)
    if (GameObject* target = Resolve(root, track.path)) Set(target, track.property, track.Evaluate(time));
}
