#pragma once
// One block on the track: bound to one chart event and one lane, it places itself along
// the lane from the play's clock every frame, measures how close it is to its due time, and
// notices when it has been missed. A long note also draws and shrinks its tail: while it is
// held its head stays on the target line and the tail drains into it; a released or missed
// hold's tail turns grey.
// Pooled (NotePool below, owned by the controller): one object serves many events. A note
// knows its lane and its play only through the binding its lane gives it.
#include <memory>
#include <stack>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/rhythm/NoteChart.h"

class LaneController;
class RhythmGameController;
class NoteMove;
class NotePool;
class MeshRenderer;
class Material;
class Transform;
struct PlayClock;

// What a note is bound to, given by the lane that spawns it.
struct NoteBinding {
  LaneController* lane = nullptr;
  RhythmGameController* controller = nullptr;
  int laneID = 0;                     // 1 left, 2 right
  const Transform* target = nullptr;  // the lane's transform: notes fly along its x and y
  const PlayClock* clock = nullptr;   // the play's clock, fresh every frame
  NotePool* pool = nullptr;           // where the note goes back to
  int colourSet = 0;                  // 0 standard, 1 or 2 the alternatives
  float userSetSpeed = 1;             // the player's speed factor of this play
};

class NoteObject : public Component {
 public:
  NoteEvent trackedEvent{};
  int StartSample = 0;
  bool isLongNote = false;
  LaneController* laneController = nullptr;
  RhythmGameController* gameController = nullptr;
  int noteLaneID = 0;
  int hitWindow = 0;
  int hitOffset = 0;
  bool bMissed = false;
  bool isHitedHead = false;
  bool isLongPassed = false;
  float length = 0;
  bool isGoldMe = false;

  NoteMove* NoteObj = nullptr;
  Transform* redTail = nullptr;
  Transform* blueTail = nullptr;
  MeshRenderer* red_tail = nullptr;
  MeshRenderer* blue_tail = nullptr;
  std::shared_ptr<Material> Red;
  std::shared_ptr<Material> blue;
  std::shared_ptr<Material> Pink;
  std::shared_ptr<Material> Green;
  std::shared_ptr<Material> Purple;
  std::shared_ptr<Material> Yellow;
  std::shared_ptr<Material> gray;

  void Initialize(const NoteEvent& evt, const NoteBinding& with, bool isGold);
  // The grade 1 to 4 of a tap while the note is inside its window (hitOffset > 0).
  int IsNoteHittable() const;
  // The same on the clock of a press's own moment (its grace period), after RefreshTiming(at).
  int IsNoteHittable(const PlayClock& at) const;
  bool IsLongOver() const;
  void ReturnToPool();
  void setLongNote(int laneID);
  void NoteMissed();
  // Brings hitWindow, hitOffset, the tail's length and bMissed up to the clock of this frame.
  // The note's own update does this every frame; the lane calls it before it judges, so a
  // press or a release is judged on the frame it came in, whatever order the updates run in.
  void RefreshTiming();
  // The same on the clock of another moment of this frame (a press between two frames); the
  // missed flag is that moment's.
  void RefreshTiming(const PlayClock& at);

 protected:
  void Update() override;

 private:
  const PlayClock* clock_ = nullptr;
  const Transform* target_ = nullptr;
  NotePool* pool_ = nullptr;
  int colourSet_ = 0;
  bool speedsSet_ = false;
};

// The notes of one play that are not in use, and the template new ones are made from.
class NotePool {
 public:
  // A note from the pool (or a new copy of `noteTemplate`), placed at (0, 0, 50), switched
  // on and updating; null (and an error line) without a template.
  NoteObject* Take(const Resources::Factory& noteTemplate);
  // Stops the note's update, switches it off and keeps it. Ignores null.
  void Return(NoteObject* note);
  size_t size() const { return notes_.size(); }

 private:
  std::stack<NoteObject*> notes_;
};
