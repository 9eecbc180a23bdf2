/*
 * Plays named clips on a game object and blends those that overlap. Each clip has a state with its
 * own time, weight and target weight; Play and CrossFade set these, and Step, run from LateUpdate,
 * moves them on by the frame time. Apply then samples the enabled states and writes the weighted
 * result to the animated objects. States that have ended or faded out are switched off after that
 * write, so their last pose is still shown.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
  if (!c) return;
  const std::string n = name.empty() ? c->name() : name;
  // Adding under a name in use swaps the clip in place: pointers to the state stay valid, and its
  // time, weight and enabled flag carry on.
  if (AnimationState* existing = GetState(n)) {
    existing->clip = c;
    existing->wrapMode = c->wrapMode;
    return;
  }
  // Each state is allocated on its own, so pointers given out by GetState stay good when the
  // vector grows.
  auto s = std::make_unique<AnimationState>();
  s->name = n;
  s->wrapMode = c->wrapMode;
  s->clip = std::move(c);
  states_.push_back(std::move(s));
  // The first clip added becomes the default that Play() and Start use, unless one was named
  // before.
  if (clip.empty()) clip = n;
}

AnimationState* Animation::GetState(const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

std::vector<AnimationState*> Animation::states() {
  std::vector<AnimationState*> out;
  for (auto& s : states_) out.push_back(s.get());
  return out;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& name) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warning("Animation: no clip named " + name + " on " + this->name());
    return false;
  }
  for (auto& s : states_) {
    s->enabled = false;
    s->weight = s->targetWeight_ = 0;
  }
  target->enabled = true;
  target->time = 0;
  target->weight = target->targetWeight_ = 1;
  target->fadeRate_ = 0;
  // Writes the first pose at once instead of leaving the old one until the next Step.
  Apply();
  return true;
}

void Animation::CrossFade(const std::string& name, float fade) {
  AnimationState* target = GetState(name);
  if (!target) {
    Log::Warning("Animation: no clip named " + name + " on " + this->name());
    return;
  }
  // A zero fade would divide by zero below, so it becomes an immediate switch.
  if (fade <= 0) {
    Play(name);
    return;
  }
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    s->targetWeight_ = 0;
    s->fadeRate_ = 1.0f / fade;
  }
  // A target already playing keeps its time and weight and fades on from there. At a fade of 0.5
  // the rate is 2 per second, so a weight of 0.4 reaches 1 after 0.3 seconds.
  if (!target->enabled) {
    target->enabled = true;
    target->time = 0;
    target->weight = 0;
  }
  target->targetWeight_ = 1;
  target->fadeRate_ = 1.0f / fade;
}

// Nothing is applied here, so the animated properties keep the values last written.
void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0;
    s->weight = s->targetWeight_ = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0;
    s->weight = s->targetWeight_ = 0;
  }
}

bool Animation::IsPlaying(const std::string& name) const {
  for (const auto& s : states_)
    if (s->name == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Start() {
  if (playAutomatically && !clip.empty() && !isPlaying()) Play();
}

void Animation::LateUpdate() { Step(Time::deltaTime()); }

void Animation::Step(float dt) {
  if (!isPlaying()) return;
  for (auto& s : states_) {
    if (!s->enabled) continue;
    s->time += dt * s->speed;
    if (s->weight != s->targetWeight_) {
      const float change = s->fadeRate_ * dt;
      // The clamp to the target keeps a long frame from overshooting, so the weight lands exactly
      // on it and the fade ends.
      s->weight = s->weight < s->targetWeight_ ? std::min(s->targetWeight_, s->weight + change)
                                               : std::max(s->targetWeight_, s->weight - change);
    }
  }
  Apply();
  for (auto& s : states_) {
    if (!s->enabled) continue;
    const bool faded = s->targetWeight_ == 0 && s->weight <= 0;
    const float len = s->length();
    // Played backwards, a Once clip ends at time 0 instead of at its length.
    const bool ended = s->wrapMode == WrapMode::Once && (s->speed >= 0 ? s->time >= len : s->time <= 0);
    if (faded || ended) {
      s->enabled = false;
      s->weight = s->targetWeight_ = 0;
      s->time = 0;
    }
  }
}

void Animation::Apply() {
  // Blend every animated property over the playing states by weight; where the weights add
  // up to less than 1, the rest is the value the property has now.
  struct Blend {
    GameObject* target;
    AnimationProperty property;
    Vector3 sum{0, 0, 0};
    float weight = 0;
    float bestWeight = -1;
    Vector3 best{0, 0, 0};
  };
  std::vector<Blend> blends;
  for (auto& s : states_) {
    if (!s->enabled || !s->clip || s->weight <= 0) continue;
    // Works on a copy so that the state's wrap mode decides the time without changing the clip,
    // which other objects may share.
    AnimationClip probe = *s->clip;
    probe.wrapMode = s->wrapMode;
    const float t = probe.WrapTime(s->time);
    for (const auto& track : s->clip->tracks) {
      GameObject* target = AnimationClip::Resolve(gameObject(), track.path);
      if (!target) continue;
      auto it = std::find_if(blends.begin(), blends.end(),
                             [&](const Blend& b) { return b.target == target && b.property == track.property; });
      if (it == blends.end()) {
        blends.push_back({target, track.property});
        it = blends.end() - 1;
      }
      const Vector3 v = track.Evaluate(t);
      it->sum += v * s->weight;
      it->weight += s->weight;
      // Ties keep the earlier state's value, and starting from -1 lets the first sample in.
      if (s->weight > it->bestWeight) it->bestWeight = s->weight, it->best = v;
    }
  }
  for (auto& b : blends) {
    // An on/off value cannot be averaged, so the state with the greatest weight decides it.
    if (b.property == AnimationProperty::Active) {
      AnimationClip::Set(b.target, b.property, b.best);
      continue;
    }
    // Weights of 1 and 0.5 on values 10 and 4 give 12 / 1.5 = 8. A lone weight of 0.25 on value 8,
    // over a current 4, gives 2 + 4 * 0.75 = 5.
    Vector3 v =
        b.weight >= 1.0f ? b.sum / b.weight : b.sum + AnimationClip::Current(b.target, b.property) * (1.0f - b.weight);
    AnimationClip::Set(b.target, b.property, v);
  }
}
