// What the render components hold without drawing anything: camera projection, the bend
// formula, materials, meshes and the particle simulation.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/UIDrawList.h"
#include "tests/support/TestWorld.h"

namespace {

Camera* MakeCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  Camera* cam = go->AddComponent<Camera>();
  cam->pixelWidth = 540;
  cam->pixelHeight = 960;
  return cam;
}

}  // namespace

TEST(CameraTest, GameAxesAppearOnScreenAsWritten) {
  TestWorld tw;
  Camera* cam = MakeCamera();
  // x right, y up, z forward: a point to the right and above lands right of and above centre.
  const Vector3 p = cam->WorldToScreenPoint({1, 1, 10});
  EXPECT_GT(p.x, 270.0f);
  EXPECT_GT(p.y, 480.0f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
  // Turned right by 90 degrees, the camera looks along +x.
  cam->transform().localEulerAngles = {0, 90, 0};
  EXPECT_NEAR(cam->WorldToScreenPoint({10, 0, 0}).x, 270.0f, 1e-2f);
  EXPECT_GT(cam->WorldToScreenPoint({10, 0, -1}).x, 270.0f);  // -z is now on the right
  // A ray through a projected point passes through the point.
  cam->transform().localPosition = {0.5f, 2, -3};
  cam->transform().localEulerAngles = {10, 20, 5};
  const Vector3 world{2, 1, 12};
  const Vector3 screen = cam->WorldToScreenPoint(world);
  const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
  const Vector3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
  EXPECT_NEAR(glm::length(along - world), 0.0f, 1e-3f);
}

TEST(CurvedTrackTest, BendGrowsWithSquaredDepthPastTheBias) {
  struct Case {
    float vBend, hBend, vBias, hBias, depth;
    Vector2 expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 100, {0, 0}},        {10, 0, 0, 0, 100, {0, 100}},  // 10 * 0.001 * 100^2
      {10, -5, 0, 0, 50, {-12.5f, 25}}, {10, 10, 40, 60, 50, {0, 1}},  // the horizontal bias is not yet reached
      {-4, 0, 20, 0, 10, {0, 0}},                                      // nearer than the bias: untouched
  };
  for (const Case& c : cases) {
    const CurvedTrack track{c.vBend, c.hBend, c.vBias, c.hBias};
    const Vector2 got = track.BendOffset(c.depth);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.depth;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.depth;
  }
}

TEST(MaterialTest, PropertiesAndPerRendererCopies) {
  TestWorld tw;
  auto shared = std::make_shared<Material>(MaterialKind::AlphaBlend, Color{1, 0, 0, 1});
  shared->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
  shared->SetTextureOffset("_MainTex", {0.25f, 0});
  EXPECT_EQ(shared->GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(shared->CombinedColor(), (Color{0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0.25f, 0));
  EXPECT_EQ(shared->GetColor("_Missing"), Color::white());

  auto mesh = Mesh::Box();
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>(mesh, shared);
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>(mesh, shared);
  a->material()->SetColor("_Color", Color{0, 1, 0, 1});
  EXPECT_EQ(b->sharedMaterial->color(), (Color{1, 0, 0, 1}));  // b still shares the original
  EXPECT_EQ(a->material()->GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // Only active renderers are drawn.
  EXPECT_EQ(MeshRenderer::all().size(), 2u);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(MeshRenderer::all().size(), 1u);
}

TEST(MeshTest, BuildersMakeClosedIndexedTriangles) {
  const std::shared_ptr<Mesh> meshes[] = {Mesh::Box({1, 2, 3}), Mesh::Quad(2, 1), Mesh::TrackSegment(4, 100, 20),
                                          Mesh::LongNoteTail(0.6f, 8, 0.05f, 8, 0.3f),
                                          Mesh::RoundedTile(1, 0.2f, 0.1f)};
  for (const auto& m : meshes) {
    ASSERT_FALSE(m->indices.empty());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
  }
  // The track runs from z 0 to its length with the rows needed for the bend.
  float zMax = 0;
  for (const MeshVertex& v : meshes[2]->vertices) zMax = std::max(zMax, v.position.z);
  EXPECT_FLOAT_EQ(zMax, 100.0f);
  EXPECT_EQ(meshes[2]->vertices.size(), 42u);
  // The tail fades to its end alpha.
  float minAlpha = 1;
  for (const MeshVertex& v : meshes[3]->vertices) minAlpha = std::min(minAlpha, v.color.a);
  EXPECT_NEAR(minAlpha, 0.3f, 1e-4f);
  EXPECT_TRUE(Mesh::ExtrudedTile({{0, 0}, {1, 0}}, 1)->indices.empty());
}

TEST(ParticleSystemTest, EmitsLivesAndFades) {
  TestWorld tw(0.1f);
  Random::InitState(7);
  GameObject* go = GameObject::Create("fx");
  go->transform().localPosition = {1, 2, 3};
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emissionRate = 20;
  ps->startLifetime = 1.0f;
  ps->startSpeed = 5;
  ps->spreadAngle = 0;
  ps->startColor = {1, 0.5f, 0, 1};
  ps->endColor = {1, 0.5f, 0, 0};
  tw.Step(5);  // 0.5 s at 20 per second
  EXPECT_EQ(ps->particleCount(), 10);
  const auto& first = ps->particles().front();
  EXPECT_NEAR(first.position.y, 2 + 5 * first.age, 1e-3f);  // straight up at the start speed
  EXPECT_NEAR(ps->ColorOf(first).a, 1 - first.age, 1e-4f);
  ps->Stop();
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 13);
  tw.Step(11);  // every particle outlives its one second
  EXPECT_EQ(ps->particleCount(), 0);
  ps->maxParticles = 4;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Stop(true);
  ps->maxParticles = 100;
  ps->emissionRate = 0;
  ps->burstOnPlay = 30;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 30);
}

TEST(UIDrawListTest, VirtualLayoutFitsTheScreenKeepingItsAspect) {
  UIDrawList list;  // 720 x 1280
  struct Case {
    int w, h;
    float sx, sy;  // a touch, pixels from the bottom-left
    float vx, vy;  // where it lands in the layout
  };
  const Case cases[] = {
      {540, 960, 270, 480, 0, 0},                // portrait, same aspect: centre
      {540, 960, 540, 960, 360, 640},            // top-right corner
      {1280, 720, 640 + 202.5f, 720, 360, 640},  // landscape: height limits, bars at the sides
      {360, 1280, 0, 640, -360, 0},              // tall: width limits
  };
  for (const Case& c : cases) {
    float x = 0, y = 0;
    list.ScreenToVirtual(c.sx, c.sy, c.w, c.h, x, y);
    EXPECT_NEAR(x, c.vx, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(y, c.vy, 1e-3f) << c.w << "x" << c.h;
  }
}
