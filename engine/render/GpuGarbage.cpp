/*
 * Looks up the world's list, tolerating that no world is current.
 */
#include "engine/render/GpuGarbage.h"

#include "engine/core/WorldService.h"

GpuGarbage* GpuGarbage::Current() {
  World* world = World::CurrentOrNull();
  return world ? &WorldService<GpuGarbage>(*world) : nullptr;
}
