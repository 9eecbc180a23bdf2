/*
 * Tests ray casts, pointer presses and trigger contacts against box and sphere colliders. Shapes
 * follow their object's position, rotation and scale, and the expected values are worked out from
 * that geometry. Ray casts answer directly, pointer events go through the installed PhysicsSystem,
 * and trigger contacts are reported during a step. A Recorder collects the callbacks in one
 * string, so both their order and their number are compared.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace {
// The size is the full edge length, so a unit box at z = 4 starts at z = 3.5.
GameObject* Box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}) {
  GameObject* go = GameObject::Create(name);
  go->transform().localPosition = pos;
  go->AddComponent<BoxCollider>()->size = size;
  return go;
}

class Recorder : public Component, public PhysicsEvents {
 public:
  std::string log;
  void OnTriggerEnter(Collider* other) override { log += "enter:" + other->name() + " "; }
  void OnTriggerExit(Collider* other) override { log += "exit:" + other->name() + " "; }
  void OnMouseDown() override { log += "down "; }
  void OnMouseDrag() override { log += "drag "; }
  void OnMouseUp() override { log += "up "; }
  void OnMouseUpAsButton() override { log += "button "; }
};
}  // namespace

TEST(Physics, RaycastHitsTheNearestCollider) {
  TestWorld tw;
  // Created before "near", so a cast that took the first collider it met would fail.
  Box("far", {0, 0, 10});
  Box("near", {0, 0, 4});
  GameObject* ball = GameObject::Create("ball");
  ball->transform().localPosition = {3, 0, 2};
  // The scale doubles the radius of 0.5 to 1, which puts the near side of the ball at z = 2 - 1 =
  // 1.
  ball->transform().localScale = {2, 2, 2};
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  GameObject* turned = Box("turned", {-3, 0, 6}, {1, 1, 4});
  turned->transform().localEulerAngles = {0, 90, 0};  // long side now along x

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);
  // The nearest face is 3.5 away, outside the limit of 3.
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 3.0f));  // beyond maxDistance
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, hit));       // behind

  ASSERT_TRUE(Physics::Raycast({{3, 0, -5}, {0, 0, 1}}, hit));  // scaled sphere: radius 1
  EXPECT_EQ(hit.gameObject()->name(), "ball");
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-4);
  // Turned, the box spans x from -5 to -1, so a ray at -4.5 hits it; unturned it would reach only
  // to -3.5. Its front is at z = 5.5, which is 10.5 from the start at -5.
  ASSERT_TRUE(Physics::Raycast({{-4.5f, 0, -5}, {0, 0, 1}}, hit));  // inside the turned box's reach
  EXPECT_EQ(hit.gameObject()->name(), "turned");
  EXPECT_NEAR(hit.distance, 10.5f, 1e-3);

  // A switched-off object no longer blocks the ray.
  GameObject::Find("near")->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "far");
}

TEST(Physics, ScreenRayAndPointerPressOnColliders) {
  TestWorld tw;
  PhysicsSystem* physics = PhysicsSystem::Install(tw.world());
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform().localPosition = {0, 2, -10};
  auto* cam = camGo->AddComponent<Camera>();
  cam->pixelWidth = 540;
  cam->pixelHeight = 960;
  GameObject* piece = Box("piece", {1.5f, 0, 5});
  auto* rec = piece->AddComponent<Recorder>();
  GameObject* blocker = Box("other", {-1.5f, 0, 5});
  tw.Step();

  // A round trip: the piece's centre is projected to the screen, and the ray back through that
  // point must hit the piece.
  const Vector3 sp = cam->WorldToScreenPoint({1.5f, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Physics::ScreenPointToRay({sp.x, sp.y}), hit));
  EXPECT_EQ(hit.gameObject(), piece);

  // A pointer reaches the collider under it.
  physics->Pointer(0, TouchPhase::Began, {sp.x, sp.y});
  physics->Pointer(0, TouchPhase::Moved, {sp.x + 5, sp.y});
  // Released 5 pixels away but still over the piece, so the press also counts as a button click.
  physics->Pointer(0, TouchPhase::Ended, {sp.x + 5, sp.y});
  EXPECT_EQ(rec->log, "down drag up button ");
  const Vector3 other = cam->WorldToScreenPoint(blocker->transform().position());
  rec->log.clear();
  physics->Pointer(0, TouchPhase::Began, {sp.x, sp.y});
  // The piece that took the press still hears the release, but gets no click because the pointer
  // is over the other box.
  physics->Pointer(0, TouchPhase::Ended, {other.x, other.y});  // released elsewhere
  EXPECT_EQ(rec->log, "down up ");
}

TEST(Physics, TriggersReportEnterAndExitOnce) {
  TestWorld tw;
  GameObject* pointer = GameObject::Create("pointer");
  auto* trigger = pointer->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 0.5f;
  auto* rec = pointer->AddComponent<Recorder>();
  GameObject* peg = Box("peg", {3, 0, 0}, {0.2f, 0.2f, 0.2f});
  auto* pegRec = peg->AddComponent<Recorder>();
  GameObject* turned = Box("bar", {0, -3, 0}, {4, 0.2f, 0.2f});
  turned->transform().localEulerAngles = {0, 0, 45};
  tw.Step();
  EXPECT_EQ(rec->log, "");

  // The peg's half size is 0.1, so its near face is at 0.45, within the radius of 0.5.
  peg->transform().localPosition = {0.55f, 0, 0};  // box edge inside the sphere
  tw.Step();
  // The overlap lasts through a second step, which must not report another enter.
  tw.Step();
  EXPECT_EQ(rec->log, "enter:peg ");
  // Both objects are told, although only the pointer's collider is a trigger.
  EXPECT_EQ(pegRec->log, "enter:pointer ");
  peg->transform().localPosition = {3, 0, 0};
  tw.Step();
  EXPECT_EQ(rec->log, "enter:peg exit:peg ");

  // A rotated box touches only along its diagonal.
  rec->log.clear();
  // This point lies on the bar's axis, about 1.7 from its centre and inside its half length of 2.
  // The mirrored point further down is just as far from the centre but 1.7 off the axis. An
  // upright box around the bar would hold both, so only a test that respects the rotation passes.
  pointer->transform().localPosition = {-1.2f, -1.2f, 0};
  turned->transform().localPosition = {0, 0, 0};
  tw.Step();
  EXPECT_EQ(rec->log, "enter:bar ");
  pointer->transform().localPosition = {-1.2f, 1.2f, 0};
  tw.Step();
  EXPECT_EQ(rec->log, "enter:bar exit:bar ");

  // Two boxes, one a trigger.
  rec->log.clear();
  GameObject* a = Box("a", {10, 0, 0});
  a->GetComponent<BoxCollider>()->isTrigger = true;
  auto* aRec = a->AddComponent<Recorder>();
  GameObject* b = Box("b", {10.8f, 0.8f, 0});
  b->transform().localEulerAngles = {0, 0, 45};  // its edge x + y = 10.89 cuts the corner (10.5, 0.5)
  tw.Step();
  EXPECT_EQ(aRec->log, "enter:b ");
  // Moves that edge out to about x + y = 11.49, past the corner of a, where the sum is 11.
  b->transform().localPosition = {11.3f, 0.9f, 0};
  tw.Step();
  EXPECT_EQ(aRec->log, "enter:b exit:b ");
}
