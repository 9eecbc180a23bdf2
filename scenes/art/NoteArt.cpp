/*
 * Builds the play scene's notes around one shared set of materials and meshes. SetNoteTemplate
 * makes a NoteLooks and gives the controller a factory that holds it, so each BuildNote call makes
 * new objects, components and clips but draws with the same looks. Under NoteObj come Sway, Son
 * and Spin, nested so that each motion has a transform of its own and adds to the others instead
 * of overwriting them. Each helper fills pointers in NoteMove or NoteObject as it builds, and
 * those two reach the parts through these pointers.
 */
#include "scenes/art/NoteArt.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UITheme.h"
#include "play/NoteMove.h"
#include "play/NoteObject.h"
#include "play/RhythmGameController.h"
#include "play/StartBlockRotTime.h"
#include "scenes/art/ArtBasics.h"

using namespace Art;

std::shared_ptr<NoteLooks> MakeNoteLooks() {
  const UITheme& theme = UITheme::Current();
  auto p = std::make_shared<NoteLooks>();
  const Color colours[7] = {theme.noteRed,    theme.noteBlue,   theme.notePink, theme.noteGreen,
                            theme.notePurple, theme.noteYellow, theme.noteGold};
  for (int i = 0; i < 7; ++i) p->box[i] = MakeMaterial(MaterialKind::Opaque, colours[i], true);
  // The first six follow the box colours, so a box and its tail share an index. Entries 0 and 1
  // also serve as the two lanes' starting tails in AddTails, and BuildNote hands out all seven by
  // position, so a reorder here must be made there too.
  const Color tails[7] = {theme.noteRed,    theme.noteBlue,   theme.notePink, theme.noteGreen,
                          theme.notePurple, theme.noteYellow, theme.noteGray};
  for (int i = 0; i < 7; ++i) {
    Color c = tails[i];
    // The alpha goes on a copy, which leaves the theme's own colours as they were.
    c.a = i == 6 ? 0.5f : 0.7f;
    p->tail[i] = MakeMaterial(MaterialKind::AlphaBlend, c);
  }
  p->shadow = MakeMaterial(MaterialKind::AlphaBlend, {0, 0, 0, 0.35f});
  p->boxMesh = Mesh::Box({1.1f, 1.1f, 1.1f});
  p->longBoxMesh = Mesh::Box({1.2f, 0.6f, 1.2f});
  p->tailMesh = Mesh::LongNoteTail(0.7f, 1.0f, 0.08f, 12, 0.6f);
  p->shadowMesh = Mesh::Quad(1.1f, 1.1f);
  return p;
}

