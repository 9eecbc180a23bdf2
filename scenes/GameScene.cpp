#include "scenes/GameScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "data/FixedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "play/AudioManager.h"
#include "play/AutoPlayBot.h"
#include "play/CamRotat.h"
#include "play/CameraShake.h"
#include "play/GameCenter.h"
#include "play/InputScript.h"
#include "play/LaneController.h"
#include "play/NoteMove.h"
#include "play/NoteObject.h"
#include "play/PlayHud.h"
#include "play/PlaySession.h"
#include "play/RhythmGameController.h"
#include "play/StartBlockRotTime.h"
#include "play/SwordHit.h"
#include "scenes/PlayScreens.h"
#include "screens/UseSword.h"

namespace {

// ---- The look: one palette for the whole scene ------------------------------------------

const Color kSky{0.05f, 0.03f, 0.11f, 1};
const Color kRed{1.0f, 0.26f, 0.34f, 1};
const Color kBlue{0.22f, 0.58f, 1.0f, 1};
const Color kPink{1.0f, 0.45f, 0.82f, 1};
const Color kGreen{0.3f, 0.95f, 0.52f, 1};
const Color kPurple{0.66f, 0.42f, 1.0f, 1};
const Color kYellow{1.0f, 0.86f, 0.26f, 1};
const Color kGold{1.0f, 0.76f, 0.18f, 1};
const Color kGray{0.42f, 0.42f, 0.48f, 0.6f};
const Color kText{0.96f, 0.95f, 1.0f, 1};

constexpr float kLaneX = 1.1f;
// Notes float this high over the track; their shadows lie 1.3 below them, on the road.
constexpr float kNoteY = 1.3f;
constexpr float kTrackLength = 170.0f;
constexpr float kLaneTop = 100.0f;  // far end of a lane: notes spawn whole seconds of travel from here

std::shared_ptr<Material> Mat(MaterialKind kind, Color c, bool lit = false) {
  auto m = std::make_shared<Material>(kind, c);
  m->lit = lit;
  return m;
}

// Objects are made switched off and switched on in order at the end, so that every
// component's settings are in place before its Awake, as a scene file would have them.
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

UILabel* Label(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text,
               Color color = kText, UIPivot pivot = UIPivot::Center) {
  GameObject* go = Obj(name, parent, {pos.x, pos.y, 0});
  UILabel* l = go->AddComponent<UILabel>();
  l->fontSize = size;
  l->text = text;
  l->color = color;
  l->pivot = pivot;
  l->depth = 10;
  l->effectStyle = UILabelEffect::Outline;
  l->effectColor = {0, 0, 0, 0.8f};
  return l;
}

UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth = 0) {
  GameObject* go = Obj(name, parent, {pos.x, pos.y, 0});
  UISprite* s = go->AddComponent<UISprite>();
  s->spriteName = sprite;
  s->type = UISpriteType::Sliced;
  s->SetDimensions(size.x, size.y);
  s->color = color;
  s->depth = depth;
  return s;
}

UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill) {
  UISprite* back = Sprite(parent, name, pos, size, "rounded", {0.1f, 0.08f, 0.2f, 0.75f}, 1);
  UISprite* front = Sprite(back->gameObject(), "Foreground", {0, 0}, size, "rounded", fill, 2);
  front->type = UISpriteType::Filled;
  UISlider* slider = back->gameObject()->AddComponent<UISlider>();
  slider->foregroundWidget = front;
  slider->SetValue(1);
  return slider;
}

UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, const std::string& text) {
  UISprite* back = Sprite(parent, name, pos, {300, 90}, "rounded", {0.35f, 0.22f, 0.7f, 1}, 20);
  Label(back->gameObject(), "Label", {0, 0}, 36, text)->depth = 21;
  back->gameObject()->AddComponent<UICollider>();
  UIButton* b = back->gameObject()->AddComponent<UIButton>();
  b->tweenTarget = back;
  return b;
}

std::shared_ptr<AnimationClip> PopClip(const std::string& name, float from, float time) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->AddVectorKeys("", AnimationProperty::Scale, {{0, {from, from, from}}, {time, {1, 1, 1}}});
  return clip;
}

