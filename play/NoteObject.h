#pragma once
// One block on the track: bound to one chart event and one lane, it places itself along
// the lane from the music clock every frame, measures how close it is to its due time, and
// notices when it has been missed. A long note also draws and shrinks its tail.
// Pooled by the controller: one object serves many events.
#include <memory>

#include "engine/core/Component.h"
#include "engine/rhythm/NoteChart.h"

class LaneController;
class RhythmGameController;
class NoteMove;
class MeshRenderer;
class Material;
class Transform;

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

  void Initialize(const NoteEvent& evt, LaneController* laneCont, RhythmGameController* gameCont, bool isGold);
  // The grade 1 to 4 of a tap while the note is inside its window (hitOffset > 0).
  int IsNoteHittable() const;
  bool IsLongOver() const;
  void ReturnToPool();
  void setLongNote(int laneID);
  void NoteMissed();
  // Brings hitWindow, hitOffset and bMissed up to the controller's clock now. The note's own
  // update does this every frame; the lane calls it before it judges, so that a press is
  // judged against the clock of the frame it came in, whatever order the updates run in.
  void RefreshTiming();

  // The grade of a tap `a` samples inside a window of `w` samples with the perfect bound
  // `p` (a fraction of the window); the grace period turns every grade into 4.
  static int GradeFor(int a, int w, float p, bool gracePeriod);

 protected:
  void Update() override;

 private:
  // Colour set of this play: 0 standard, 1 or 2 the alternatives.
  int ColourSet() const;
};
