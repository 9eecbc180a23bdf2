#pragma once
// The base of everything attached to a GameObject. Override the steps you need:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when its object is destroyed (at the end of the frame)
// Delayed calls (Invoke*) and routines (StartCoroutine) belong to the component and are
// gone with it. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Whether its Start has run.
  bool started() const { return started_; }

  // Delayed calls by name, in scaled time. A delay of 0 runs in the next timers step.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // Routines by name. Starting one runs it at once up to its first wait. A second routine
  // under a name already running runs beside it; StopCoroutine(name) stops all of that name.
  void StartCoroutine(const std::string& name, Routine routine);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();
  bool IsRunningCoroutine(const std::string& name) const;

  // A handler that SendMessage(objectName, method, text) reaches on this component's object.
  void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);

  // A token that expires when this component is destroyed: hand it to work that finishes
  // later (an HTTP request, a host callback) so it can tell whether its owner is still there.
  std::weak_ptr<void> LifeToken() const { return life_; }

  template <class T>
  T* GetComponent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  friend struct ComponentAccess;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable called, OnDisable not yet
  bool destroyed_ = false;
  bool routineOwner_ = false;  // listed in the world's routine owners
  size_t updateIndex_ = 0;    // place in the world's update list
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  std::vector<int> timers_;  // slots in the world's timer table
  struct NamedRoutine {
    std::string name;
    Routine routine;
    bool stopped = false;
  };
  std::vector<std::unique_ptr<NamedRoutine>> routines_;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;

  void RefreshLive();
  void StopRoutine(std::unique_ptr<NamedRoutine>& r);
};
using Behaviour = Component;
