#pragma once
// The engine's context: every object, the frame loop, time, delayed calls, routines, scene
// loading, messages and the services that platform layers attach. Exactly one world is
// current at a time (the game's, or a test's fresh one); the static helpers of the engine
// (Time, GameObject::Find, SceneManager, ...) act on it.
//
// One frame, in this order:
//   1. time advances from the clock; the dispatcher is drained; Input hooks run
//   2. Start of every component due to start; then PreUpdate hooks
//   3. Update
//   4. delayed calls, then routines
//   5. LateUpdate; then PostUpdate hooks
//   6. deferred destroys
//   7. a requested scene load
//   8. EndOfFrame hooks (store commit, ...), then Render hooks
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/MainThreadDispatcher.h"

class Component;
class GameObject;
class Routine;

enum class FramePhase { Input, PreUpdate, PostUpdate, EndOfFrame, Render };

struct TimeState {
  double time = 0;  // scaled seconds since the world started
  double unscaledTime = 0;
  float deltaTime = 0;  // scaled, of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  int targetFrameRate = -1;
  double realtimeSinceStartup = 0;
};

class World {
 public:
  explicit World(std::unique_ptr<Clock> clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  // Makes this world current (the constructor does so too).
  void MakeCurrent();

  // Runs one frame, taking the frame time from the clock.
  void Frame();
  Clock& clock() { return *clock_; }
  TimeState& time() { return time_; }

  // Hooks of the platform layers, run in the given phase of every frame, in adding order.
  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  // Services: one shared object per type (the audio mixer, the preference store, ...).
  template <class T>
  void SetService(std::shared_ptr<T> service) {
    services_[typeid(T)] = std::move(service);
  }
  template <class T>
  T* GetService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Singletons that create their own object under a fixed name (see Singleton.h).
  std::map<std::type_index, Component*>& singletons() { return singletons_; }

  MainThreadDispatcher& dispatcher() { return *dispatcher_; }
  std::shared_ptr<MainThreadDispatcher> dispatcherShared() { return dispatcher_; }

  // Scenes.
  void RegisterScene(const std::string& name, std::function<void()> builder);
  bool HasScene(const std::string& name) const;
  void RequestLoad(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  // Loads a scene at once (start-up, tests): destroys what does not survive, runs the builder,
  // then the scene-loaded listeners.
  void LoadSceneNow(const std::string& name);
  // Runs after every scene load, with the scene's name, in adding order. `owner`: the listener
  // is dropped once this token expires (Component::LifeToken()); empty keeps it until removed.
  int AddSceneLoaded(std::function<void(const std::string&)> listener, std::weak_ptr<void> owner = {});
  void RemoveSceneLoaded(int id);

  // Messages: calls `method` on every component of the first object named `objectName`
  // that registered it. A missing object or method is logged.
  void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t pendingTimerCount() const;
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

 private:
  friend class Component;
  friend class GameObject;

  struct TimerSlot {
    Component* owner = nullptr;
    std::string name;
    std::function<void()> fn;
    double due = 0;
    float rate = -1;      // < 0: once
    int ownerIndex = -1;  // place in owner->timers_
    uint32_t generation = 0;
    bool used = false;
  };
  struct TimerEntry {
    double due;
    uint64_t order;  // ties fire in scheduling order
    int slot;
    uint32_t generation;
    bool operator<(const TimerEntry& o) const { return due != o.due ? due < o.due : order < o.order; }
  };

  int AddTimer(Component* owner, const std::string& name, double due, float rate, std::function<void()> fn);
  void FreeTimer(int slot);
  // Removes the timer from its owner's list (in constant time) and frees its slot.
  void ReleaseTimer(int slot);
  void RunTimers();
  void RunRoutines();
  void RunStarts();
  void RunUpdates(bool late);
  void FlushDestroys();
  void EndComponent(Component* c);
  void DestroyNow(GameObject* object);
  void RegisterComponent(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);
  void RunHooks(FramePhase phase);

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  double lastClock_ = 0;
  bool firstFrame_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // update order = creation order; null when gone
  bool componentsDirty_ = false;
  std::vector<Component*> startQueue_;
  std::vector<Component*> routineOwners_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;

  std::vector<TimerSlot> timerSlots_;
  std::vector<int> freeTimerSlots_;
  // Pending timers, unordered; each frame the due ones are taken out and fired in order.
  // Cheaper than a heap when many fire together, and the pending count stays small in play.
  std::vector<TimerEntry> timerEntries_;
  std::vector<TimerEntry> dueTimers_;
  uint64_t timerOrder_ = 0;

  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  struct SceneListener {
    int id;
    std::function<void(const std::string&)> fn;
    std::weak_ptr<void> owner;
    bool owned;
  };
  std::vector<SceneListener> sceneLoaded_;

  // The last object found for each tag by GameObject::FindWithTag; checked before it is used
  // and dropped when its object is freed, so a look-up per spawned note does not walk every object.
  std::map<std::string, GameObject*, std::less<>> tagCache_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::map<std::type_index, Component*> singletons_;
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  std::map<std::string, std::function<void()>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  bool quit_ = false;
  World* previous_ = nullptr;
  Routine* runningRoutine_ = nullptr;
};
