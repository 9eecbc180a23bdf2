#include "play/NoteObject.h"

#include <algorithm>
#include <cstdlib>

#include "data/FixedData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "play/NoteMove.h"
#include "play/RhythmGameController.h"

namespace {
const char* const kShortColour[3][2] = {{"Red", "Blue"}, {"pink", "green"}, {"purple", "yellow"}};
const char* const kLongColour[3][2] = {{"LongRed", "LongBlue"}, {"LongPink", "LongGreen"}, {"LongPurple", "LongYellow"}};
}  // namespace

int NoteObject::ColourSet() const {
  const bool owned = PrefKeys::goldSwordGift.Get() == 1 || (GameCenter::instance() && GameCenter::instance()->isBuyOnce);
  const int id = PrefKeys::nowBoxColorID.Get();
  return owned && (id == 1 || id == 2) ? id : 0;
}

void NoteObject::Initialize(const NoteEvent& evt, LaneController* laneCont, RhythmGameController* gameCont,
                            bool isGold) {
  if (!gameController) gameController = gameCont;
  trackedEvent = evt;
  laneController = laneCont;
  bMissed = false;
  StartSample = evt.startSample;
  const float rate = float(gameController->SampleRate());
  if (evt.endSample == evt.startSample) {
    isLongNote = isLongPassed = isHitedHead = false;
    length = 0;
  } else {
    isLongNote = true;
    isLongPassed = isHitedHead = false;
    length = float(evt.endSample - evt.startSample) / rate * gameController->noteSpeed;
  }
  isGoldMe = false;
  noteLaneID = laneCont->laneID;
  if (noteLaneID == 1 || noteLaneID == 2) {
    if (isLongNote) {
      setLongNote(noteLaneID);
    } else if (NoteObj) {
      NoteObj->Reset(kShortColour[ColourSet()][noteLaneID - 1]);
    }
  }
  isGoldMe = isGold;
  if (isLongNote) {
    Transform* tail = noteLaneID == 1 ? redTail : blueTail;
    if (tail)
      tail->localPosition = {0, 0, float(evt.endSample - evt.startSample) / rate * gameController->noteSpeed + 0.5f};
  }
}

void NoteObject::setLongNote(int laneID) {
  const int set = ColourSet();
  Transform* tail = laneID == 1 ? redTail : blueTail;
  MeshRenderer* renderer = laneID == 1 ? red_tail : blue_tail;
  if (tail) tail->gameObject()->SetActive(true);
  if (NoteObj) NoteObj->Reset(kLongColour[set][laneID - 1]);
  const std::shared_ptr<Material>* lane1[3] = {&Red, &Pink, &Purple};
  const std::shared_ptr<Material>* lane2[3] = {&blue, &Green, &Yellow};
  if (renderer) renderer->sharedMaterial = *(laneID == 1 ? lane1 : lane2)[set];
}

int NoteObject::GradeFor(int a, int w, float p, bool gracePeriod) {
  int grade;
  if (double(a) >= 0.8 * double(w)) {
    grade = 4;
  } else if (double(p) * double(w) <= double(a)) {
    grade = 3;
  } else if (0.3 * double(w) <= double(a)) {
    grade = 2;
  } else {
    grade = 1;
  }
  return gracePeriod ? 4 : grade;
}

int NoteObject::IsNoteHittable() const {
  const bool grace = gameController && gameController->PauseTimeLeading <= 6.0f;
  return GradeFor(hitOffset, hitWindow, FixedData::PerfectNum, grace);
}

bool NoteObject::IsLongOver() const {
  return isLongNote && enabled() && gameController && gameController->DelayedSample() - trackedEvent.endSample > 0;
}

void NoteObject::ReturnToPool() {
  if (redTail) redTail->gameObject()->SetActive(false);
  if (blueTail) blueTail->gameObject()->SetActive(false);
  if (gameController) {
    gameController->ReturnNoteObjectToPool(this);
    trackedEvent = NoteEvent{};
    laneController = nullptr;
  }
}

void NoteObject::NoteMissed() {
  if (enabled()) bMissed = (gameController->DelayedSample() - trackedEvent.startSample) > hitWindow;
}

void NoteObject::RefreshTiming() {
  if (!gameController) return;
  hitWindow = gameController->hitWindowRangeInSamples;
  hitOffset = hitWindow - std::abs(trackedEvent.startSample - gameController->DelayedSample());
  if (!bMissed) NoteMissed();
}

void NoteObject::Update() {
  if (!gameController || !laneController) return;
  const int delayed = gameController->DelayedSample();
  const float rate = float(gameController->SampleRate());
  const Vector3 target = laneController->TargetPosition();
  transform().SetPosition(
      {target.x, target.y, float(trackedEvent.startSample - delayed) / rate * gameController->noteSpeed});
  hitWindow = gameController->hitWindowRangeInSamples;
  hitOffset = hitWindow - std::abs(trackedEvent.startSample - delayed);
  if (isLongNote) {
    Transform* tail = noteLaneID == 1 ? redTail : blueTail;
    MeshRenderer* renderer = noteLaneID == 1 ? red_tail : blue_tail;
    if (isLongPassed) {
      if (renderer && renderer->sharedMaterial != gray) renderer->sharedMaterial = gray;
    } else {
      const int span = trackedEvent.endSample - trackedEvent.startSample;
      const int left = std::clamp(trackedEvent.endSample - delayed, 0, span);
      length = float(left) / rate * gameController->noteSpeed;
      if (tail) tail->localScale = {1, 1, length};
    }
  }
  if (!bMissed) NoteMissed();
}
