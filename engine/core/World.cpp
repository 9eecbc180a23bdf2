/*
 * Runs a world of game objects one frame at a time. Frame advances the clock, then goes in fixed
 * order through posted actions, starts, updates, timers, routines, late updates, destroys and a
 * pending scene load, with hooks in between. Destroying has two parts: QueueDestroy only marks and
 * queues, and FlushDestroys runs the end steps and frees. Timers and component lists use slots,
 * indexes and null entries, so that removing one item does not disturb a loop in progress.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
World* g_current = nullptr;

// Runs one step of a component and turns an exception into an error line naming both, so that the
// components after it still get their turn.
template <class F>
void Guarded(Component* c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(c->name() + ": " + step + " failed: " + e.what());
  } catch (...) {
    Log::Error(c->name() + ": " + step + " failed");
  }
}
}  // namespace

// A Component's private steps, reached from the world only.
struct ComponentAccess {
  static void Start(Component* c) { c->Start(); }
  static void Update(Component* c) { c->Update(); }
  static void LateUpdate(Component* c) { c->LateUpdate(); }
  static void OnDisable(Component* c) { c->OnDisable(); }
  static void OnDestroy(Component* c) { c->OnDestroy(); }
};

World::World(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), dispatcher_(std::make_shared<MainThreadDispatcher>()) {
  // Worlds nest: this one remembers the world it displaces, and the destructor can make that one
  // current again.
  previous_ = g_current;
  g_current = this;
  lastClock_ = clock_->Now();
}

World::~World() {
  World* saved = g_current;
  // End steps may reach for World::Current(), so it must be this world while they run, even if
  // another was current.
  g_current = this;
  // Tear down in reverse creation order, running the end steps once.
  for (auto& go : objects_) go->pendingDestroy_ = true;
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      if (c->destroyed_) continue;
      c->StopAllCoroutines();
      if (c->live_) Guarded(c.get(), "OnDisable", [&] { ComponentAccess::OnDisable(c.get()); });
      c->live_ = false;
      if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { ComponentAccess::OnDestroy(c.get()); });
      c->destroyed_ = true;
    }
  }
  tagCache_.clear();
  objects_.clear();
  // If another world was current when this one was destroyed, it stays current.
  g_current = saved == this ? previous_ : saved;
}

// Needs a current world; CurrentOrNull is for callers that may have none.
World& World::Current() {
  assert(g_current && "no current world");
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void World::MakeCurrent() { g_current = this; }

int World::AddHook(FramePhase phase, std::function<void()> hook) {
  // Scene listeners take their ids from the same counter, so a hook and a listener do not share an
  // id.
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void World::RemoveHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }), hooks_.end());
}

void World::RunHooks(FramePhase phase) {
  // Hooks of one phase run in the order they were added.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) hooks_[i].fn();
}

void World::Frame() {
  MakeCurrent();
  const double now = clock_->Now();
  // The first frame takes no time, so setup between construction and that frame does not count as
  // game time.
  double dt = firstFrame_ ? 0.0 : now - lastClock_;
  firstFrame_ = false;
  lastClock_ = now;
  // A clock that steps back counts as standing still.
  if (dt < 0) dt = 0;
  time_.realtimeSinceStartup += dt;
  // A long stall is cut short for game time, while realtimeSinceStartup has already taken all of
  // it. With a 2 s stall, a limit of 0.1 and timeScale 0.5, unscaled is 0.1 and deltaTime 0.05.
  const float unscaled = float(std::min<double>(dt, time_.maximumDeltaTime));
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += double(time_.deltaTime);
  time_.frameCount += 1;

  // Posted actions come first, so the later steps of this frame already see their effects.
  dispatcher_->Drain();
  RunHooks(FramePhase::Input);
  // Must come before the updates, because RunUpdates skips components that have not started.
  RunStarts();
  RunHooks(FramePhase::PreUpdate);
  RunUpdates(false);
  RunTimers();
  RunRoutines();
  RunUpdates(true);
  RunHooks(FramePhase::PostUpdate);
  // Objects destroyed during the steps above are kept until here, so pointers to them hold through
  // the updates, timers and routines.
  FlushDestroys();
  if (!pendingScene_.empty()) {
    std::string name;
    // The request is taken out before loading, so one made by the builder or a listener is kept
    // for the next frame.
    name.swap(pendingScene_);
    LoadSceneNow(name);
  }
  RunHooks(FramePhase::EndOfFrame);
  RunHooks(FramePhase::Render);
}

void World::RegisterComponent(Component* c) {
  // The index lets EndComponent find this entry without a search.
  c->updateIndex_ = components_.size();
  components_.push_back(c);
}

void World::QueueStart(Component* c) {
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

// Start runs for every component that became live before this step, including those queued
// by other Starts. A component that is not live now keeps its place until it is.
void World::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<Component*> queue;
  queue.swap(startQueue_);
  for (size_t i = 0; i < queue.size(); ++i) {
    Component* c = queue[i];
    if (!c || c->destroyed_ || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      // Parked ones are looked at again after the next Start in this pass, which may have
      // activated them.
      startQueue_.push_back(c);
      continue;
    }
    // Set before the call, so a Start that throws is logged and not tried again.
    c->started_ = true;
    c->startQueued_ = false;
    Guarded(c, "Start", [&] { ComponentAccess::Start(c); });
    // Starts that queue more starts run them in this same step.
    if (!startQueue_.empty()) {
      for (Component* more : startQueue_) queue.push_back(more);
      startQueue_.clear();
    }
  }
}

void World::RunUpdates(bool late) {
  // Components added during this loop wait for their Start in the next frame.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->live_) continue;
    if (late) {
      Guarded(c, "LateUpdate", [&] { ComponentAccess::LateUpdate(c); });
    } else {
      Guarded(c, "Update", [&] { ComponentAccess::Update(c); });
    }
  }
}

// The slot holds the function and its owner, while the queue entry holds the due time, slot number
// and generation. A slot can be reused, so an entry counts only while its generation matches the
// slot's. A negative rate means a one-shot.
int World::AddTimer(Component* owner, const std::string& name, double due, float rate, std::function<void()> fn) {
  int slot;
  if (!freeTimerSlots_.empty()) {
    slot = freeTimerSlots_.back();
    freeTimerSlots_.pop_back();
  } else {
    slot = int(timerSlots_.size());
    timerSlots_.emplace_back();
  }
  TimerSlot& s = timerSlots_[slot];
  s.owner = owner;
  s.name = name;
  s.fn = std::move(fn);
  s.due = due;
  s.rate = rate;
  s.used = true;
  s.ownerIndex = -1;
  if (owner) {
    // Remembers the place in the owner's list, so that ReleaseTimer can remove it without a
    // search.
    s.ownerIndex = int(owner->timers_.size());
    owner->timers_.push_back(slot);
  }
  timerEntries_.push_back({due, timerOrder_++, slot, s.generation});
  return slot;
}

void World::ReleaseTimer(int slot) {
  TimerSlot& s = timerSlots_[slot];
  if (!s.used) return;
  if (Component* owner = s.owner) {
    auto& list = owner->timers_;
    const int at = s.ownerIndex;
    if (at >= 0 && at < int(list.size()) && list[at] == slot) {
      // The last item fills the gap and learns its new place: releasing slot 4 from [4, 7, 9]
      // leaves [9, 7], and slot 9 now has ownerIndex 0.
      list[at] = list.back();
      timerSlots_[list[at]].ownerIndex = at;
      list.pop_back();
    }
  }
  FreeTimer(slot);
}

void World::FreeTimer(int slot) {
  TimerSlot& s = timerSlots_[slot];
  if (!s.used) return;
  s.used = false;
  // Makes entries still queued for this slot stale; RunTimers drops them on its next pass, so
  // cancelling needs no search.
  s.generation++;
  s.fn = nullptr;
  s.owner = nullptr;
  freeTimerSlots_.push_back(slot);
}

size_t World::pendingTimerCount() const { return timerSlots_.size() - freeTimerSlots_.size(); }

void World::RunTimers() {
  // Timers follow scaled time, so a timeScale of 0 holds them.
  const double now = time_.time;
  // Drop cancelled entries and take out the due ones; what their calls schedule waits for
  // the next frame, so a repeating call fires at most once a frame however small its rate.
  auto live = [this](const TimerEntry& e) {
    const TimerSlot& s = timerSlots_[e.slot];
    return s.used && s.generation == e.generation;
  };
  dueTimers_.clear();
  size_t keep = 0;
  for (size_t i = 0; i < timerEntries_.size(); ++i) {
    const TimerEntry& e = timerEntries_[i];
    if (!live(e)) continue;
    if (e.due <= now) {
      dueTimers_.push_back(e);
    } else {
      // Kept entries move down within the same vector; keep cannot pass i, so no unread entry is
      // overwritten.
      timerEntries_[keep++] = e;
    }
  }
  timerEntries_.resize(keep);
  if (dueTimers_.empty()) return;
  std::sort(dueTimers_.begin(), dueTimers_.end());
  std::vector<TimerEntry> due;
  due.swap(dueTimers_);
  for (const TimerEntry& e : due) {
    if (!live(e)) continue;  // cancelled by an earlier call of this frame
    TimerSlot& s = timerSlots_[e.slot];
    Component* owner = s.owner;
    // The calls of an object on its way out do not run.
    if (owner && (owner->destroyed_ || owner->gameObject_->pendingDestroy_)) continue;
    const bool repeating = s.rate >= 0;
    // The call runs from a local because it may cancel its own timer, which clears the slot's
    // function. A repeating timer copies it, since the slot needs it again.
    std::function<void()> fn = repeating ? s.fn : std::move(s.fn);
    // A one-shot is over before it runs, so that it may schedule itself again by name.
    if (!repeating) ReleaseTimer(e.slot);
    try {
      if (fn) fn();
    } catch (const std::exception& ex) {
      Log::Error(std::string("delayed call failed: ") + ex.what());
    }
    if (repeating) {
      // Looked up again, because the call may have added slots, cancelled this one or let it be
      // reused.
      TimerSlot& again = timerSlots_[e.slot];
      if (again.used && again.generation == e.generation) {
        // Counted from the last due time, not from now, so late frames do not add up: due at 1.0
        // with rate 0.5 and run at 1.2, it is next due at 1.5.
        again.due = e.due + again.rate;
        timerEntries_.push_back({again.due, timerOrder_++, e.slot, e.generation});
      }
    }
  }
  // Gives the buffer back, so the next frame can reuse its capacity.
  due.clear();
  dueTimers_.swap(due);
}

void World::RunRoutines() {
  const double scaled = time_.time;
  const double unscaled = time_.unscaledTime;
  // The count is fixed here, so components that join the list during this pass are first visited
  // in the next frame.
  const size_t owners = routineOwners_.size();
  for (size_t i = 0; i < owners; ++i) {
    Component* c = routineOwners_[i];
    if (!c) continue;
    // New routines started while resuming are appended; they ran their first part already.
    const size_t n = c->routines_.size();
    for (size_t k = 0; k < n; ++k) {
      auto* entry = c->routines_[k].get();
      if (!entry || entry->stopped) continue;
      if (!entry->routine.Ready(scaled, unscaled)) continue;
      // Set only while a routine's body runs, and null again once it suspends or ends.
      runningRoutine_ = &entry->routine;
      entry->routine.Resume(scaled, unscaled);
      runningRoutine_ = nullptr;
    }
    auto& list = c->routines_;
    // Stopped and finished routines are erased after the loop, so that the index k stays right
    // while bodies run.
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r || r->stopped || r->routine.done(); }),
        list.end());
  }
  routineOwners_.erase(std::remove_if(routineOwners_.begin(), routineOwners_.end(),
                                      [](Component* c) {
                                        if (!c) return true;
                                        if (!c->routines_.empty()) return false;
                                        // The flag mirrors membership of routineOwners_ and must
                                        // change with it; EndComponent searches the list only when
                                        // it is set.
                                        c->routineOwner_ = false;
                                        return true;
                                      }),
                       routineOwners_.end());
}

void World::QueueDestroy(GameObject* object) {
  // A marked object is already queued together with its children, so queueing it twice is avoided
  // here.
  if (object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  // Children go in before their parent: for A with child B the queue becomes B, A, and end steps
  // run in that order.
  for (GameObject* child : object->children_) QueueDestroy(child);
  destroyQueue_.push_back(object);
}

void World::QueueDestroy(Component* component) {
  component->destroyed_ = true;  // hidden from look-ups at once; end steps at the end of the frame
  componentDestroyQueue_.push_back(component);
}

// Ends a component: its routines and delayed calls are gone, then OnDisable and OnDestroy.
void World::EndComponent(Component* c) {
  c->StopAllCoroutines();
  c->CancelInvoke();
  if (c->live_) {
    // Cleared before the call, so code reached from OnDisable already sees the component as not
    // live.
    c->live_ = false;
    Guarded(c, "OnDisable", [&] { ComponentAccess::OnDisable(c); });
  }
  // A component that was never awoken gets no OnDestroy.
  if (c->awoken_) Guarded(c, "OnDestroy", [&] { ComponentAccess::OnDestroy(c); });
  c->CancelInvoke();  // OnDestroy may have scheduled more
  c->StopAllCoroutines();
  c->destroyed_ = true;
  c->messages_.clear();
  // Nulled rather than erased, so the indexes of the other components hold until FlushDestroys
  // closes the gaps.
  if (c->updateIndex_ < components_.size() && components_[c->updateIndex_] == c) components_[c->updateIndex_] = nullptr;
  componentsDirty_ = true;
  if (c->routineOwner_) std::replace(routineOwners_.begin(), routineOwners_.end(), c, static_cast<Component*>(nullptr));
  if (c->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
  // The whole map is searched, since one component may be registered under several types.
  for (auto it = singletons_.begin(); it != singletons_.end();)
    it = it->second == c ? singletons_.erase(it) : std::next(it);
}

void World::FlushDestroys() {
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      GameObject* go = c->gameObject_;
      // Its end steps run now; the object no longer lists it.
      c->destroyed_ = false;
      c->enabled_ = false;
      EndComponent(c);
      auto& list = go->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    for (GameObject* go : objs) {
      for (auto& c : go->components_) {
        Component* raw = c.get();
        if (raw->destroyed_) continue;
        EndComponent(raw);
      }
    }
    // Detach and free, children first so that parents outlive their children's pointers.
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
      GameObject* go = *it;
      // Only the top of a destroyed subtree needs unlinking; a parent that is itself going takes
      // its child list with it.
      if (go->parent_ && !go->parent_->pendingDestroy_) {
        auto& siblings = go->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go), siblings.end());
      }
    }
    // Must come before the objects are freed, because the test reads the cached object.
    for (auto it = tagCache_.begin(); it != tagCache_.end();)
      it = it->second->pendingDestroy_ ? tagCache_.erase(it) : std::next(it);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& p) { return p->pendingDestroy_; }),
                   objects_.end());
  }
  if (componentsDirty_) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    // Closing gaps shifts entries: [a, null, b] becomes [a, b], so the updateIndex_ of b goes from
    // 2 to 1.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->updateIndex_ = i;
    componentsDirty_ = false;
  }
}

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
  // A name registered again gets the new builder.
  scenes_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

void World::RequestLoad(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // Only noted here, and Frame does the loading; the last valid request of a frame wins.
  pendingScene_ = name;
}

void World::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // Only roots are tested, as QueueDestroy takes the children along. A child's own dontDestroy_
  // therefore does not save it when its root goes.
  for (const auto& go : objects_)
    if (!go->parent_ && !go->dontDestroy_) QueueDestroy(go.get());
  // The old objects end before activeScene_ changes, so their end steps still see the old scene
  // name.
  FlushDestroys();
  activeScene_ = name;
  it->second();
  // A listener may add or remove listeners; run over a copy.
  std::vector<SceneListener> listeners = sceneLoaded_;
  for (const SceneListener& l : listeners) {
    if (l.owned && l.owner.expired()) continue;
    if (l.fn) l.fn(name);
  }
  std::erase_if(sceneLoaded_, [](const SceneListener& l) { return l.owned && l.owner.expired(); });
}

int World::AddSceneLoaded(std::function<void(const std::string&)> listener, std::weak_ptr<void> owner) {
  const int id = nextHookId_++;
  // An empty owner reads as expired, so this tells a listener without an owner, which stays until
  // removed by id, from one that ends with its owner. It must be read before owner is moved away.
  const bool owned = !owner.expired();
  sceneLoaded_.push_back({id, std::move(listener), std::move(owner), owned});
  return id;
}

void World::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const SceneListener& l) { return l.id == id; });
}

// Every matching handler on the object's components runs, not just the first.
void World::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  GameObject* target = GameObject::Find(objectName);
  if (!target) {
    Log::Error("SendMessage " + method + ": no object named " + objectName);
    return;
  }
  bool handled = false;
  for (const auto& c : target->components_) {
    if (c->destroyed_) continue;
    for (const auto& [name, handler] : c->messages_)
      if (name == method && handler) {
        // Set before the call, so a handler that throws is reported as failed and not also as
        // missing.
        handled = true;
        try {
          handler(text);
        } catch (const std::exception& e) {
          Log::Error("SendMessage " + method + " to " + objectName + " failed: " + e.what());
        }
      }
  }
  if (!handled) Log::Error("SendMessage " + method + " has no receiver on " + objectName);
}