namespace {

// The sways a note may take on its way ("Sway", the clips NoteMove plays), under its look.
GameObject* AddSway(GameObject* look, NoteMove* move) {
  GameObject* sway = MakeObject("Sway", look);
  Animation* swayAnim = sway->AddComponent<Animation>();
  struct SwayDef {
    const char* name;
    std::vector<std::pair<float, Vector3>> keys;
  };
  // Each clip ends on the position it started from, so the loop closes without a jump. Move_L_R
  // and Move_R_L start at one side, while Move_LR and Move_RL start and end in the middle: Move_LR
  // goes to 0.4 at 0.3 s, across to -0.4 at 0.9 s and back to 0 at 1.2 s, the same average pace
  // throughout.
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
  return sway;
}

// The spinning, beating child that holds the boxes ("Son", "Spin"), under the sway.
GameObject* AddSpin(GameObject* sway, NoteMove* move) {
  GameObject* son = MakeObject("Son", sway);
  // Nothing here animates Son itself: the tween and the beat clip both sit on Spin below it, which
  // leaves Son's transform free for NoteMove.
  move->sonTran = &son->transform();
  GameObject* spin = MakeObject("Spin", son);
  TweenRotation* tween = spin->AddComponent<TweenRotation>();
  tween->duration = 2.5f;
  tween->style = UITweenStyle::Loop;
  // The spin follows the game's time scale, so it slows or stops along with the game.
  tween->ignoreTimeScale = false;
  move->sonTR = tween;
  // The note's own clip: a soft beat of the box's size, sped up with the note speed.
  Animation* noteAnm = spin->AddComponent<Animation>();
  auto beat = std::make_shared<AnimationClip>("NoteBeat", WrapMode::Loop);
  // The size swells to 1.1 within 0.12 s and settles by 0.5 s, two beats a second at normal speed.
  // It shares Spin with the tween without a clash, since one drives scale and the other rotation.
  beat->AddVectorKeys("", AnimationProperty::Scale, {{0, {1, 1, 1}}, {0.12f, {1.1f, 1.1f, 1.1f}}, {0.5f, {1, 1, 1}}});
  noteAnm->AddClip(beat);
  noteAnm->clip = "NoteBeat";
  noteAnm->playAutomatically = true;
  move->NoteAnm = noteAnm;

  return spin;
}

// The boxes of every colour, short and long, switched off until the note takes one.
void AddBoxes(GameObject* spin, NoteMove* move, const NoteLooks& p) {
  // Names, slots and p.box are matched by index alone: entry 4 is BoxPurple in the names and the
  // slots, and purple in the materials. A note carries all its boxes from the start, so a pooled
  // note can change colour without building anything.
  const char* names[7] = {"BoxRed", "BoxBlue", "BoxPink", "BoxGreen", "BoxPurple", "BoxYellow", "BoxGold"};
  Transform** shortSlots[7] = {&move->BoxRed,    &move->BoxBlue,   &move->BoxPink, &move->BoxGreen,
                               &move->BoxPurple, &move->BoxYellow, &move->BoxGold};
  for (int i = 0; i < 7; ++i) {
    GameObject* box = MakeObject(names[i], spin);
    Draw(box, p.boxMesh, p.box[i]);
    box->SetActive(false);
    *shortSlots[i] = &box->transform();
  }
  // There is no long gold box: the loop stops at six and reuses the first six short-box materials.
  const char* longNames[6] = {"longRed", "longBlue", "LongPink", "LongGreen", "LongPurple", "LongYellow"};
  Transform** longSlots[6] = {&move->longRed,   &move->longBlue,   &move->LongPink,
                              &move->LongGreen, &move->LongPurple, &move->LongYellow};
  for (int i = 0; i < 6; ++i) {
    GameObject* box = MakeObject(longNames[i], spin);
    Draw(box, p.longBoxMesh, p.box[i]);
    box->SetActive(false);
    *longSlots[i] = &box->transform();
  }
}

// The two shadows on the road.
void AddShadows(GameObject* note, NoteMove* move, const NoteLooks& p) {
  for (int i = 0; i < 2; ++i) {
    // The shadows hang from the note's root, not from NoteObj, so the box's sway, spin and beat do
    // not move them.
    GameObject* shadow = MakeObject(i == 0 ? "Shadow1" : "Shadow2", note);
    GameObject* quad = MakeObject("Quad", shadow);
    quad->transform().localEulerAngles = {90, 0, 0};
    // The size is set in the quad's own x and y, before the tilt lays it flat; the second shadow
    // is 1.1 * 1.5 = 1.65 units wide. NoteMove gets the untilted holder, so it can work in the
    // road's axes.
    quad->transform().localScale = i == 0 ? Vector3{1, 1, 1} : Vector3{1.5f, 1.5f, 1};
    Draw(quad, p.shadowMesh, p.shadow);
    (i == 0 ? move->shadow1 : move->shadow2) = &shadow->transform();
  }
}

// The long notes' tails. They hang behind their far end: the mesh runs from local z -1 to 0 and the tail is
// scaled along z by the length still to come.
void AddTails(GameObject* note, NoteObject* logic, const NoteLooks& p) {
  for (int lane = 1; lane <= 2; ++lane) {
    GameObject* tail = MakeObject(lane == 1 ? "RedTail" : "BlueTail", note);
    // Lowering the mesh by kNoteY less 0.02 puts it 0.02 above the road when the root rides at
    // kNoteY, just over the lane strips at 0.01. The -1 is a child offset, so it stretches with
    // the tail's z scale: at scale 5 the mesh's origin lies 5 units behind the far end.
    GameObject* mesh = MakeObject("Mesh", tail, {0, -kNoteY + 0.02f, -1});
    MeshRenderer* r = Draw(mesh, p.tailMesh, p.tail[lane - 1]);
    tail->SetActive(false);
    if (lane == 1) {
      logic->redTail = &tail->transform();
      logic->red_tail = r;
    } else {
      logic->blueTail = &tail->transform();
      logic->blue_tail = r;
    }
  }
}

// The turn a note may take as it nears the target.
void AddTurns(GameObject* note) {
  Animation* turns = note->AddComponent<Animation>();
  const std::pair<const char*, Vector3> turnDefs[] = {
      {"boxRot_X", {360, 0, 0}}, {"boxRot_Y", {0, 360, 0}}, {"boxRot_Z1", {0, 0, 360}}};
  for (const auto& [clipName, angles] : turnDefs) {
    auto clip = std::make_shared<AnimationClip>(clipName);
    // The path is looked up from the note's root, so it must match the name BuildNote gives the
    // look. A full turn in 0.45 s ends in the pose it began with, so the box does not jump when
    // the clip is over.
    clip->AddVectorKeys("NoteObj", AnimationProperty::Rotation, {{0, {0, 0, 0}}, {0.45f, angles}});
    turns->AddClip(clip);
  }
  note->AddComponent<StartBlockRotTime>()->myAnm = turns;
}

}  // namespace

GameObject* BuildNote(const std::shared_ptr<NoteLooks>& p) {
  // The root is made switched off, so the pointers below are all set before the controller
  // switches the note on.
  GameObject* note = MakeRoot("Note");
  NoteObject* logic = note->AddComponent<NoteObject>();
  GameObject* look = MakeObject("NoteObj", note);
  NoteMove* move = look->AddComponent<NoteMove>();
  move->fatherTran = &note->transform();
  // Read from the inside out: the sway is made first, then the spin under it, then the boxes under
  // the spin.
  AddBoxes(AddSpin(AddSway(look, move), move), move, *p);
  AddShadows(note, move, *p);
  AddTails(note, logic, *p);
  AddTurns(note);
  logic->NoteObj = move;
  // These are the tail materials, not the boxes'. Every note shares them, so to recolour one tail
  // give its renderer another of them; editing the material would recolour the tails of other
  // notes too.
  logic->Red = p->tail[0];
  logic->blue = p->tail[1];
  logic->Pink = p->tail[2];
  logic->Green = p->tail[3];
  logic->Purple = p->tail[4];
  logic->Yellow = p->tail[5];
  logic->gray = p->tail[6];
  // Switching the note's object on does not start its logic; the component has to be enabled as
  // well.
  logic->SetEnabled(false);
  return note;
}

void SetNoteTemplate(RhythmGameController* controller) {
  auto looks = MakeNoteLooks();
  // The capture by value keeps the looks alive for as long as the controller holds this factory.
  // The parent passed in is ignored, as a note is built as a root of its own.
  controller->noteObject = [looks](GameObject*) { return BuildNote(looks); };
}