// A short, bright tick for the hit sound: a decaying blend of two sines and a noise burst.
std::shared_ptr<AudioClip> HitTick() {
  constexpr int kRate = 48000, kFrames = 2400;
  std::vector<float> pcm(kFrames * 2);
  uint32_t noise = 22222;
  for (int i = 0; i < kFrames; ++i) {
    const float t = float(i) / kRate;
    const float env = std::exp(-t * 60.0f);
    noise = noise * 1664525u + 1013904223u;
    const float n = (float(noise >> 8) / float(1 << 24)) * 2.0f - 1.0f;
    const float v = env * (0.35f * std::sin(6.2831853f * 2200.0f * t) + 0.2f * std::sin(6.2831853f * 3300.0f * t) +
                           0.25f * n * std::exp(-t * 200.0f));
    pcm[i * 2] = pcm[i * 2 + 1] = v * 0.6f;
  }
  return AudioClip::Create("hit", kFrames, 2, kRate, pcm.data());
}

// ---- Templates ---------------------------------------------------------------------------

struct NotePalette {
  std::shared_ptr<Material> box[7];   // Red, Blue, pink, green, purple, yellow, gold
  std::shared_ptr<Material> tail[7];  // Red, blue, Pink, Green, Purple, Yellow, gray
  std::shared_ptr<Material> shadow;
  std::shared_ptr<Mesh> boxMesh, longBoxMesh, tailMesh, shadowMesh;
};

std::shared_ptr<NotePalette> MakePalette() {
  auto p = std::make_shared<NotePalette>();
  const Color colours[7] = {kRed, kBlue, kPink, kGreen, kPurple, kYellow, kGold};
  for (int i = 0; i < 7; ++i) p->box[i] = Mat(MaterialKind::Opaque, colours[i], true);
  const Color tails[7] = {kRed, kBlue, kPink, kGreen, kPurple, kYellow, kGray};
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

// A note: the logic on the root, the look on the child "NoteObj", tails on "RedTail" and
// "BlueTail". Made switched off; the controller switches it on when it takes it.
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

  // The tails hang behind their far end: the mesh runs from local z -1 to 0 and the tail is
  // scaled along z by the length still to come.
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

// A hit effect: a burst of sparks in the lane's colour, replayed each time it is switched on.
GameObject* BuildHitEffect(Color c, int burst, float speed) {
  GameObject* go = Root("HitEffect");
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
  return go;  // switched off; the lane switches it on (and so replays it) at each hit
}

// ---- Scenery -----------------------------------------------------------------------------

GameObject* BuildCity(const std::string& name) {
  GameObject* root = Obj(name);
  auto body = Mat(MaterialKind::Opaque, {0.12f, 0.1f, 0.28f, 1}, true);
  auto glowA = Mat(MaterialKind::Additive, {0.2f, 0.7f, 1.0f, 0.8f});
  auto glowB = Mat(MaterialKind::Additive, {1.0f, 0.3f, 0.7f, 0.8f});
  uint32_t seed = 1234;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 22; ++i) {
      const float h = 3 + next() * 14;
      const float x = float(side) * (6.0f + next() * 6.0f);
      const float z = -5.0f + float(i) * 8.5f;
      Block("Tower", root, {x, h * 0.5f - 0.5f, z}, {2.2f, h, 2.2f}, body);
      Block("Cap", root, {x, h - 0.45f, z}, {2.3f, 0.15f, 2.3f}, i % 2 ? glowA : glowB);
    }
  return root;
}

GameObject* BuildArches(const std::string& name) {
  GameObject* root = Obj(name);
  auto neonA = Mat(MaterialKind::Additive, {0.3f, 1.0f, 0.9f, 0.9f});
  auto neonB = Mat(MaterialKind::Additive, {1.0f, 0.55f, 0.2f, 0.9f});
  for (int i = 0; i < 14; ++i) {
    const float z = 6.0f + float(i) * 12.0f;
    auto m = i % 2 ? neonA : neonB;
    Block("PostL", root, {-3.4f, 2.5f, z}, {0.25f, 5.0f, 0.25f}, m);
    Block("PostR", root, {3.4f, 2.5f, z}, {0.25f, 5.0f, 0.25f}, m);
    Block("Beam", root, {0, 5.0f, z}, {7.0f, 0.25f, 0.25f}, m);
  }
  return root;
}

