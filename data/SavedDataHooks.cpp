/*
 * Looks up the World service and, when it is missing, registers an empty set before returning it.
 */
#include "data/SavedDataHooks.h"

#include <memory>

#include "engine/core/World.h"

SavedDataHooks& SavedDataHooks::Current() {
  World& world = World::Current();
  if (SavedDataHooks* hooks = world.GetService<SavedDataHooks>()) return *hooks;
  world.SetService(std::make_shared<SavedDataHooks>());
  return *world.GetService<SavedDataHooks>();
}
