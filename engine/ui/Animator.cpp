/*
 * Steps one current clip each frame and writes its pose to the object; `time_` runs on unwrapped
 * and WrapTime folds it for the clip.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip) {
  states_.emplace_back(name, std::move(clip));
  if (current_.empty()) current_ = name;
}

// Restarts from 0 even when the state is already playing; an unknown name leaves the current state
// running.
bool Animator::Play(const std::string& name) {
  for (const auto& [n, c] : states_)
    if (n == name) {
      current_ = name;
      time_ = 0;
      return true;
    }
  Log::Warning("Animator: no state named " + name);
  return false;
}

void Animator::LateUpdate() { Step(Time::deltaTime()); }

void Animator::Step(float dt) {
  for (const auto& [n, c] : states_)
    if (n == current_ && c) {
      time_ += dt * speed;
      c->Apply(gameObject(), c->WrapTime(time_));
      return;
    }
}