GameObject* BuildStarfield(const std::string& name) {
  GameObject* root = Obj(name);
  GameObject* stars = Obj("Stars", root, {0, 12, 90});
  ParticleSystem* ps = stars->AddComponent<ParticleSystem>();
  ps->emissionRate = 40;
  ps->maxParticles = 400;
  ps->startLifetime = 8;
  ps->startSpeed = 1.5f;
  ps->spreadAngle = 180;
  ps->startSize = 0.35f;
  ps->endSize = 0.35f;
  ps->startColor = {0.8f, 0.85f, 1.0f, 0.9f};
  ps->endColor = {0.8f, 0.85f, 1.0f, 0.0f};
  auto rock = Mat(MaterialKind::Opaque, {0.25f, 0.2f, 0.45f, 1}, true);
  for (int i = 0; i < 16; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    GameObject* cube =
        Block("Float", root, {side * (7.0f + float(i % 5)), 3.0f + float(i % 4) * 2.0f, 8.0f + float(i) * 10},
              {1.5f, 1.5f, 1.5f}, rock);
    cube->transform().localEulerAngles = {float(i * 23), float(i * 41), 0};
  }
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

// The last Start of the scene: with the pre-play offer up and nobody to answer it, the play
// starts at once with nothing bought; in the tutorial (no offer) with the normal perfect
// bound and full health.
class GameSceneStart : public Component {
 public:
  RhythmGameController* controller = nullptr;
  GameCenter* center = nullptr;
  UseSword* offer = nullptr;
  bool offerWaits = true;

 protected:
  void Start() override {
    if (offer && offer->gameObject()->activeInHierarchy()) {
      if (!offerWaits) offer->StartPlain();
      return;
    }
    FixedData::PerfectNum = 0.52f;
    controller->state().AllHP = FixedData::HP;
    controller->UpdateHP();
    center->StartGame();
  }
};

}  // namespace

