#include "scenes/art/SwordArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "play/SwordHit.h"
#include "scenes/art/ArtBasics.h"

using namespace Art;

// Holds a sword's hand at the same place on screen whatever the window's shape: a share
// of the way from the centre to the bottom corner of its side, a few units in front of the
// camera at rest (eye at `eye`, pitched `pitch` degrees down, vertical field `fov`), in the
// lane's space (the lane's origin at `lane`); on a narrow window it is smaller and nearer the
// corner, so that its swing stays below the target line. Moves only when the shape changes.
namespace {

class SwordFrame : public Component {
 public:
  int side = 1;
  Vector3 eye = kEye, lane{0, 0, 0};
  float pitch = kEyePitch, fov = kFieldOfView;
  float across = 0.72f, down = 0.92f, depth = 3.4f, scale = 0.5f;

 protected:
  void Update() override {
    const float aspect = Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.0f;
    if (aspect == aspect_) return;
    aspect_ = aspect;
    const float tanV = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    const float p = pitch * 3.14159265f / 180.0f;
    const float narrow = std::clamp(aspect / 1.3f, 0.45f, 1.0f);
    transform().localScale = {scale * narrow, scale * narrow, scale * narrow};
    const float x = float(side) * std::min(0.7f, across / std::sqrt(narrow)) * tanV * aspect * depth,
                y = -down * tanV * depth;
    // Camera space to world: forward (0, -sin p, cos p), up (0, cos p, sin p).
    const Vector3 world{eye.x + x, eye.y + y * std::cos(p) - depth * std::sin(p),
                        eye.z + y * std::sin(p) + depth * std::cos(p)};
    transform().localPosition = {world.x - lane.x, world.y - lane.y, world.z - lane.z};
  }

 private:
  float aspect_ = -1;
};

}  // namespace

GameObject* BuildSword(GameObject* parent, int side, Color laneColour) {
  const float s = float(side);
  GameObject* sword = MakeObject("Sword", parent, {s * 1.5f, -1.1f, -4.6f});
  sword->transform().localScale = {0.5f, 0.5f, 0.5f};
  SwordFrame* frame = sword->AddComponent<SwordFrame>();
  frame->side = side;
  frame->lane = parent->transform().localPosition;
  GameObject* pivot = MakeObject("Pivot", sword);
  const Vector3 rest{25, 0, s * 35};
  pivot->transform().localEulerAngles = rest;
  const std::vector<Vector2> blade = {{0, 3.1f}, {-0.16f, 2.7f}, {-0.13f, 0.35f}, {0.13f, 0.35f}, {0.16f, 2.7f}};
  const std::vector<Vector2> edge = {{0, 3.3f}, {-0.24f, 2.7f}, {-0.2f, 0.3f}, {0.2f, 0.3f}, {0.24f, 2.7f}};
  auto bladeMesh = Mesh::ExtrudedTile(blade, 0.05f);
  auto edgeMesh = Mesh::ExtrudedTile(edge, 0.02f);
  struct Look {
    const char* name;
    Color core, glow, guard;
  };
  const Look looks[2] = {
      {"Sword0", {0.85f, 0.9f, 1.0f, 1}, {laneColour.r, laneColour.g, laneColour.b, 0.8f}, {0.35f, 0.35f, 0.45f, 1}},
      {"Sword1", {1.0f, 0.85f, 0.4f, 1}, {1.0f, 0.7f, 0.15f, 0.9f}, {0.9f, 0.65f, 0.2f, 1}}};
  for (int i = 0; i < 2; ++i) {
    GameObject* look = MakeObject(looks[i].name, pivot);
    Draw(MakeObject("Blade", look), bladeMesh, MakeMaterial(MaterialKind::Opaque, looks[i].core, true));
    Draw(MakeObject("Edge", look), edgeMesh, MakeMaterial(MaterialKind::Additive, looks[i].glow));
    Block("Guard", look, {0, 0.3f, 0}, {0.8f, 0.12f, 0.16f}, MakeMaterial(MaterialKind::Opaque, looks[i].guard, true));
    Block("Grip", look, {0, -0.05f, 0}, {0.12f, 0.6f, 0.12f},
          MakeMaterial(MaterialKind::Opaque, {0.2f, 0.12f, 0.1f, 1}, true));
    look->SetActive(i == 0);
  }
  Animation* anim = pivot->AddComponent<Animation>();
  auto swing = [&](const char* clipName, float across) {
    auto clip = std::make_shared<AnimationClip>(clipName);
    clip->AddVectorKeys(
        "", AnimationProperty::Rotation,
        {{0, rest}, {0.06f, {60, 0, s * across}}, {0.16f, {45, 0, s * (across + 35) * 0.5f}}, {0.32f, rest}});
    anim->AddClip(clip);
  };
  swing("HItAword1", 100);
  swing("HItAword2", -15);
  auto hold = std::make_shared<AnimationClip>("HItAword3", WrapMode::ClampForever);
  hold->AddVectorKeys("", AnimationProperty::Rotation, {{0, rest}, {0.2f, {75, 0, s * 40}}});
  anim->AddClip(hold);
  pivot->AddComponent<SwordHit>();
  return pivot;
}
