#pragma once
// State that would otherwise be a process-wide static (a random source, the render settings,
// a list of live renderers) lives in the World instead, so that two worlds in one process
// (two tests, a tool beside the game) never share it:
//
//   struct RandomState { std::mt19937 engine{12345u}; };
//   std::mt19937& engine = WorldService<RandomState>().engine;
//
// The object is made with T's default constructor the first time a world asks for it and
// dies with that world. Main thread only.
#include <memory>

#include "engine/core/World.h"

template <class T>
T& WorldService(World& world = World::Current()) {
  if (T* existing = world.GetService<T>()) return *existing;
  auto made = std::make_shared<T>();
  T& ref = *made;
  world.SetService<T>(std::move(made));
  return ref;
}