void BuildGameScene() {
  World& world = World::Current();
  PlaySession* session = world.GetService<PlaySession>();
  std::vector<GameObject*> order;  // switched on in this order at the end

  RenderSettings::fog = true;
  RenderSettings::fogColor = kSky;
  RenderSettings::fogStartDistance = 45;
  RenderSettings::fogEndDistance = 125;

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

  // A bot plays between the controller's clock and the lanes.
  if (session && session->autoplay) {
    GameObject* botGo = Root("AutoPlay");
    botGo->AddComponent<AutoPlayBot>()->gameController = controller;
    order.push_back(botGo);
  } else if (session && session->useScript) {
    GameObject* botGo = Root("InputScript");
    InputScriptPlayer* script = botGo->AddComponent<InputScriptPlayer>();
    script->gameController = controller;
    script->presses = session->script;
    order.push_back(botGo);
  }
  if (session) {
    controller->judgementLog = session->judgements;
    center->onPlayEnded = session->onPlayEnded;
  }

  // Camera rig: shake (grandparent), turn (parent), camera with its kick clips.
  GameObject* rig = Root("CamRig");
  rig->AddComponent<CameraShake>();
  GameObject* rot = Obj("CamRot", rig);
  rot->AddComponent<CamRotat>();
  GameObject* camGo = Obj("Main Camera", rot, {0, 4.2f, -7.5f});
  camGo->tag = "MainCamera";
  camGo->transform().localEulerAngles = {13, 0, 0};
  Camera* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 62;
  cam->farClipPlane = 260;
  cam->backgroundColor = kSky;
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

  // The track.
  GameObject* track = Root("Track", {0, 0, -12});
  Draw(Obj("Road", track), Mesh::TrackSegment(5.2f, kTrackLength, 48),
       Mat(MaterialKind::Opaque, {0.1f, 0.08f, 0.2f, 1}));
  for (int lane = 0; lane < 2; ++lane) {
    const float x = lane == 0 ? -kLaneX : kLaneX;
    Draw(Obj("LaneStrip", track, {x, 0.01f, 0}), Mesh::TrackSegment(1.9f, kTrackLength, 48),
         Mat(MaterialKind::Opaque, {0.16f, 0.13f, 0.32f, 1}));
  }
  for (float x : {-2.55f, 0.0f, 2.55f})
    Draw(Obj("Edge", track, {x, 0.02f, 0}), Mesh::TrackSegment(0.08f, kTrackLength, 48),
         Mat(MaterialKind::Additive, {0.5f, 0.4f, 1.0f, 0.9f}));
  order.push_back(track);

  // Shared scenery and the three sets.
  GameObject* fixedObj = Root("fixed_obj");
  Draw(Obj("Ground", fixedObj, {0, -0.6f, -12}), Mesh::TrackSegment(60, kTrackLength, 24),
       Mat(MaterialKind::Opaque, {0.06f, 0.04f, 0.13f, 1}));
  controller->fixed_obj = fixedObj;
  order.push_back(fixedObj);
  for (GameObject* set : {BuildCity("SenceOBJ1"), BuildArches("SenceOBJ2"), BuildStarfield("SenceOBJ3")}) {
    controller->SenceOBJ.push_back(set);
  }
  controller->effect.push_back(BuildEffect("effect1", {1.0f, 0.8f, 0.3f, 0.9f}, {0, 1, 0}, 60));
  controller->effect.push_back(BuildEffect("effect2", {0.8f, 0.9f, 1.0f, 0.9f}, {0, -1, -0.3f}, 80));
  controller->effect.push_back(BuildEffect("effect3", {1.0f, 0.4f, 0.6f, 0.9f}, {0, 0.6f, -1}, 50));

  // Templates.
  auto palette = MakePalette();
  controller->noteObject = [palette](GameObject*) { return BuildNote(palette); };
  controller->HitEffectRed = [](GameObject*) { return BuildHitEffect(kRed, 26, 7); };
  controller->HitEffectBlue = [](GameObject*) { return BuildHitEffect(kBlue, 26, 7); };
  controller->HitEffectPink = [](GameObject*) { return BuildHitEffect(kPink, 26, 7); };
  controller->HitEffectGreen = [](GameObject*) { return BuildHitEffect(kGreen, 26, 7); };
  controller->HitEffectPurple = [](GameObject*) { return BuildHitEffect(kPurple, 26, 7); };
  controller->HitEffectYellow = [](GameObject*) { return BuildHitEffect(kYellow, 26, 7); };
  controller->HitEffectGold = [](GameObject*) { return BuildHitEffect(kGold, 70, 11); };
  controller->downEffect = [](GameObject*) { return BuildHitEffect(kText, 10, 3); };

  // The UI.
  GameObject* ui = UIRoot::Create("UI Root");
  ui->SetActive(false);
  GameObject* top = Obj("Top", ui);
  PlayHud* hud = top->AddComponent<PlayHud>();
  controller->hud = hud;
  hud->ProgressSlider = Bar(top, "Progress", {0, 612}, {680, 12}, {0.6f, 0.5f, 1.0f, 1});
  hud->progressNum = Label(top, "ProgressNum", {340, 585}, 24, "0%", kText, UIPivot::TopRight);
  hud->scoreText = Label(top, "Score", {340, 550}, 52, "0", kText, UIPivot::TopRight);
  hud->addingScore = Label(top, "AddScore", {340, 492}, 30, "", kYellow, UIPivot::TopRight);
  Animation* pop = hud->addingScore->gameObject()->AddComponent<Animation>();
  pop->AddClip(PopClip("pop", 1.5f, 0.15f));
  hud->addingScoreAnim = pop;
  hud->PerGrade = Label(top, "PerGrade", {-340, 550}, 40, "0.00%", kText, UIPivot::TopLeft);
  hud->gradeText = Label(top, "Grade", {-340, 500}, 52, "", kYellow, UIPivot::TopLeft);
  GameObject* hpui = Obj("HPUI", top, {-340, 430, 0});
  Label(hpui, "HPCaption", {0, 0}, 24, "HP", kRed, UIPivot::Left);
  hud->HPSlider = Bar(hpui, "HPBar", {140, 0}, {200, 18}, kRed);
  hud->HPNum = Label(hpui, "HPNum", {250, 0}, 28, "6", kText, UIPivot::Left);
  controller->HPUI = hpui;
  Label(top, "MissCaption", {-340, 385}, 24, "MISS", {0.8f, 0.8f, 0.9f, 1}, UIPivot::Left);
  hud->MissNum = Label(top, "MissNum", {-250, 385}, 28, "0", kText, UIPivot::Left);
  Label(top, "SpeedCaption", {260, 440}, 24, "SPEED", {0.8f, 0.8f, 0.9f, 1}, UIPivot::Right);
  hud->speedNum = Label(top, "SpeedNum", {340, 440}, 28, "1", kText, UIPivot::Right);
  hud->comboText = Label(top, "Combo", {0, 300}, 96, "0", kText);
  Label(top, "ComboCaption", {0, 235}, 28, "COMBO", {0.8f, 0.8f, 0.9f, 1});

  controller->warningShow = Label(ui, "Warning", {0, 150}, 34, "Too many empty taps!  -1 HP", kRed)->gameObject();
  controller->warningShow->SetActive(false);
  controller->lessonUI =
      Label(ui, "Lesson", {0, -420}, 30, "Tap the left or right half as a block reaches the line", kText)->gameObject();
  controller->finishUI = Label(ui, "Finish", {0, 0}, 56, "Tutorial complete!", kGreen)->gameObject();
  controller->failToPlay = Label(ui, "FailToPlay", {0, 0}, 56, "Try again", kRed)->gameObject();

  // Shown instead of the play when it cannot run; the menu follows after a moment.
  GameObject* error = Obj("PlayError", ui);
  error->AddComponent<UIPanel>()->depth = 7;
  Sprite(error, "Back", {0, 0}, {640, 380}, "rounded", {0.08f, 0.05f, 0.16f, 0.94f}, 1);
  Label(error, "Title", {0, 110}, 48, "Cannot play this song", kRed)->depth = 12;
  UILabel* reason = Label(error, "Reason", {0, -10}, 28, "", kText);
  reason->depth = 12;
  reason->overflowMethod = UILabelOverflow::ResizeHeight;
  reason->SetDimensions(560, 200);
  hud->errorText = reason;
  error->SetActive(false);
  controller->errorUI = error;

  GameObject* count = Obj("Time123", ui, {0, 60, 0});
  Countdown* countdown = count->AddComponent<Countdown>();
  countdown->label = Label(count, "Count", {0, 0}, 150, "3", kYellow);
  count->SetActive(false);
  center->Time123 = count;

  GameObject* summary = Obj("Summary", ui);
  summary->AddComponent<UIPanel>()->depth = 6;
  Sprite(summary, "Back", {0, 0}, {600, 560}, "rounded", {0.08f, 0.05f, 0.16f, 0.94f}, 1);
  center->summaryText = Label(summary, "Text", {0, 70}, 40, "", kText);
  center->summaryText->depth = 12;
  UIButton* again = Button(summary, "Again", {0, -190}, "Play again");
  again->onClick.push_back([] { GameCenter::LoadGameScene(); });
  summary->SetActive(false);
  center->summaryUI = summary;
  BuildPlayScreens(ui, center, controller);
  order.push_back(ui);

  // The lanes, each with its target, sword, popups, markers and hit sound.
  std::shared_ptr<AudioClip> tick = HitTick();
  const Color laneColour[2] = {kRed, kBlue};
  for (int lane = 1; lane <= 2; ++lane) {
    const float x = lane == 1 ? -kLaneX : kLaneX;
    GameObject* laneGo = Root(lane == 1 ? "Lane1" : "Lane2", {x, kNoteY, 0});
    LaneController* lc = laneGo->AddComponent<LaneController>();
    lc->gameController = controller;
    lc->laneID = lane;
    lc->keyboardButton = KeyCode::None;
    lc->keyAction = lane == 1 ? "lane1" : "lane2";
    GameObject* target = Obj("Target", laneGo);
    lc->targetVisuals = &target->transform();
    GameObject* pic = Obj("TargetPic", target, {0, -kNoteY + 0.03f, 0.1f});
    Draw(pic, Mesh::Box({1.8f, 0.04f, 0.25f}), Mat(MaterialKind::Additive, {1, 1, 1, 0.85f}));
    lc->TargetPic = &pic->transform();
    const Color aims[3] = {laneColour[lane - 1], lane == 1 ? kPink : kGreen, lane == 1 ? kPurple : kYellow};
    for (int i = 0; i < 3; ++i) {
      GameObject* aim = Obj("Aim" + std::to_string(i), target, {0, -kNoteY + 0.025f, 0.1f});
      Draw(aim, Mesh::Box({1.9f, 0.03f, 0.6f}), Mat(MaterialKind::Additive, {aims[i].r, aims[i].g, aims[i].b, 0.5f}));
      aim->SetActive(i == 0);
      lc->targetAim[i] = aim;
    }
    GameObject* top = Obj("Top", laneGo, {0, 0, kLaneTop});
    lc->targetTopTrans = &top->transform();
    GameObject* sword = Obj("Sword", laneGo, {lane == 1 ? -1.2f : 1.2f, 0.2f, -0.6f});
    Draw(Obj("Blade", sword, {0, 0.9f, 0}), Mesh::Box({0.12f, 1.8f, 0.05f}),
         Mat(MaterialKind::Additive, {0.85f, 0.95f, 1.0f, 0.9f}));
    GameObject* gold = Obj("GoldBlade", sword, {0, 0.9f, 0});
    Draw(gold, Mesh::Box({0.16f, 1.9f, 0.06f}), Mat(MaterialKind::Additive, {1.0f, 0.8f, 0.25f, 0.95f}));
    gold->SetActive(false);
    lc->swordHit = sword->AddComponent<SwordHit>();
    if (lane == 2) lc->swordHit->swingDegrees = -70;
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
    Animation* gradePop = grades->AddComponent<Animation>();
    gradePop->AddClip(PopClip("pop", 1.4f, 0.12f));
    lc->gradeAnim = gradePop;
    lc->SuperPrefect = Label(grades, "SuperPrefect", {0, 0}, 46, "PERFECT+", kYellow)->gameObject();
    lc->PrefectObj = Label(grades, "PrefectObj", {0, 0}, 46, "PERFECT", kGreen)->gameObject();
    lc->GreatObj = Label(grades, "GreatObj", {0, 0}, 46, "GREAT", kBlue)->gameObject();
    lc->GoodObj = Label(grades, "GoodObj", {0, 0}, 46, "GOOD", kPurple)->gameObject();
    lc->MissObj = Label(grades, "MissObj", {0, 0}, 46, "MISS", {0.7f, 0.7f, 0.75f, 1})->gameObject();
    lc->CamShake = camShake;

    AudioManager* nad = laneGo->AddComponent<AudioManager>();
    nad->engineSource = laneGo->AddComponent<AudioSource>();
    nad->hitClip = tick;
    nad->volume = 0.8f;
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
    std::vector<GameObject*>& swords = lc->laneID == 1 ? start->offer->sword_L : start->offer->sword_R;
    swords.clear();
    swords.push_back(hand->FindChild("Blade"));
    swords.push_back(hand->FindChild("GoldBlade"));
  }
  // The tutorial has no offer.
  if (PlayerPrefs::GetInt("isFirstPlayed", 0) != 1) start->offer->gameObject()->parent()->SetActive(false);
  order.push_back(startGo);

  for (GameObject* go : order) go->SetActive(true);
  for (GameObject* set : controller->SenceOBJ) set->SetActive(false);
  for (GameObject* fx : controller->effect) fx->SetActive(false);
}
