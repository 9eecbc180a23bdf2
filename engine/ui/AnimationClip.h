#pragma once
// A named clip of keyframes on objects under the animated one (path "" is the object itself,
// "Child/Grandchild" below it): local position, Euler rotation, scale, the alpha of a widget
// or panel, and the active flag (stepped: on while the curve is 0.5 or more).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/AnimationCurve.h"

class GameObject;

enum class AnimationProperty { Position, Rotation, Scale, Alpha, Active };
enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationTrack {
  std::string path;
  AnimationProperty property = AnimationProperty::Position;
  AnimationCurve x, y, z;  // Alpha and Active use x only

  Vector3 Evaluate(float time) const { return {x.Evaluate(time), y.Evaluate(time), z.Evaluate(time)}; }
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once) : wrapMode(wrap), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  WrapMode wrapMode;
  std::vector<AnimationTrack> tracks;

  // Straight-line keys: (time, value) pairs.
  void AddVectorKeys(const std::string& path, AnimationProperty property,
                     const std::vector<std::pair<float, Vector3>>& keys);
  void AddAlphaKeys(const std::string& path, const std::vector<std::pair<float, float>>& keys);
  void AddActiveKeys(const std::string& path, const std::vector<std::pair<float, bool>>& keys);

  // The last key time over all tracks.
  float length() const;
  // Clip time for a playing time under the clip's wrap mode.
  float WrapTime(float time) const;

  // Applies every track at `time` (already wrapped) to the objects under `root`.
  void Apply(GameObject* root, float time) const;
  static GameObject* Resolve(GameObject* root, const std::string& path);
  static Vector3 Current(GameObject* target, AnimationProperty property);
  static void Set(GameObject* target, AnimationProperty property, const Vector3& value);

 private:
  std::string name_;
};
