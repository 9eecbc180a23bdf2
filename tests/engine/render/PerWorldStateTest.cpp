// Two worlds in one process (two tests, a tool beside the game) share none of the engine's
// per-world state: bend values, render settings, the live renderer lists, GPU garbage, the
// particle texture, the random sequence.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestWorld.h"

namespace {

// What one world has set up, as the other world must not see it.
struct Seen {
  float verticalBend;
  bool fog;
  size_t meshRenderers, particleSystems, garbage;
};

Seen Look() {
  return {CurvedTrack::Current().verticalBend, RenderSettings::Current().fog, MeshRenderer::all().size(),
          ParticleSystem::all().size(), GpuGarbage::Current()->entries.size()};
}

void SetUpAWorld(float bend) {
  CurvedTrack::Current().verticalBend = bend;
  RenderSettings::Current().fog = true;
  GameObject::Create("box")->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
  GameObject::Create("sparks")->AddComponent<ParticleSystem>();
  GpuGarbage::Release(7, 1, 2, 3);
}

TEST(PerWorldStateTest, TwoWorldsInOneProcessShareNoEngineState) {
  TestWorld a;
  SetUpAWorld(5);
  Random::InitState(7);
  const int aFirst = Random::Range(0, 1000000);
  ParticleSystem* aSparks = GameObject::Find("sparks")->GetComponent<ParticleSystem>();
  {
    TestWorld b;
    const Seen fresh = Look();
    EXPECT_EQ(0.0f, fresh.verticalBend);
    EXPECT_FALSE(fresh.fog);
    EXPECT_EQ(0u, fresh.meshRenderers);
    EXPECT_EQ(0u, fresh.particleSystems);
    EXPECT_EQ(0u, fresh.garbage);
    Random::InitState(7);
    EXPECT_EQ(aFirst, Random::Range(0, 1000000)) << "the same seed gives this world the same sequence";
    for (int i = 0; i < 10; ++i) Random::Range(0, 1000000);

    SetUpAWorld(-2);
    ParticleSystem* bSparks = GameObject::Find("sparks")->GetComponent<ParticleSystem>();
    EXPECT_NE(aSparks->material->mainTexture(), bSparks->material->mainTexture());
  }
  a.world().MakeCurrent();
  const Seen kept = Look();
  EXPECT_EQ(5.0f, kept.verticalBend);
  EXPECT_TRUE(kept.fog);
  EXPECT_EQ(1u, kept.meshRenderers);
  EXPECT_EQ(1u, kept.particleSystems);
  EXPECT_EQ(3u, kept.garbage);
  const int aSecond = Random::Range(0, 1000000);

  TestWorld reference;
  Random::InitState(7);
  Random::Range(0, 1000000);
  EXPECT_EQ(Random::Range(0, 1000000), aSecond) << "the other world's draws did not advance this one";
}

}  // namespace
