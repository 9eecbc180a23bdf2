#include "scenes/art/SceneryArt.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/TweenRotation.h"
#include "play/BGEff.h"
#include "play/BendCurved.h"
#include "play/Cam_Curve.h"
#include "play/CurveControl.h"
#include "play/UVmove.h"
#include "play/instantiateCubes.h"
#include "scenes/art/ArtBasics.h"

using namespace Art;

// Sets where the bend starts for a scenery whose driver leaves the biases alone.
namespace {

class BendBias : public Component {
 public:
  float bias = 0;

 protected:
  void OnEnable() override { CurvedTrack::Current().verticalBias = CurvedTrack::Current().horizontalBias = bias; }
};

uint32_t gSeed = 1234;
float Rand01() {
  gSeed = gSeed * 1103515245u + 12345u;
  return float((gSeed >> 8) & 0xffff) / 65535.0f;
}

// The parts every scenery has: the background colour driver, the spectrum ring far ahead
// (around the track, high enough to frame the vanishing point) and a scrolling glow strip
// along each side of the road.
BGEff* CommonScenery(GameObject* root, Camera* cam, std::vector<Color> palette, Color ringColour, float ringZ) {
  BGEff* bg = root->AddComponent<BGEff>();
  bg->AllColor = std::move(palette);
  bg->isShineWithMusic = true;
  bg->skyCamera = cam;
  GameObject* ring = MakeObject("CubeRing", root, {0, 7, ringZ});
  instantiateCubes* cubes = ring->AddComponent<instantiateCubes>();
  cubes->_maxScale = 14;
  auto cubeMesh = Mesh::Box({0.9f, 1.0f, 0.9f});
  auto cubeMat = MakeMaterial(MaterialKind::Additive, ringColour);
  cubes->sampleCubePrefab = [cubeMesh, cubeMat](GameObject* parent) {
    GameObject* cube = MakeObject("SampleCube", parent);
    // The mesh sits above the cube's origin so that it grows outwards from the ring.
    Draw(MakeObject("Mesh", cube, {0, 0.5f, 0}), cubeMesh, cubeMat);
    return cube;
  };
  auto stripTex = StripeTexture("GlowStripe", 3);
  for (float x : {-3.1f, 3.1f}) {
    auto m = MakeMaterial(MaterialKind::Additive, {1, 1, 1, 0.9f});
    m->SetTexture("_MainTex", stripTex);
    m->SetTextureScale("_MainTex", {1, 0.25f});
    GameObject* strip = MakeObject("GlowStrip", root, {x, 0.03f, -12});
    MeshRenderer* r = Draw(strip, Mesh::TrackSegment(0.6f, kTrackLength, 48), m);
    UVmove* uv = strip->AddComponent<UVmove>();
    uv->speed = -0.02f;
    uv->i = false;
    bg->add_light.push_back(r);
  }
  return bg;
}

}  // namespace

GameObject* BuildCity(const std::string& name, Camera* cam) {
  GameObject* root = MakeObject(name);
  auto body = MakeMaterial(MaterialKind::Opaque, {0.36f, 0.3f, 0.62f, 1}, true);
  body->cullBack = true;  // closed boxes: their hidden faces cost the rasteriser, not the look
  // One lit face per tower (towards the road) at twice the alpha of a face pair.
  auto windows = MakeMaterial(MaterialKind::Additive, {0.5f, 0.8f, 1.0f, 1.0f});
  auto glowA = MakeMaterial(MaterialKind::Additive, {0.3f, 0.8f, 1.0f, 0.9f});
  auto glowB = MakeMaterial(MaterialKind::Additive, {1.0f, 0.35f, 0.75f, 0.9f});
  BGEff* bg = CommonScenery(
      root, cam, {{0.9f, 0.3f, 0.8f, 1}, {0.3f, 0.6f, 1.0f, 1}, {0.5f, 0.3f, 1.0f, 1}, {1.0f, 0.45f, 0.4f, 1}},
      {0.4f, 0.85f, 1.0f, 0.85f}, 110);
  gSeed = 1234;
  // One unit box for every tower, one striped panel (vertex colours, nothing to sample) for
  // every window face, sized by scale, and one cap box: each kind is one instanced draw.
  auto unitBox = Mesh::Box({1, 1, 1});
  auto windowPanel = StripePanel(8);
  auto capBox = Mesh::Box({2.3f, 0.18f, 2.3f});
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 22; ++i) {
      const float h = 4 + Rand01() * 14;
      const float x = float(side) * (7.0f + Rand01() * 6.0f);
      const float z = -5.0f + float(i) * 8.5f;
      GameObject* tower = MakeObject("Tower", root, {x, h * 0.5f - 0.5f, z});
      tower->transform().localScale = {2.2f, h, 2.2f};
      Draw(tower, unitBox, body);
      GameObject* face = MakeObject("Windows", root, {x - float(side) * 1.12f, h * 0.5f - 0.5f, z});
      face->transform().localEulerAngles = {0, 90, 0};
      face->transform().localScale = {1.8f, h * 0.9f, 1};
      Draw(face, windowPanel, windows);
      MeshRenderer* cap = Draw(MakeObject("Cap", root, {x, h - 0.45f, z}), capBox, i % 2 ? glowA : glowB);
      if (i == 0) bg->add_light.push_back(cap);
    }
  // Driven by a script: gentle rises, dips and turns, each approaching from ahead.
  CurveControl* curve = root->AddComponent<CurveControl>();
  curve->levels.push_back(
      {{{400, 900, 4, 6}, {300, 700, -3, -7}, {500, 1000, 5, -4}, {250, 600, -4, 8}, {350, 800, 3, 0}}});
  return root;
}

