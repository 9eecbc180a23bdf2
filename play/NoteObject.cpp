/*
 * Binds a pooled note to one chart event and one lane, then moves, measures and retires it by the
 * play's clock. Initialize copies the binding and dresses the block; after that Update places it
 * each frame and calls RefreshTiming, which sets the hitWindow and hitOffset that IsNoteHittable
 * grades. The clock is held by pointer, so a note follows whatever its owner publishes there.
 * NotePool hands out the last returned note first and makes a new one only when its stack is
 * empty, so values left by one event last until something overwrites them.
 */
#include "play/NoteObject.h"

#include <algorithm>

#include "data/FixedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "play/Grading.h"
#include "play/NoteMove.h"
#include "play/PlayClock.h"

namespace {
// The row is the colour set and the column is the lane ID minus one: set 1 in lane 2 gives
// "green". The strings are keys for NoteMove::Reset, not text for the player.
const char* const kShortColour[3][2] = {{"Red", "Blue"}, {"pink", "green"}, {"purple", "yellow"}};
const char* const kLongColour[3][2] = {
    {"LongRed", "LongBlue"}, {"LongPink", "LongGreen"}, {"LongPurple", "LongYellow"}};
}  // namespace

void NoteObject::Initialize(const NoteEvent& evt, const NoteBinding& with, bool isGold) {
  if (!gameController) gameController = with.controller;
  clock_ = with.clock;
  target_ = with.target;
  pool_ = with.pool;
  // The colour tables have three rows, so the set is forced into 0 to 2 before it is used as an
  // index.
  colourSet_ = std::clamp(with.colourSet, 0, 2);
  // The flag stays set through the pool, so an object gets its speeds once. A note without a
  // NoteMove or a clock tries again at its next binding.
  if (!speedsSet_ && NoteObj && clock_) {
    NoteObj->SetPlaySpeeds(clock_->noteSpeed, with.userSetSpeed);
    speedsSet_ = true;
  }
  trackedEvent = evt;
  laneController = with.lane;
  bMissed = false;
  StartSample = evt.startSample;
  const float span = clock_ ? clock_->Length(evt.endSample - evt.startSample) : 0.0f;
  if (evt.endSample == evt.startSample) {
    isLongNote = isLongPassed = isHitedHead = false;
    length = 0;
  } else {
    isLongNote = true;
    isLongPassed = isHitedHead = false;
    length = span;
  }
  isGoldMe = false;
  noteLaneID = with.laneID;
  if (noteLaneID == 1 || noteLaneID == 2) {
    if (isLongNote) {
      setLongNote(noteLaneID);
    } else if (NoteObj) {
      NoteObj->Reset(kShortColour[colourSet_][noteLaneID - 1]);
    }
  }
  isGoldMe = isGold;
  if (isLongNote) {
    Transform* tail = noteLaneID == 1 ? redTail : blueTail;
    // The 0.5 matches the offset Update uses: a span of 15 units puts the tail at local z 15.5.
    if (tail) tail->localPosition = {0, 0, span + 0.5f};
  }
}

void NoteObject::setLongNote(int laneID) {
  Transform* tail = laneID == 1 ? redTail : blueTail;
  MeshRenderer* renderer = laneID == 1 ? red_tail : blue_tail;
  if (tail) tail->gameObject()->SetActive(true);
  if (NoteObj) NoteObj->Reset(kLongColour[colourSet_][laneID - 1]);
  const std::shared_ptr<Material>* lane1[3] = {&Red, &Pink, &Purple};
  const std::shared_ptr<Material>* lane2[3] = {&blue, &Green, &Yellow};
  // This also replaces the gray that an earlier released or missed hold may have left on a reused
  // renderer.
  if (renderer) renderer->sharedMaterial = *(laneID == 1 ? lane1 : lane2)[colourSet_];
}

int NoteObject::IsNoteHittable() const {
  const bool grace = clock_ && clock_->InGracePeriod();
  return Grading::GradeFor(hitOffset, hitWindow, FixedData::PerfectNum, grace);
}

