/*
 * Keeps keyframes sorted by time and interpolates between neighbours. The factories only choose
 * tangents: matching slopes give straight lines, zero tangents an ease. Evaluate relies on the
 * time order, which the constructor and AddKey keep up.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

// Slopes are taken in the order given, before the constructor sorts, so points must come in
// ascending time; two at the same time get tangent 0 instead of a division by zero.
AnimationCurve AnimationCurve::Lines(const std::vector<std::pair<float, float>>& points) {
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < points.size(); ++i) {
    Keyframe k{points[i].first, points[i].second, 0, 0};
    if (i > 0) {
      const float dt = points[i].first - points[i - 1].first;
      k.inTangent = dt != 0 ? (points[i].second - points[i - 1].second) / dt : 0;
    }
    if (i + 1 < points.size()) {
      const float dt = points[i + 1].first - points[i].first;
      k.outTangent = dt != 0 ? (points[i + 1].second - points[i].second) / dt : 0;
    }
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

// The key goes after others of the same time, and its neighbours' tangents stay as they are.
void AnimationCurve::AddKey(Keyframe k) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
  keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The early returns above ensure that there is a key after `t` and one before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& x) { return v < x.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  // Tangents are per second, hence the dt factor below. With zero tangents, values 0 to 1 and s =
  // 0.25, the result is h01 = 0.15625.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
