/*
 * Creates the current World's slot table on the first call, then returns that same one.
 */
#include "data/PerWorld.h"

PerWorldSlots& PerWorldSlots::Current() {
  World& world = World::Current();
  if (PerWorldSlots* slots = world.GetService<PerWorldSlots>()) return *slots;
  world.SetService(std::make_shared<PerWorldSlots>());
  return *world.GetService<PerWorldSlots>();
}