GameObject* BuildArches(const std::string& name, Camera* cam) {
  GameObject* root = MakeObject(name);
  auto neonA = MakeMaterial(MaterialKind::Additive, {0.3f, 1.0f, 0.9f, 0.95f});
  auto neonB = MakeMaterial(MaterialKind::Additive, {1.0f, 0.55f, 0.2f, 0.95f});
  auto veil = MakeMaterial(MaterialKind::AlphaBlend, {0.6f, 0.4f, 0.9f, 0.25f});
  BGEff* bg = CommonScenery(
      root, cam, {{1.0f, 0.5f, 0.2f, 1}, {0.2f, 0.9f, 0.8f, 1}, {1.0f, 0.3f, 0.5f, 1}, {0.9f, 0.8f, 0.3f, 1}},
      {1.0f, 0.6f, 0.3f, 0.85f}, 120);
  auto post = Mesh::Box({0.25f, 7.0f, 0.25f}), beam = Mesh::Box({7.4f, 0.25f, 0.25f});
  for (int i = 0; i < 14; ++i) {
    const float z = 6.0f + float(i) * 12.0f;
    auto m = i % 2 ? neonA : neonB;
    Draw(MakeObject("PostL", root, {-3.6f, 3.5f, z}), post, m);
    Draw(MakeObject("PostR", root, {3.6f, 3.5f, z}), post, m);
    Draw(MakeObject("Beam", root, {0, 7.0f, z}), beam, m);
  }
  // Translucent side walls that take the palette colour.
  for (float x : {-9.0f, 9.0f}) {
    GameObject* wall = Block("Veil", root, {x, 4, 60}, {0.1f, 8, 150}, veil);
    bg->alphaBlend_obj.push_back(wall->GetComponent<MeshRenderer>());
  }
  bg->add_light.push_back(root->FindChild("PostL")->GetComponent<MeshRenderer>());
  // Random bends that flip side; the bend starts 30 units ahead so the near track stays
  // straight and the next notes stay on screen.
  BendCurved* bend = root->AddComponent<BendCurved>();
  bend->targt_UD = 3;
  root->AddComponent<BendBias>()->bias = 30;
  return root;
}

GameObject* BuildStarfield(const std::string& name, Camera* cam) {
  GameObject* root = MakeObject(name);
  BGEff* bg = CommonScenery(
      root, cam, {{0.3f, 0.4f, 1.0f, 1}, {0.6f, 0.3f, 1.0f, 1}, {0.2f, 0.8f, 1.0f, 1}, {0.9f, 0.4f, 1.0f, 1}},
      {0.7f, 0.5f, 1.0f, 0.85f}, 100);
  GameObject* stars = MakeObject("Stars", root, {0, 12, 90});
  ParticleSystem* ps = stars->AddComponent<ParticleSystem>();
  ps->emissionRate = 40;
  ps->maxParticles = 400;
  ps->startLifetime = 8;
  ps->startSpeed = 1.5f;
  ps->spreadAngle = 180;
  ps->startSize = 0.4f;
  ps->endSize = 0.4f;
  ps->startColor = {0.9f, 0.9f, 1.0f, 1.0f};
  ps->endColor = {0.8f, 0.85f, 1.0f, 0.0f};
  ps->material = std::make_shared<Material>(MaterialKind::Additive);
  bg->alphaBlend_Particle = ps;
  auto rock = MakeMaterial(MaterialKind::Opaque, {0.5f, 0.42f, 0.8f, 1}, true);
  rock->cullBack = true;
  auto rockBox = Mesh::Box({1.5f, 1.5f, 1.5f});
  for (int i = 0; i < 16; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    GameObject* cube =
        MakeObject("Float", root, {side * (7.0f + float(i % 5)), 3.0f + float(i % 4) * 2.0f, 8.0f + float(i) * 10});
    Draw(cube, rockBox, rock);
    cube->transform().localEulerAngles = {float(i * 23), float(i * 41), 0};
    TweenRotation* spin = cube->AddComponent<TweenRotation>();
    spin->from = cube->transform().localEulerAngles;
    spin->to = spin->from + Vector3{0, 360, 180};
    spin->duration = 9.0f + float(i % 4);
    spin->style = UITweenStyle::Loop;
    spin->ignoreTimeScale = false;
  }
  // Bends that swing back and forth, from 32 units ahead: a rise lifts the far track, never
  // the next notes, into the HUD.
  root->AddComponent<Cam_Curve>();
  root->AddComponent<BendBias>()->bias = 32;
  return root;
}
