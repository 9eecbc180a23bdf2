#pragma once
// A curve of keyframes (time, value, in and out tangents), evaluated with cubic Hermite
// segments and clamped outside its first and last keys. Used by tweens and animation clips.
#include <vector>

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Straight lines between the given (time, value) points.
  static AnimationCurve Lines(const std::vector<std::pair<float, float>>& points);

  float Evaluate(float time) const;
  void AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float length() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};
