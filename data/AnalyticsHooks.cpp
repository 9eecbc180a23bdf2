/*
 * Looks the hooks up in the current World, first registering an empty set when it has none.
 */
#include "data/AnalyticsHooks.h"

#include <memory>

#include "engine/core/World.h"

AnalyticsHooks& AnalyticsHooks::Current() {
  World& world = World::Current();
  if (AnalyticsHooks* hooks = world.GetService<AnalyticsHooks>()) return *hooks;
  world.SetService(std::make_shared<AnalyticsHooks>());
  return *world.GetService<AnalyticsHooks>();
}
