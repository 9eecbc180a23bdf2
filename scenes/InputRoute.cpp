/*
 * Sends presses to the widgets first and the 3D colliders second; a marker service kept in the
 * world stops a second call from adding the handler, which holds the physics system by plain
 * pointer, again.
 */
#include "scenes/InputRoute.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/ui/UISystem.h"

namespace {
// Marks a world whose route is connected.
struct InputRouteConnected {};
}  // namespace

UISystem* InstallInputRoute(World& world) {
  InstallInput(world);
  UISystem* ui = UISystem::Install(world);
  PhysicsSystem* physics = PhysicsSystem::Install(world);
  if (world.GetService<InputRouteConnected>()) return ui;
  world.SetService(std::make_shared<InputRouteConnected>());
  ui->input().AddFallthrough(
      [physics](int id, PointerPhase phase, Vector2 screenPixel) { physics->Pointer(id, phase, screenPixel); });
  return ui;
}