int NoteObject::IsNoteHittable(const PlayClock& at) const {
  return Grading::GradeFor(hitOffset, hitWindow, FixedData::PerfectNum, at.InGracePeriod());
}

bool NoteObject::IsLongOver() const {
  return isLongNote && enabled() && clock_ && clock_->IsLongOver(trackedEvent.endSample);
}

void NoteObject::ReturnToPool() {
  if (redTail) redTail->gameObject()->SetActive(false);
  if (blueTail) blueTail->gameObject()->SetActive(false);
  if (pool_) {
    // The bound lane is cleared so that Update returns at once until the next Initialize. Without
    // a pool the note keeps its event and lane, and only its tails are hidden.
    pool_->Return(this);
    trackedEvent = NoteEvent{};
    laneController = nullptr;
  }
}

void NoteObject::NoteMissed() {
  if (enabled() && clock_) bMissed = clock_->IsMissed(trackedEvent.startSample);
}

void NoteObject::RefreshTiming() {
  if (!clock_) return;
  hitWindow = clock_->hitWindow;
  hitOffset = clock_->HitOffset(trackedEvent.startSample);
  if (isLongNote && !isLongPassed) length = clock_->TailLength(trackedEvent.startSample, trackedEvent.endSample);
  // A miss is latched here: once bMissed is true this overload no longer tests it, and Initialize
  // clears it for the next event.
  if (!bMissed) NoteMissed();
}

void NoteObject::RefreshTiming(const PlayClock& at) {
  hitWindow = at.hitWindow;
  hitOffset = at.HitOffset(trackedEvent.startSample);
  if (isLongNote && !isLongPassed) length = at.TailLength(trackedEvent.startSample, trackedEvent.endSample);
  // Assigned rather than latched, so a press from before the window closed can take back a miss
  // that this frame's clock had already set.
  bMissed = enabled() && at.IsMissed(trackedEvent.startSample);
}

void NoteObject::Update() {
  if (!clock_ || !laneController) return;
  const Vector3 target = target_ ? target_->position() : Vector3{0, 0, 0};
  // A held long note's head stays on the target line while its tail drains into it; any
  // other note flies on along the lane.
  float z = clock_->TrackZ(trackedEvent.startSample);
  if (isLongNote && isHitedHead && !isLongPassed) z = std::max(z, 0.0f);
  transform().SetPosition({target.x, target.y, z});
  // Must run before the tail is scaled below, because it renews length.
  RefreshTiming();
  if (isLongNote) {
    // Subtracting z cancels the head's own position: with the tail's end at track z 6, a head at 0
    // gives local 6.5 and a head at -3 gives 9.5, the same place on the lane.
    Transform* tail = noteLaneID == 1 ? redTail : blueTail;
    if (isLongPassed) {
      MeshRenderer* renderer = noteLaneID == 1 ? red_tail : blue_tail;
      if (renderer && renderer->sharedMaterial != gray) renderer->sharedMaterial = gray;
    } else if (tail) {
      tail->localScale = {1, 1, length};
    }
    // The tail's far end keeps to its place on the lane (the end's sample), wherever the head is.
    if (tail) tail->localPosition = {0, 0, clock_->TrackZ(trackedEvent.endSample) + 0.5f - z};
  }
}

NoteObject* NotePool::Take(const Resources::Factory& noteTemplate) {
  NoteObject* note = nullptr;
  if (!notes_.empty()) {
    note = notes_.top();
    notes_.pop();
  } else if (noteTemplate) {
    GameObject* go = noteTemplate(nullptr);
    note = go ? go->GetComponent<NoteObject>() : nullptr;
  }
  // Also reached when the template makes an object that has no NoteObject on it.
  if (!note) {
    Log::Error("RhythmGameController: no note template");
    return nullptr;
  }
  note->transform().SetPosition({0, 0, 50});
  note->gameObject()->SetActive(true);
  note->SetEnabled(true);
  return note;
}

// A note must come back once per Take. The stack does not look for duplicates, and a note pushed
// twice would be handed to two events.
void NotePool::Return(NoteObject* note) {
  if (!note) return;
  note->SetEnabled(false);
  note->gameObject()->SetActive(false);
  notes_.push(note);
}
