#pragma once
// Named clips played on its object. Play(name) starts a clip from its beginning and stops the
// others; CrossFade(name, fade) brings a clip's weight to 1 over `fade` seconds while the
// others fade to 0, blending their values meanwhile; each state has its own speed. Clips are
// applied in LateUpdate, in scaled time. A Once clip stops at its end (leaving its last pose).
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

class AnimationState {
 public:
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float time = 0;
  float speed = 1;
  float weight = 0;
  bool enabled = false;  // playing
  WrapMode wrapMode = WrapMode::Once;

  float length() const { return clip ? clip->length() : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }

 private:
  friend class Animation;
  float targetWeight_ = 0;
  float fadeRate_ = 0;  // weight per second
};

class Animation : public Component {
 public:
  // The default clip, played by Play() and at start when `playAutomatically`.
  std::string clip;
  bool playAutomatically = false;

  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name = "");
  bool Play();
  bool Play(const std::string& name);
  void CrossFade(const std::string& name, float fade = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  AnimationState* GetState(const std::string& name);
  AnimationState* operator[](const std::string& name) { return GetState(name); }
  std::vector<AnimationState*> states();
  // Advances every playing state by `deltaTime` and applies the blend (LateUpdate does this).
  void Step(float deltaTime);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<std::unique_ptr<AnimationState>> states_;
  void Apply();
};
