#pragma once
// Long-lived singletons that create their own object under a fixed name on first use and
// survive scene loads:
//
//   NetTime* NetTime::Instance() { return PersistentSingleton<NetTime>("NetTime"); }
//
// The instance belongs to the current world and is forgotten when its object is destroyed.
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

template <class T>
T* FindSingleton() {
  auto& map = World::Current().singletons();
  auto it = map.find(typeid(T));
  return it == map.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
void RegisterSingleton(T* instance) {
  World::Current().singletons()[typeid(T)] = instance;
}

template <class T>
T* PersistentSingleton(const char* objectName) {
  if (T* existing = FindSingleton<T>()) return existing;
  GameObject* go = GameObject::Create(objectName);
  GameObject::DontDestroyOnLoad(go);
  T* instance = go->AddComponent<T>();
  RegisterSingleton<T>(instance);
  return instance;
}
