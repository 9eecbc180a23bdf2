#pragma once
// A looping background player: named states, each a clip, one playing at a time at
// `speed` (0 freezes it where it is). The first state added plays from the start.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

class Animator : public Component {
 public:
  float speed = 1.0f;

  void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip);
  bool Play(const std::string& name);
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  void Step(float deltaTime);

 protected:
  void LateUpdate() override;

 private:
  std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> states_;
  std::string current_;
  float time_ = 0;
};
