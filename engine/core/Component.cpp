/*
 * Runs a component's life cycle, its delayed calls and its routines. Changes from SetEnabled or
 * the object's hierarchy meet in RefreshLive, which compares the wanted state with live_ and calls
 * the matching hooks. Timers sit in the world's table with their slots in timers_, while routines
 * are held here and the world is told which one is running. Both reach the world through
 * gameObject_, so the component must be attached before they are used.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

// Brings the component's steps in line with its object's state: Awake the first time the
// object is active, OnEnable/OnDisable on every change of "active and enabled", and a place
// in the start queue the first time it is live.
void Component::RefreshLive() {
  if (destroyed_ || !gameObject_) return;
  if (!awoken_ && gameObject_->activeInHierarchy()) {
    // Set before the call, so a SetEnabled inside Awake doesn't run Awake again, and an Awake that
    // throws isn't retried.
    awoken_ = true;
    try {
      Awake();
    } catch (const std::exception& e) {
      Log::Error(name() + ": Awake failed: " + e.what());
    }
    if (destroyed_) return;
  }
  const bool shouldLive = isActiveAndEnabled();
  if (shouldLive == live_) return;
  // Changed before the hooks run, so a nested RefreshLive compares against the new state.
  live_ = shouldLive;
  try {
    if (live_) {
      OnEnable();
      if (!started_ && !startQueued_) gameObject_->world_->QueueStart(this);
    } else {
      OnDisable();
    }
  } catch (const std::exception& e) {
    Log::Error(name() + ": OnEnable/OnDisable failed: " + e.what());
  }
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  World& w = *gameObject_->world_;
  // The interval of -1 can't come from InvokeRepeating, which clamps its rate to 0 or more. A
  // negative delay counts as 0: at time 10, a delay of -2 is due at 10.
  w.AddTimer(this, name, w.time().time + std::max(0.0f, delay), -1, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  World& w = *gameObject_->world_;
  w.AddTimer(this, name, w.time().time + std::max(0.0f, delay), std::max(0.0f, rate), std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
  World& w = *gameObject_->world_;
  // ReleaseTimer can shorten timers_, so the walk goes down from the end and checks the index
  // again.
  for (int i = int(timers_.size()) - 1; i >= 0; --i)
    if (i < int(timers_.size()) && w.timerSlots_[timers_[i]].name == name) w.ReleaseTimer(timers_[i]);
}

void Component::CancelInvoke() {
  World& w = *gameObject_->world_;
  while (!timers_.empty()) w.ReleaseTimer(timers_.back());
}

bool Component::IsInvoking(const std::string& name) const {
  const World& w = *gameObject_->world_;
  for (int slot : timers_)
    if (w.timerSlots_[slot].name == name) return true;
  return false;
}

bool Component::IsInvoking() const { return !timers_.empty(); }

void Component::StartCoroutine(const std::string& name, Routine routine) {
  if (!routine.valid()) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Coroutine '" + name + "' couldn't be started because the the game object '" + this->name() +
                 "' is inactive!");
    return;
  }
  World& w = *gameObject_->world_;
  auto entry = std::make_unique<NamedRoutine>(NamedRoutine{name, std::move(routine)});
  // The entry is on the heap, so this pointer holds even if the routine starts others and
  // routines_ reallocates.
  NamedRoutine* raw = entry.get();
  if (!routineOwner_) {
    routineOwner_ = true;
    w.routineOwners_.push_back(this);
  }
  routines_.push_back(std::move(entry));
  // Starts nest when a routine starts another, so the outer one is put back afterwards.
  Routine* previous = w.runningRoutine_;
  w.runningRoutine_ = &raw->routine;
  raw->routine.Resume(w.time().time, w.time().unscaledTime);
  w.runningRoutine_ = previous;
}

// A routine that stops itself (or is stopped while it runs) is only marked; its frame is
// freed by the routines step once it has suspended.
void Component::StopRoutine(std::unique_ptr<NamedRoutine>& r) {
  // Stopping leaves an empty slot instead of erasing it, so callers can stop routines while
  // looping over routines_.
  if (!r) return;
  if (gameObject_ && gameObject_->world_->runningRoutine_ == &r->routine) {
    r->stopped = true;
  } else {
    r.reset();
  }
}

void Component::StopCoroutine(const std::string& name) {
  for (auto& r : routines_)
    if (r && r->name == name) StopRoutine(r);
}

void Component::StopAllCoroutines() {
  for (auto& r : routines_) StopRoutine(r);
}

bool Component::IsRunningCoroutine(const std::string& name) const {
  for (const auto& r : routines_)
    if (r && !r->stopped && r->name == name && !r->routine.done()) return true;
  return false;
}

void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
  messages_.emplace_back(method, std::move(handler));
}
