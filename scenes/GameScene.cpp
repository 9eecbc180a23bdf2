#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/HitSounds.h"
#include "data/FixedData.h"
#include "data/GameSettings.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "play/AudioManager.h"
#include "play/AudioPeer.h"
#include "play/BGEff.h"
#include "play/BendCurved.h"
#include "play/CamRotat.h"
#include "play/Cam_Curve.h"
#include "play/CameraShake.h"
#include "play/CreatObj.h"
#include "play/CurveControl.h"
#include "play/DestoryEffectGo.h"
#include "play/GameCenter.h"
#include "play/HitEffRotate.h"
#include "play/LaneController.h"
#include "play/NoteMove.h"
#include "play/NoteObject.h"
#include "play/PlayHud.h"
#include "play/PlayRunHooks.h"
#include "play/RhythmGameController.h"
#include "play/StartBlockRotTime.h"
#include "play/SwordHit.h"
#include "play/UVmove.h"
#include "play/instantiateCubes.h"
#include "scenes/AudioTestPanel.h"
#include "scenes/GameScene.h"
#include "scenes/PlayScreens.h"
#include "screens/MoveTo.h"
#include "screens/UseSword.h"

using namespace UIKit;

namespace {

// ---- The look: the theme's play palette
// ---------------------------------------------------

const UITheme& theme = UITheme::Current();

constexpr float kLaneX = 1.1f;
// Notes float this high over the track; their shadows lie 1.3 below them, on
// the road.
constexpr float kNoteY = 1.3f;
constexpr float kTrackLength = 170.0f;
constexpr float kLaneTop = 100.0f;  // far end of a lane: notes spawn whole seconds of travel from here

std::shared_ptr<Material> Mat(MaterialKind kind, Color c, bool lit = false) {
  auto m = std::make_shared<Material>(kind, c);
  m->lit = lit;
  return m;
}

// Objects are made switched off and switched on in order at the end, so that
// every component's settings are in place before its Awake, as a scene file
// would have them.
GameObject* Obj(const std::string& name, GameObject* parent = nullptr, Vector3 pos = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition = pos;
  return go;
}

GameObject* Root(const std::string& name, Vector3 pos = {0, 0, 0}) {
  GameObject* go = Obj(name, nullptr, pos);
  go->SetActive(false);
  return go;
}

MeshRenderer* Draw(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

GameObject* Block(const std::string& name, GameObject* parent, Vector3 pos, Vector3 size, std::shared_ptr<Material> m) {
  GameObject* go = Obj(name, parent, pos);
  Draw(go, Mesh::Box(size), std::move(m));
  return go;
}

std::shared_ptr<AnimationClip> PopClip(const std::string& name, float from, float time) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->AddVectorKeys("", AnimationProperty::Scale, {{0, {from, from, from}}, {time, {1, 1, 1}}});
  return clip;
}

// The three slash sounds, as the content generator wrote them; made in place
// when the resource folder does not have them (a test run without generated
// content).
std::shared_ptr<AudioClip> HitSound(int variant) {
  const std::string name = HitSounds::ResourceName(variant);
  if (AudioClips::Has(name) || Resources::FindFile(name, {".ogg", ".wav"}))
    if (auto clip = AudioClips::Get(name)) return clip;
  const std::vector<float> pcm = HitSounds::Render(variant);
  auto clip = AudioClip::Create(name, int64_t(pcm.size()), 1, HitSounds::kRate, pcm.data());
  AudioClips::Register(name, clip);
  return clip;
}

// A repeating texture of soft bright bars across a dark ground, for scrolling
// strips.
std::shared_ptr<Texture> StripeTexture(const std::string& name, int bars) {
  Image img;
  img.width = 16;
  img.height = 64;
  img.rgba.resize(size_t(img.width * img.height * 4));
  for (int y = 0; y < img.height; ++y) {
    const float v = 0.5f + 0.5f * std::cos(6.2831853f * float(bars) * float(y) / float(img.height));
    const auto level = uint8_t(std::clamp(40.0f + 215.0f * std::pow(v, 6.0f), 0.0f, 255.0f));
    for (int x = 0; x < img.width; ++x) {
      uint8_t* px = img.pixel(x, y);
      px[0] = px[1] = px[2] = level;
      px[3] = 255;
    }
  }
  auto tex = std::make_shared<Texture>(name, std::move(img));
  tex->repeat = true;
  return tex;
}

// A unit rectangle (x-y, facing -z) with `bars` soft bright bars across a dark
// ground in its vertex colours: the look of StripeTexture on a quad without a
// texture to sample. Eight rows of vertices per bar, as the texture has eight
// texels.
std::shared_ptr<Mesh> StripePanel(int bars) {
  auto m = std::make_shared<Mesh>();
  const int rows = std::max(1, bars) * 8;
  for (int i = 0; i <= rows; ++i) {
    const float t = float(i) / float(rows);
    const float v = 0.5f + 0.5f * std::cos(6.2831853f * float(bars) * t);
    const float level = std::clamp(40.0f + 215.0f * std::pow(v, 6.0f), 0.0f, 255.0f) / 255.0f;
    const Color c{level, level, level, 1};
    m->vertices.push_back({{-0.5f, t - 0.5f, 0}, {0, 0, -1}, {0, t}, c});
    m->vertices.push_back({{0.5f, t - 0.5f, 0}, {0, 0, -1}, {1, t}, c});
  }
  for (int i = 0; i < rows; ++i) {
    const uint32_t a = uint32_t(i * 2);
    m->indices.insert(m->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return m;
}

// ---- Templates
// ---------------------------------------------------------------------------

struct NotePalette {
  std::shared_ptr<Material> box[7];   // Red, Blue, pink, green, purple, yellow, gold
  std::shared_ptr<Material> tail[7];  // Red, blue, Pink, Green, Purple, Yellow, gray
  std::shared_ptr<Material> shadow;
  std::shared_ptr<Mesh> boxMesh, longBoxMesh, tailMesh, shadowMesh;
};

std::shared_ptr<NotePalette> MakePalette() {
  auto p = std::make_shared<NotePalette>();
  const Color colours[7] = {theme.noteRed,    theme.noteBlue,   theme.notePink, theme.noteGreen,
                            theme.notePurple, theme.noteYellow, theme.noteGold};
  for (int i = 0; i < 7; ++i) p->box[i] = Mat(MaterialKind::Opaque, colours[i], true);
  const Color tails[7] = {theme.noteRed,    theme.noteBlue,   theme.notePink, theme.noteGreen,
                          theme.notePurple, theme.noteYellow, theme.noteGray};
  for (int i = 0; i < 7; ++i) {
    Color c = tails[i];
    c.a = i == 6 ? 0.5f : 0.7f;
    p->tail[i] = Mat(MaterialKind::AlphaBlend, c);
  }
  p->shadow = Mat(MaterialKind::AlphaBlend, {0, 0, 0, 0.35f});
  p->boxMesh = Mesh::Box({1.1f, 1.1f, 1.1f});
  p->longBoxMesh = Mesh::Box({1.2f, 0.6f, 1.2f});
  p->tailMesh = Mesh::LongNoteTail(0.7f, 1.0f, 0.08f, 12, 0.6f);
  p->shadowMesh = Mesh::Quad(1.1f, 1.1f);
  return p;
}

// A note: the logic on the root, the look on the child "NoteObj", tails on
// "RedTail" and "BlueTail". Made switched off; the controller switches it on
// when it takes it.
GameObject* BuildNote(const std::shared_ptr<NotePalette>& p) {
  GameObject* note = Root("Note");
  NoteObject* logic = note->AddComponent<NoteObject>();
  GameObject* look = Obj("NoteObj", note);
  NoteMove* move = look->AddComponent<NoteMove>();
  move->fatherTran = &note->transform();
  GameObject* sway = Obj("Sway", look);
  Animation* swayAnim = sway->AddComponent<Animation>();
  struct SwayDef {
    const char* name;
    std::vector<std::pair<float, Vector3>> keys;
  };
  const SwayDef sways[] = {
      {"Move_L_R", {{0, {-0.5f, 0, 0}}, {0.6f, {0.5f, 0, 0}}, {1.2f, {-0.5f, 0, 0}}}},
      {"Move_LR", {{0, {0, 0, 0}}, {0.3f, {0.4f, 0, 0}}, {0.9f, {-0.4f, 0, 0}}, {1.2f, {0, 0, 0}}}},
      {"Move_R_L", {{0, {0.5f, 0, 0}}, {0.6f, {-0.5f, 0, 0}}, {1.2f, {0.5f, 0, 0}}}},
      {"Move_RL", {{0, {0, 0, 0}}, {0.3f, {-0.4f, 0, 0}}, {0.9f, {0.4f, 0, 0}}, {1.2f, {0, 0, 0}}}},
      {"Move_UD", {{0, {0, 0, 0}}, {0.4f, {0, 0.5f, 0}}, {0.8f, {0, 0, 0}}}},
      {"Move_Jump", {{0, {0, 0, 0}}, {0.25f, {0, 1.2f, 0}}, {0.5f, {0, 0, 0}}}},
  };
  for (const SwayDef& s : sways) {
    auto clip = std::make_shared<AnimationClip>(s.name, WrapMode::Loop);
    clip->AddVectorKeys("", AnimationProperty::Position, s.keys);
    swayAnim->AddClip(clip);
  }
  move->SonAnm = swayAnim;
  GameObject* son = Obj("Son", sway);
  move->sonTran = &son->transform();
  GameObject* spin = Obj("Spin", son);
  TweenRotation* tween = spin->AddComponent<TweenRotation>();
  tween->duration = 2.5f;
  tween->style = UITweenStyle::Loop;
  tween->ignoreTimeScale = false;
  move->sonTR = tween;
  // The note's own clip: a soft beat of the box's size, sped up with the note
  // speed.
  Animation* noteAnm = spin->AddComponent<Animation>();
  auto beat = std::make_shared<AnimationClip>("NoteBeat", WrapMode::Loop);
  beat->AddVectorKeys("", AnimationProperty::Scale, {{0, {1, 1, 1}}, {0.12f, {1.1f, 1.1f, 1.1f}}, {0.5f, {1, 1, 1}}});
  noteAnm->AddClip(beat);
  noteAnm->clip = "NoteBeat";
  noteAnm->playAutomatically = true;
  move->NoteAnm = noteAnm;

  const char* names[7] = {"BoxRed", "BoxBlue", "BoxPink", "BoxGreen", "BoxPurple", "BoxYellow", "BoxGold"};
  Transform** shortSlots[7] = {&move->BoxRed,    &move->BoxBlue,   &move->BoxPink, &move->BoxGreen,
                               &move->BoxPurple, &move->BoxYellow, &move->BoxGold};
  for (int i = 0; i < 7; ++i) {
    GameObject* box = Obj(names[i], spin);
    Draw(box, p->boxMesh, p->box[i]);
    box->SetActive(false);
    *shortSlots[i] = &box->transform();
  }
  const char* longNames[6] = {"longRed", "longBlue", "LongPink", "LongGreen", "LongPurple", "LongYellow"};
  Transform** longSlots[6] = {&move->longRed,   &move->longBlue,   &move->LongPink,
                              &move->LongGreen, &move->LongPurple, &move->LongYellow};
  for (int i = 0; i < 6; ++i) {
    GameObject* box = Obj(longNames[i], spin);
    Draw(box, p->longBoxMesh, p->box[i]);
    box->SetActive(false);
    *longSlots[i] = &box->transform();
  }
  for (int i = 0; i < 2; ++i) {
    GameObject* shadow = Obj(i == 0 ? "Shadow1" : "Shadow2", note);
    GameObject* quad = Obj("Quad", shadow);
    quad->transform().localEulerAngles = {90, 0, 0};
    quad->transform().localScale = i == 0 ? Vector3{1, 1, 1} : Vector3{1.5f, 1.5f, 1};
    Draw(quad, p->shadowMesh, p->shadow);
    (i == 0 ? move->shadow1 : move->shadow2) = &shadow->transform();
  }

  // The tails hang behind their far end: the mesh runs from local z -1 to 0 and
  // the tail is scaled along z by the length still to come.
  for (int lane = 1; lane <= 2; ++lane) {
    GameObject* tail = Obj(lane == 1 ? "RedTail" : "BlueTail", note);
    GameObject* mesh = Obj("Mesh", tail, {0, -kNoteY + 0.02f, -1});
    MeshRenderer* r = Draw(mesh, p->tailMesh, p->tail[lane - 1]);
    tail->SetActive(false);
    if (lane == 1) {
      logic->redTail = &tail->transform();
      logic->red_tail = r;
    } else {
      logic->blueTail = &tail->transform();
      logic->blue_tail = r;
    }
  }
  // The turn a note may take as it nears the target.
  Animation* turns = note->AddComponent<Animation>();
  const std::pair<const char*, Vector3> turnDefs[] = {
      {"boxRot_X", {360, 0, 0}}, {"boxRot_Y", {0, 360, 0}}, {"boxRot_Z1", {0, 0, 360}}};
  for (const auto& [clipName, angles] : turnDefs) {
    auto clip = std::make_shared<AnimationClip>(clipName);
    clip->AddVectorKeys("NoteObj", AnimationProperty::Rotation, {{0, {0, 0, 0}}, {0.45f, angles}});
    turns->AddClip(clip);
  }
  note->AddComponent<StartBlockRotTime>()->myAnm = turns;

  logic->NoteObj = move;
  logic->Red = p->tail[0];
  logic->blue = p->tail[1];
  logic->Pink = p->tail[2];
  logic->Green = p->tail[3];
  logic->Purple = p->tail[4];
  logic->Yellow = p->tail[5];
  logic->gray = p->tail[6];
  logic->SetEnabled(false);
  return note;
}

// A hit effect: a burst of sparks in the lane's colour and a short bright
// flash, replayed each time it is switched on, with a random roll. Pooled ones
// (`pooled`) go back to the controller's stack after their sparks are done.
GameObject* BuildHitEffect(Color c, int burst, float speed, RhythmGameController* pooledBy = nullptr,
                           bool isHit = true) {
  GameObject* go = Root("HitEffect");
  go->AddComponent<HitEffRotate>();
  ParticleSystem* ps = go->AddComponent<ParticleSystem>();
  ps->emissionRate = 0;
  ps->burstOnPlay = burst;
  ps->startLifetime = 0.35f;
  ps->startSpeed = speed;
  ps->spreadAngle = 180;
  ps->startSize = 0.45f;
  ps->endSize = 0.05f;
  ps->startColor = c;
  ps->endColor = {c.r, c.g, c.b, 0};
  ps->playOnAwake = true;
  GameObject* flash = Obj("Flash", go);
  ParticleSystem* f = flash->AddComponent<ParticleSystem>();
  f->emissionRate = 0;
  f->burstOnPlay = 1;
  f->startLifetime = 0.16f;
  f->startSpeed = 0;
  f->startSize = 2.2f;
  f->endSize = 3.6f;
  f->startColor = {std::min(1.0f, c.r + 0.4f), std::min(1.0f, c.g + 0.4f), std::min(1.0f, c.b + 0.4f), 0.9f};
  f->endColor = {c.r, c.g, c.b, 0};
  f->playOnAwake = true;
  if (pooledBy) {
    DestoryEffectGo* life = go->AddComponent<DestoryEffectGo>();
    life->gameController = pooledBy;
    life->isHitted = isHit;
    life->animationTime = 0.6f;
  }
  return go;  // switched off; the lane switches it on (and so replays it) at
              // each hit
}

// ---- Sceneries
// ---------------------------------------------------------------------------
// Each scenery is one root under the controller's SenceOBJ list with its own
// look, its own bend driver, a BGEff with its palette and tinted parts, a ring
// of spectrum cubes ahead and a scrolling strip. Only the active scenery's
// components run.

// Sets where the bend starts for a scenery whose driver leaves the biases
// alone.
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

// The parts every scenery has: the background colour driver, the spectrum ring
// far ahead (around the track, high enough to frame the vanishing point) and a
// scrolling glow strip along each side of the road.
BGEff* CommonScenery(GameObject* root, Camera* cam, std::vector<Color> palette, Color ringColour, float ringZ) {
  BGEff* bg = root->AddComponent<BGEff>();
  bg->AllColor = std::move(palette);
  bg->isShineWithMusic = true;
  bg->skyCamera = cam;
  GameObject* ring = Obj("CubeRing", root, {0, 7, ringZ});
  instantiateCubes* cubes = ring->AddComponent<instantiateCubes>();
  cubes->_maxScale = 14;
  auto cubeMesh = Mesh::Box({0.9f, 1.0f, 0.9f});
  auto cubeMat = Mat(MaterialKind::Additive, ringColour);
  cubes->sampleCubePrefab = [cubeMesh, cubeMat](GameObject* parent) {
    GameObject* cube = Obj("SampleCube", parent);
    // The mesh sits above the cube's origin so that it grows outwards from the
    // ring.
    Draw(Obj("Mesh", cube, {0, 0.5f, 0}), cubeMesh, cubeMat);
    return cube;
  };
  auto stripTex = StripeTexture("GlowStripe", 3);
  for (float x : {-3.1f, 3.1f}) {
    auto m = Mat(MaterialKind::Additive, {1, 1, 1, 0.9f});
    m->SetTexture("_MainTex", stripTex);
    m->SetTextureScale("_MainTex", {1, 0.25f});
    GameObject* strip = Obj("GlowStrip", root, {x, 0.03f, -12});
    MeshRenderer* r = Draw(strip, Mesh::TrackSegment(0.6f, kTrackLength, 48), m);
    UVmove* uv = strip->AddComponent<UVmove>();
    uv->speed = -0.02f;
    uv->i = false;
    bg->add_light.push_back(r);
  }
  return bg;
}

GameObject* BuildCity(const std::string& name, Camera* cam) {
  GameObject* root = Obj(name);
  auto body = Mat(MaterialKind::Opaque, {0.36f, 0.3f, 0.62f, 1}, true);
  body->cullBack = true;  // closed boxes: their hidden faces cost the
                          // rasteriser, not the look
  // One lit face per tower (towards the road) at twice the alpha of a face
  // pair.
  auto windows = Mat(MaterialKind::Additive, {0.5f, 0.8f, 1.0f, 1.0f});
  auto glowA = Mat(MaterialKind::Additive, {0.3f, 0.8f, 1.0f, 0.9f});
  auto glowB = Mat(MaterialKind::Additive, {1.0f, 0.35f, 0.75f, 0.9f});
  BGEff* bg = CommonScenery(
      root, cam, {{0.9f, 0.3f, 0.8f, 1}, {0.3f, 0.6f, 1.0f, 1}, {0.5f, 0.3f, 1.0f, 1}, {1.0f, 0.45f, 0.4f, 1}},
      {0.4f, 0.85f, 1.0f, 0.85f}, 110);
  gSeed = 1234;
  // One unit box for every tower, one striped panel (vertex colours, nothing to
  // sample) for every window face, sized by scale, and one cap box: each kind
  // is one instanced draw.
  auto unitBox = Mesh::Box({1, 1, 1});
  auto windowPanel = StripePanel(8);
  auto capBox = Mesh::Box({2.3f, 0.18f, 2.3f});
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 22; ++i) {
      const float h = 4 + Rand01() * 14;
      const float x = float(side) * (7.0f + Rand01() * 6.0f);
      const float z = -5.0f + float(i) * 8.5f;
      GameObject* tower = Obj("Tower", root, {x, h * 0.5f - 0.5f, z});
      tower->transform().localScale = {2.2f, h, 2.2f};
      Draw(tower, unitBox, body);
      GameObject* face = Obj("Windows", root, {x - float(side) * 1.12f, h * 0.5f - 0.5f, z});
      face->transform().localEulerAngles = {0, 90, 0};
      face->transform().localScale = {1.8f, h * 0.9f, 1};
      Draw(face, windowPanel, windows);
      MeshRenderer* cap = Draw(Obj("Cap", root, {x, h - 0.45f, z}), capBox, i % 2 ? glowA : glowB);
      if (i == 0) bg->add_light.push_back(cap);
    }
  // Driven by a script: gentle rises, dips and turns, each approaching from
  // ahead.
  CurveControl* curve = root->AddComponent<CurveControl>();
  curve->levels.push_back(
      {{{400, 900, 4, 6}, {300, 700, -3, -7}, {500, 1000, 5, -4}, {250, 600, -4, 8}, {350, 800, 3, 0}}});
  return root;
}

GameObject* BuildArches(const std::string& name, Camera* cam) {
  GameObject* root = Obj(name);
  auto neonA = Mat(MaterialKind::Additive, {0.3f, 1.0f, 0.9f, 0.95f});
  auto neonB = Mat(MaterialKind::Additive, {1.0f, 0.55f, 0.2f, 0.95f});
  auto veil = Mat(MaterialKind::AlphaBlend, {0.6f, 0.4f, 0.9f, 0.25f});
  BGEff* bg = CommonScenery(
      root, cam, {{1.0f, 0.5f, 0.2f, 1}, {0.2f, 0.9f, 0.8f, 1}, {1.0f, 0.3f, 0.5f, 1}, {0.9f, 0.8f, 0.3f, 1}},
      {1.0f, 0.6f, 0.3f, 0.85f}, 120);
  auto post = Mesh::Box({0.25f, 7.0f, 0.25f}), beam = Mesh::Box({7.4f, 0.25f, 0.25f});
  for (int i = 0; i < 14; ++i) {
    const float z = 6.0f + float(i) * 12.0f;
    auto m = i % 2 ? neonA : neonB;
    Draw(Obj("PostL", root, {-3.6f, 3.5f, z}), post, m);
    Draw(Obj("PostR", root, {3.6f, 3.5f, z}), post, m);
    Draw(Obj("Beam", root, {0, 7.0f, z}), beam, m);
  }
  // Translucent side walls that take the palette colour.
  for (float x : {-9.0f, 9.0f}) {
    GameObject* wall = Block("Veil", root, {x, 4, 60}, {0.1f, 8, 150}, veil);
    bg->alphaBlend_obj.push_back(wall->GetComponent<MeshRenderer>());
  }
  bg->add_light.push_back(root->FindChild("PostL")->GetComponent<MeshRenderer>());
  // Random bends that flip side; the bend starts 30 units ahead so the near
  // track stays straight and the next notes stay on screen.
  BendCurved* bend = root->AddComponent<BendCurved>();
  bend->targt_UD = 3;
  root->AddComponent<BendBias>()->bias = 30;
  return root;
}

GameObject* BuildStarfield(const std::string& name, Camera* cam) {
  GameObject* root = Obj(name);
  BGEff* bg = CommonScenery(
      root, cam, {{0.3f, 0.4f, 1.0f, 1}, {0.6f, 0.3f, 1.0f, 1}, {0.2f, 0.8f, 1.0f, 1}, {0.9f, 0.4f, 1.0f, 1}},
      {0.7f, 0.5f, 1.0f, 0.85f}, 100);
  GameObject* stars = Obj("Stars", root, {0, 12, 90});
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
  auto rock = Mat(MaterialKind::Opaque, {0.5f, 0.42f, 0.8f, 1}, true);
  rock->cullBack = true;
  auto rockBox = Mesh::Box({1.5f, 1.5f, 1.5f});
  for (int i = 0; i < 16; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    GameObject* cube =
        Obj("Float", root, {side * (7.0f + float(i % 5)), 3.0f + float(i % 4) * 2.0f, 8.0f + float(i) * 10});
    Draw(cube, rockBox, rock);
    cube->transform().localEulerAngles = {float(i * 23), float(i * 41), 0};
    TweenRotation* spin = cube->AddComponent<TweenRotation>();
    spin->from = cube->transform().localEulerAngles;
    spin->to = spin->from + Vector3{0, 360, 180};
    spin->duration = 9.0f + float(i % 4);
    spin->style = UITweenStyle::Loop;
    spin->ignoreTimeScale = false;
  }
  // Bends that swing back and forth, from 32 units ahead: a rise lifts the far
  // track, never the next notes, into the HUD.
  root->AddComponent<Cam_Curve>();
  root->AddComponent<BendBias>()->bias = 32;
  return root;
}

GameObject* BuildEffect(const std::string& name, Color c, Vector3 dir, float rate) {
  GameObject* go = Obj(name, nullptr, {0, 6, 40});
  ParticleSystem* ps = go->AddComponent<ParticleSystem>();
  ps->emissionRate = rate;
  ps->maxParticles = 600;
  ps->startLifetime = 5;
  ps->startSpeed = 4;
  ps->direction = dir;
  ps->spreadAngle = 60;
  ps->startSize = 0.3f;
  ps->endSize = 0.1f;
  ps->startColor = c;
  ps->endColor = {c.r, c.g, c.b, 0};
  return go;
}

// A sword of our own: a tapered blade with a glowing edge, a cross-guard and a
// grip, on a pivot at the hand, with the clips "HItAword1" and "HItAword2" (a
// slash each way across the lane) and "HItAword3" (laid along the lane while a
// long note is held). `side` is -1 for the left hand, 1 for the right. The gold
// look sits beside the steel one, switched off. Holds a sword's hand at the
// same place on screen whatever the window's shape: a share of the way from the
// centre to the bottom corner of its side, a few units in front of the camera
// at rest (eye at `eye`, pitched `pitch` degrees down, vertical field `fov`),
// in the lane's space (the lane's origin at `lane`); on a narrow window it is
// smaller and nearer the corner, so that its swing stays below the target line.
// Moves only when the shape changes.
class SwordFrame : public Component {
 public:
  int side = 1;
  Vector3 eye{0, 4.2f, -7.5f}, lane{0, 0, 0};
  float pitch = 13, fov = 62;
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

GameObject* BuildSword(GameObject* parent, int side, Color laneColour) {
  const float s = float(side);
  GameObject* sword = Obj("Sword", parent, {s * 1.5f, -1.1f, -4.6f});
  sword->transform().localScale = {0.5f, 0.5f, 0.5f};
  SwordFrame* frame = sword->AddComponent<SwordFrame>();
  frame->side = side;
  frame->lane = parent->transform().localPosition;
  GameObject* pivot = Obj("Pivot", sword);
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
    GameObject* look = Obj(looks[i].name, pivot);
    Draw(Obj("Blade", look), bladeMesh, Mat(MaterialKind::Opaque, looks[i].core, true));
    Draw(Obj("Edge", look), edgeMesh, Mat(MaterialKind::Additive, looks[i].glow));
    Block("Guard", look, {0, 0.3f, 0}, {0.8f, 0.12f, 0.16f}, Mat(MaterialKind::Opaque, looks[i].guard, true));
    Block("Grip", look, {0, -0.05f, 0}, {0.12f, 0.6f, 0.12f}, Mat(MaterialKind::Opaque, {0.2f, 0.12f, 0.1f, 1}, true));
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

// Keeps a warning noticeable: each time it is switched on it pops, and a red
// flash over the screen's edges fades out. The flash is switched off once it
// has faded (and with the warning), so that an invisible full-screen sprite is
// never drawn.
class WarningPulse : public Component {
 public:
  UISprite* flash = nullptr;

 protected:
  void OnEnable() override {
    t_ = 0;
    if (flash) flash->gameObject()->SetActive(true);
  }
  void OnDisable() override {
    if (flash) flash->gameObject()->SetActive(false);
  }
  void Update() override {
    t_ += Time::deltaTime();
    const float pop = 1.0f + 0.35f * std::exp(-10.0f * t_);
    transform().localScale = {pop, pop, 1};
    if (!flash) return;
    flash->color.a = 0.45f * std::exp(-3.0f * t_);
    if (flash->color.a < 0.004f) flash->gameObject()->SetActive(false);
  }

 private:
  float t_ = 0;
};

// Shows 3, 2, 1, GO over the four seconds it is on.
class Countdown : public Component {
 public:
  UILabel* label = nullptr;

 protected:
  void OnEnable() override { elapsed_ = 0; }
  void Update() override {
    elapsed_ += Time::deltaTime();
    static const char* const kSteps[] = {"3", "2", "1", "GO!"};
    const int step = std::min(3, int(elapsed_));
    if (label) label->SetText(kSteps[step]);
  }

 private:
  float elapsed_ = 0;
};

// The last Start of the scene: with the pre-play offer up and nobody to answer
// it, the play starts at once with nothing bought; in the tutorial (no offer)
// with the normal perfect bound and full health.
class GameSceneStart : public Component {
 public:
  RhythmGameController* controller = nullptr;
  GameCenter* center = nullptr;
  PrePlayOffer offer;
  bool offerWaits = true;

 protected:
  void Start() override {
    // Only the gold-sword panel sets the perfect bound; any other play has the
    // normal one.
    if (!offer.isUp() || offer.carriesDoubleHP) FixedData::PerfectNum = 0.52f;
    if (offer.isUp()) {
      if (!offerWaits) offer.StartPlain();
      return;
    }
    controller->state().AllHP = FixedData::HP;
    controller->UpdateHP();
    center->StartGame();
  }
};

}  // namespace

void BuildGameScene() {
  World& world = World::Current();
  PlayRunHooks* session = world.GetService<PlayRunHooks>();
  std::vector<GameObject*> order;  // switched on in this order at the end

  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = theme.sky;
  RenderSettings::Current().fogStartDistance = 60;
  RenderSettings::Current().fogEndDistance = 150;
  CurvedTrack::Current().Reset();
  CurvedTrack::Current().scale = 0.0004f;  // the drivers' bends, gentle enough to keep two seconds of notes
                                           // on screen

  // The play manager first, so that its instance is there for everyone's Awake.
  GameObject* centerGo = Root("GameCenter");
  GameCenter* center = centerGo->AddComponent<GameCenter>();
  order.push_back(centerGo);

  // The controller, its music player and the second source.
  GameObject* controllerGo = Root("GameController");
  controllerGo->tag = "GameController";
  AudioSource* music = controllerGo->AddComponent<AudioSource>();
  MusicPlayer* player = controllerGo->AddComponent<MusicPlayer>();
  player->SetAudioSource(music);
  RhythmGameController* controller = controllerGo->AddComponent<RhythmGameController>();
  GameObject* second = Obj("SecondSource", controllerGo);
  AudioSource* source2 = second->AddComponent<AudioSource>();
  source2->SetMute(true);  // the clock source is the one heard
  controller->musicPlayer = player;
  controller->audioCom = music;
  controller->audioSource2 = source2;
  controller->fixedTimeSetInUI = 3.0f;
  center->rhythmGameController = controller;
  controller->flow = center;
  order.push_back(controllerGo);

  // What presses the lanes in place of a player (the app's bot or script) plays between the
  // controller's clock and the lanes.
  if (session && session->addPresser)
    if (GameObject* presser = session->addPresser(*controller)) order.push_back(presser);
  if (session) {
    controller->judgementLog = session->judgements;
    center->onPlayEnded = session->onPlayEnded;
  }

  // Camera rig: shake (grandparent), turn (parent), camera with its kick clips.
  GameObject* rig = Root("CamRig");
  rig->AddComponent<CameraShake>();
  GameObject* rot = Obj("CamRot", rig);
  // The bends lean the view at most 8 degrees, so a long turn never tips the
  // track over.
  rot->AddComponent<CamRotat>()->maxBendLean = 8;
  GameObject* camGo = Obj("Main Camera", rot, {0, 4.2f, -7.5f});
  camGo->tag = "MainCamera";
  camGo->transform().localEulerAngles = {13, 0, 0};
  Camera* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 62;
  cam->farClipPlane = 260;
  cam->backgroundColor = theme.sky;
  Animation* camShake = camGo->AddComponent<Animation>();
  {
    auto weak = std::make_shared<AnimationClip>("CamShakeWeak");
    weak->AddVectorKeys("", AnimationProperty::Position,
                        {{0, {0, 4.2f, -7.5f}}, {0.05f, {0, 4.12f, -7.62f}}, {0.15f, {0, 4.2f, -7.5f}}});
    camShake->AddClip(weak);
    auto strong = std::make_shared<AnimationClip>("CamShakeStrong");
    strong->AddVectorKeys("", AnimationProperty::Position,
                          {{0, {0, 4.2f, -7.5f}}, {0.05f, {0, 4.02f, -7.8f}}, {0.18f, {0, 4.2f, -7.5f}}});
    camShake->AddClip(strong);
  }
  order.push_back(rig);

  // The ground: the road, the lane strips and the field around them rise and
  // fall together (the notes and the target line stay where they are).
  GameObject* ground = Root("Ground");
  ground->tag = "CreatObj";
  CreatObj* creat = ground->AddComponent<CreatObj>();
  creat->CanUpDown = true;
  creat->MaxHight = 0.9f;
  creat->stayTime = 8;
  creat->moveTime = 2;
  // Segments of cross bars on the road, laid ahead and carried towards the
  // player at the blocks' pace (about 30 units a second): one segment, 100
  // units from its origin onwards, every 100 / Speed seconds, so that the road
  // from the camera to the fog is always covered.
  creat->Speed = 30;
  {
    auto bars = Mat(MaterialKind::Additive, {0.55f, 0.5f, 1.0f, 0.35f});
    bars->SetTexture("_MainTex", StripeTexture("RoadBars", 1));
    auto barMesh = Mesh::TrackSegment(5.0f, 100, 24);
    creat->obj = [bars, barMesh, speed = creat->Speed](GameObject* parent) {
      GameObject* seg = Obj("Segment", parent);
      seg->AddComponent<MoveTo>()->Z = speed;
      Draw(Obj("Bars", seg, {0, 0.015f, 0}), barMesh, bars);
      return seg;
    };
  }
  GameObject* track = Obj("Track", ground, {0, 0, -12});
  Draw(Obj("Road", track), Mesh::TrackSegment(5.2f, kTrackLength, 48),
       Mat(MaterialKind::Opaque, {0.26f, 0.22f, 0.46f, 1}));
  for (int lane = 0; lane < 2; ++lane) {
    const float x = lane == 0 ? -kLaneX : kLaneX;
    Draw(Obj("LaneStrip", track, {x, 0.01f, 0}), Mesh::TrackSegment(1.9f, kTrackLength, 48),
         Mat(MaterialKind::Opaque, {0.34f, 0.29f, 0.58f, 1}));
  }
  for (float x : {-2.55f, 0.0f, 2.55f})
    Draw(Obj("Edge", track, {x, 0.02f, 0}), Mesh::TrackSegment(0.1f, kTrackLength, 48),
         Mat(MaterialKind::Additive, {0.7f, 0.6f, 1.0f, 1.0f}));
  order.push_back(ground);

  // Shared scenery and the three sets.
  GameObject* fixedObj = Obj("fixed_obj", ground);
  Draw(Obj("Field", fixedObj, {0, -0.6f, -12}), Mesh::TrackSegment(60, kTrackLength, 24),
       Mat(MaterialKind::Opaque, {0.16f, 0.12f, 0.3f, 1}));
  controller->fixed_obj = fixedObj;
  for (GameObject* set :
       {BuildCity("SenceOBJ1", cam), BuildArches("SenceOBJ2", cam), BuildStarfield("SenceOBJ3", cam)}) {
    controller->SenceOBJ.push_back(set);
  }
  // The analyser listens to the song.
  controllerGo->AddComponent<AudioPeer>()->audioSource = music;
  controller->effect.push_back(BuildEffect("effect1", {1.0f, 0.8f, 0.3f, 0.9f}, {0, 1, 0}, 60));
  controller->effect.push_back(BuildEffect("effect2", {0.8f, 0.9f, 1.0f, 0.9f}, {0, -1, -0.3f}, 80));
  controller->effect.push_back(BuildEffect("effect3", {1.0f, 0.4f, 0.6f, 0.9f}, {0, 0.6f, -1}, 50));

  // Templates.
  auto palette = MakePalette();
  controller->noteObject = [palette](GameObject*) { return BuildNote(palette); };
  controller->HitEffectRed = [](GameObject*) { return BuildHitEffect(theme.noteRed, 26, 7); };
  controller->HitEffectBlue = [](GameObject*) { return BuildHitEffect(theme.noteBlue, 26, 7); };
  controller->HitEffectPink = [](GameObject*) { return BuildHitEffect(theme.notePink, 26, 7); };
  controller->HitEffectGreen = [](GameObject*) { return BuildHitEffect(theme.noteGreen, 26, 7); };
  controller->HitEffectPurple = [](GameObject*) { return BuildHitEffect(theme.notePurple, 26, 7); };
  controller->HitEffectYellow = [](GameObject*) { return BuildHitEffect(theme.noteYellow, 26, 7); };
  controller->HitEffectGold = [controller](GameObject*) {
    return BuildHitEffect(theme.noteGold, 70, 11, controller, true);
  };
  controller->downEffect = [controller](GameObject*) {
    return BuildHitEffect(theme.hudText, 10, 3, controller, false);
  };

  // The UI.
  GameObject* ui = UIRoot::Create("UI Root");
  ui->SetActive(false);
  GameObject* top = Obj("Top", ui);
  PlayHud* hud = top->AddComponent<PlayHud>();
  controller->hud = hud;
  // Plates under the label groups keep them readable over any scenery.
  const Color plate = theme.hudPlate;
  Sprite(top, "PlateLeft", {-250, 480}, {220, 200}, "rounded", plate, 0);
  Sprite(top, "PlateRight", {250, 505}, {220, 150}, "rounded", plate, 0);
  Sprite(top, "PlateCombo", {0, 275}, {230, 150}, "rounded", {0.04f, 0.02f, 0.1f, 0.4f}, 0);
  hud->ProgressSlider = Bar(top, "Progress", {0, 612}, {680, 12}, {0.6f, 0.5f, 1.0f, 1}, theme.hudBar);
  hud->progressNum = HudText(top, "ProgressNum", {340, 585}, 24, "0%", theme.hudText, UIPivot::TopRight);
  hud->scoreText = HudText(top, "Score", {340, 550}, 52, "0", theme.hudText, UIPivot::TopRight);
  hud->addingScore = HudText(top, "AddScore", {340, 492}, 30, "", theme.noteYellow, UIPivot::TopRight);
  Animation* pop = hud->addingScore->gameObject()->AddComponent<Animation>();
  pop->AddClip(PopClip("pop", 1.5f, 0.15f));
  hud->addingScoreAnim = pop;
  hud->PerGrade = HudText(top, "PerGrade", {-340, 550}, 40, "0.00%", theme.hudText, UIPivot::TopLeft);
  hud->gradeText = HudText(top, "Grade", {-340, 500}, 52, "", theme.noteYellow, UIPivot::TopLeft);
  GameObject* hpui = Obj("HPUI", top, {-340, 430, 0});
  HudText(hpui, "HPCaption", {0, 0}, 24, "HP", theme.noteRed, UIPivot::Left);
  hud->HPSlider = Bar(hpui, "HPBar", {140, 0}, {200, 18}, theme.noteRed, theme.hudBar);
  hud->HPNum = HudText(hpui, "HPNum", {250, 0}, 28, "6", theme.hudText, UIPivot::Left);
  controller->HPUI = hpui;
  HudText(top, "MissCaption", {-340, 385}, 24, "MISS", theme.hudCaption, UIPivot::Left);
  hud->MissNum = HudText(top, "MissNum", {-250, 385}, 28, "0", theme.hudText, UIPivot::Left);
  HudText(top, "SpeedCaption", {260, 440}, 24, "SPEED", theme.hudCaption, UIPivot::Right);
  hud->speedNum = HudText(top, "SpeedNum", {340, 440}, 28, "1", theme.hudText, UIPivot::Right);
  hud->comboText = HudText(top, "Combo", {0, 300}, 96, "0", theme.hudText);
  HudText(top, "ComboCaption", {0, 235}, 28, "COMBO", theme.hudCaption);

  GameObject* warning = Obj("Warning", ui, {0, 150, 0});
  Sprite(warning, "Plate", {0, 0}, {560, 80}, "rounded", {0.25f, 0.02f, 0.06f, 0.85f}, 8);
  HudText(warning, "Text", {0, 0}, 36, "Too many empty taps!  -1 HP", {1, 0.85f, 0.85f, 1})->depth = 11;
  WarningPulse* pulse = warning->AddComponent<WarningPulse>();
  pulse->flash = Sprite(ui, "WarningFlash", {0, 0}, {720, 1280}, "white", {1, 0.1f, 0.15f, 0}, 0);
  controller->warningShow = warning;
  controller->warningShow->SetActive(false);
  pulse->flash->gameObject()->SetActive(false);
  controller->lessonUI =
      HudText(ui, "Lesson", {0, -420}, 30, "Tap the left or right half as a block reaches the line", theme.hudText)
          ->gameObject();
  controller->finishUI = HudText(ui, "Finish", {0, 0}, 56, "Tutorial complete!", theme.noteGreen)->gameObject();
  controller->failToPlay = HudText(ui, "FailToPlay", {0, 0}, 56, "Try again", theme.noteRed)->gameObject();

  // Shown instead of the play when it cannot run; the menu follows after a
  // moment.
  GameObject* error = Obj("PlayError", ui);
  error->AddComponent<UIPanel>()->depth = 7;
  Sprite(error, "Back", {0, 0}, {640, 380}, "rounded", theme.hudPanel, 1);
  HudText(error, "Title", {0, 110}, 48, "Cannot play this song", theme.noteRed)->depth = 12;
  UILabel* reason = HudText(error, "Reason", {0, -10}, 28, "", theme.hudText);
  reason->depth = 12;
  reason->overflowMethod = UILabelOverflow::ResizeHeight;
  reason->SetDimensions(560, 200);
  hud->errorText = reason;
  error->SetActive(false);
  controller->errorUI = error;

  GameObject* count = Obj("Time123", ui, {0, 60, 0});
  Countdown* countdown = count->AddComponent<Countdown>();
  countdown->label = HudText(count, "Count", {0, 0}, 150, "3", theme.noteYellow);
  count->SetActive(false);
  center->Time123 = count;

  GameObject* summary = Obj("Summary", ui);
  summary->AddComponent<UIPanel>()->depth = 6;
  Sprite(summary, "Back", {0, 0}, {600, 560}, "rounded", theme.hudPanel, 1);
  center->summaryText = HudText(summary, "Text", {0, 70}, 40, "", theme.hudText);
  center->summaryText->depth = 12;
  UIButton* again = Button(summary, "Again", {0, -190}, {300, 90}, "Play again", theme.hudButton);
  again->onClick.push_back([] { GameCenter::LoadGameScene(); });
  summary->SetActive(false);
  center->summaryUI = summary;
  BuildPlayScreens(ui, center, controller);
  if (AudioTestPanelWanted()) BuildAudioTestPanel(ui, HitSound(0));
  order.push_back(ui);

  // One hit-sound player for both lanes, on its own object.
  GameObject* soundGo = Root("AudioManager");
  AudioManager* nad = soundGo->AddComponent<AudioManager>();
  nad->audioSource = soundGo->AddComponent<AudioSource>();
  nad->audioClip1 = HitSound(0);
  nad->audioClip2 = HitSound(1);
  nad->audioClip3 = HitSound(2);
  order.push_back(soundGo);

  // The lanes, each with its target, sword, popups and markers.
  const Color laneColour[2] = {theme.noteRed, theme.noteBlue};
  auto barMat = Mat(MaterialKind::Additive, {1, 1, 1, 1});
  barMat->overlay = true;  // stays visible over a held long note's head
  barMat->renderQueue = 100;
  for (int lane = 1; lane <= 2; ++lane) {
    const float x = lane == 1 ? -kLaneX : kLaneX;
    GameObject* laneGo = Root(lane == 1 ? "Lane1" : "Lane2", {x, kNoteY, 0});
    LaneController* lc = laneGo->AddComponent<LaneController>();
    lc->gameController = controller;
    lc->laneID = lane;
    lc->keyboardButton = KeyCode::None;
    lc->keyAction = lane == 1 ? GameSettings::lane1.action : GameSettings::lane2.action;
    GameObject* target = Obj("Target", laneGo);
    lc->targetVisuals = &target->transform();
    // The target line floats at the blocks' height, so a block's centre crosses
    // it exactly when its note is due, from any camera; its glow on the road
    // marks the lane below.
    GameObject* pic = Obj("TargetPic", target, {0, 0, 0});
    Draw(pic, Mesh::Box({1.9f, 0.09f, 0.09f}), barMat);
    Draw(Obj("Glow", pic), Mesh::Box({2.0f, 0.26f, 0.02f}),
         Mat(MaterialKind::Additive, {laneColour[lane - 1].r, laneColour[lane - 1].g, laneColour[lane - 1].b, 0.45f}));
    lc->TargetPic = &pic->transform();
    const Color aims[3] = {laneColour[lane - 1], lane == 1 ? theme.notePink : theme.noteGreen,
                           lane == 1 ? theme.notePurple : theme.noteYellow};
    for (int i = 0; i < 3; ++i) {
      GameObject* aim = Obj("Aim" + std::to_string(i), target, {0, -kNoteY + 0.025f, 0});
      Draw(aim, Mesh::Box({1.9f, 0.03f, 0.6f}), Mat(MaterialKind::Additive, {aims[i].r, aims[i].g, aims[i].b, 0.6f}));
      aim->SetActive(i == 0);
      lc->targetAim[i] = aim;
    }
    GameObject* top = Obj("Top", laneGo, {0, 0, kLaneTop});
    lc->targetTopTrans = &top->transform();
    GameObject* swordPivot = BuildSword(laneGo, lane == 1 ? -1 : 1, laneColour[lane - 1]);
    lc->swordHit = swordPivot->GetComponent<SwordHit>();
    GameObject* tail = Obj("LongTailEff", laneGo);
    ParticleSystem* tailFx = tail->AddComponent<ParticleSystem>();
    tailFx->emissionRate = 60;
    tailFx->startLifetime = 0.3f;
    tailFx->startSpeed = 3;
    tailFx->startColor = laneColour[lane - 1];
    tailFx->endColor = {1, 1, 1, 0};
    tail->SetActive(false);
    lc->longTailEff = tail;

    GameObject* grades = Obj(lane == 1 ? "Grades1" : "Grades2", ui, {lane == 1 ? -180.0f : 180.0f, 40, 0});
    grades->AddComponent<UIPanel>()->depth = 3;
    Animation* gradePop = grades->AddComponent<Animation>();
    // Pops in, holds, and fades out: a grade is up for about half a second.
    auto popFade = PopClip("pop", 1.4f, 0.12f);
    popFade->AddAlphaKeys("", {{0, 1}, {0.4f, 1}, {0.65f, 0}});
    gradePop->AddClip(popFade);
    lc->gradeAnim = gradePop;
    lc->SuperPrefect = HudText(grades, "SuperPrefect", {0, 0}, 46, "PERFECT+", theme.noteYellow)->gameObject();
    lc->PrefectObj = HudText(grades, "PrefectObj", {0, 0}, 46, "PERFECT", theme.noteGreen)->gameObject();
    lc->GreatObj = HudText(grades, "GreatObj", {0, 0}, 46, "GREAT", theme.noteBlue)->gameObject();
    lc->GoodObj = HudText(grades, "GoodObj", {0, 0}, 46, "GOOD", theme.notePurple)->gameObject();
    lc->MissObj = HudText(grades, "MissObj", {0, 0}, 46, "MISS", {0.7f, 0.7f, 0.75f, 1})->gameObject();
    lc->CamShake = camShake;

    lc->NAD = nad;
    controller->noteLanes.push_back(lc);
    order.push_back(laneGo);
  }

  // Last: the start step, so that it runs after every other Start.
  GameObject* startGo = Root("GameStart");
  GameSceneStart* start = startGo->AddComponent<GameSceneStart>();
  start->controller = controller;
  start->center = center;
  start->offer = BuildPrePlay(ui, center, controller);
  start->offerWaits = !session || session->offersWait;
  for (LaneController* lc : controller->noteLanes) {
    GameObject* hand = lc->swordHit->gameObject();
    std::vector<GameObject*>& swords = lc->laneID == 1 ? start->offer.sword->sword_L : start->offer.sword->sword_R;
    swords.clear();
    // "Sword1", the gold look, is the permanent gold sword's and the offer's
    // (UseSword).
    swords.push_back(hand->FindChild("Sword0"));
    swords.push_back(hand->FindChild("Sword1"));
  }
  // The tutorial has no offer.
  if (PrefKeys::isFirstPlayed.Get() != 1) start->offer.root->SetActive(false);
  order.push_back(startGo);

  for (GameObject* go : order) go->SetActive(true);
  for (GameObject* set : controller->SenceOBJ) set->SetActive(false);
  for (GameObject* fx : controller->effect) fx->SetActive(false);
}
