/*
 * Runs a lane frame by frame: input becomes timed press and release edges, due chart events become
 * queued notes, and the edges are judged against the note at the front of the queue. Start copies
 * the lane's events and hooks the input listener; Update collects edges, spawns, then settles and
 * judges in time order. The members judging_, judgedAt_ and soundPlayed_ carry context into Report
 * and CreateHitEffect, so they are set just before a judgement and reset right after it.
 */
#include "play/LaneController.h"

#include <algorithm>
#include <cmath>

#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Animation.h"
#include "play/AudioManager.h"
#include "play/CamRotat.h"
#include "play/CameraShake.h"
#include "play/Grading.h"
#include "play/NoteObject.h"
#include "play/PlayClock.h"
#include "play/PlayFlow.h"
#include "play/RhythmGameController.h"
#include "play/SwordHit.h"

namespace {
bool IsDown(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary; }
}  // namespace

void LaneController::Start() {
  CloseHitGrade();
  if (CamShake) {
    GameObject* shakeObject = CamShake->gameObject();
    if (GameObject* parent = shakeObject->parent()) {
      CR = parent->GetComponent<CamRotat>();
      if (GameObject* grand = parent->parent()) CamShake2 = grand->GetComponent<CameraShake>();
    }
  }
  PlayFlow* flow = gameController ? gameController->flow : nullptr;
  songSpeed = flow && flow->IsWuJin() == 1 ? 1.0f : LevelData::GetUserSpeed();
  camShakeNum = PrefKeys::camShakeLevel.Get();
  if (camShakeNum == 0.0f && CamShake) CamShake->SetEnabled(false);
  // The effect and aim depend on the controller's colour set, so they are picked in the flow's
  // start callback and not here.
  if (flow) flow->AddStartListener([this] { InitEffectPool(); });
  lastTouchPhase = curTouchPhase = TouchPhase::Ended;
  isTouced = true;
  // Remembered so that OnDestroy can check that the current world still has this same input system
  // before it removes the listener.
  listenedTo_ = &Input::System();
  listener_ = listenedTo_->AddListener([this](const InputEvent& e) { OnInputTaken(e); });
  if (gameController) {
    for (const NoteEvent& e : gameController->EventsForLane(laneID)) AddEventToLane(e);
    // Recover requests made before this point count as seen; otherwise the first CheckSpawnNext
    // would take them for a new one.
    seenRecover_ = gameController->RecoverRequests();
    binding_.lane = this;
    binding_.controller = gameController;
    binding_.laneID = laneID;
    binding_.target = &transform();
    binding_.clock = &gameController->clock();
    binding_.pool = &gameController->noteObjectPool;
    binding_.userSetSpeed = gameController->userSetSpeed;
  }
}

void LaneController::InitEffectPool() {
  for (GameObject* aim : targetAim)
    if (aim) aim->SetActive(false);
  // The set indexes arrays of three, both here and in targetAim, so it must be 0, 1 or 2.
  const int set = gameController ? gameController->ColourSet() : 0;
  if (gameController) {
    const Resources::Factory* lane1[3] = {&gameController->HitEffectRed, &gameController->HitEffectPink,
                                          &gameController->HitEffectPurple};
    const Resources::Factory* lane2[3] = {&gameController->HitEffectBlue, &gameController->HitEffectGreen,
                                          &gameController->HitEffectYellow};
    const Resources::Factory& factory = *(laneID == 1 ? lane1 : lane2)[set];
    hitEffectObj = factory ? factory(nullptr) : nullptr;
  }
  if (targetAim[set]) targetAim[set]->SetActive(true);
  if (hitEffectObj) hitEffectObj->SetActive(false);
}

int LaneController::GetRoadSample() const {
  if (!gameController || !targetTopTrans) return 0;
  return gameController->clock().LookAhead(targetTopTrans->position().z - transform().position().z);
}

Vector3 LaneController::TargetPosition() const { return transform().position(); }

// Recover and restart come before spawning because both empty the queue and move pendingEventIdx.
// The loops stop at the first event that fails their test, so laneEvents must be in startSample
// order. gameController is used unchecked; Update tests it first.
void LaneController::CheckSpawnNext() {
  RhythmGameController& gc = *gameController;
  if (gc.RecoverRequests() != seenRecover_) {
    seenRecover_ = gc.RecoverRequests();
    isInRecover = true;
  }
  if (isInRecover) {
    isInRecover = false;
    // The loop walks a copy, so a change to the queue while notes are being returned cannot break
    // the iteration.
    for (NoteObject* n : std::vector<NoteObject*>(trackedNotes.begin(), trackedNotes.end())) n->ReturnToPool();
    trackedNotes.clear();
    pendingEventIdx = 0;
    // Events before the recover point are skipped and one exactly on it is played again: with
    // starts 1000, 5000, 9000 and a recover point of 5000, the index stops at 1.
    while (pendingEventIdx < int(laneEvents.size()) && laneEvents[pendingEventIdx].startSample < gc.recoverPointSample)
      ++pendingEventIdx;
  }
  if (gc.isRestart) {
    for (NoteObject* n : std::vector<NoteObject*>(trackedNotes.begin(), trackedNotes.end())) n->ReturnToPool();
    trackedNotes.clear();
    pendingEventIdx = 0;
    gc.LaneRestarted(this);
  }
  const int ahead = GetRoadSample();
  const int delayed = gc.DelayedSample();
  if (pendingEventIdx < int(laneEvents.size()) && laneEvents[pendingEventIdx].startSample < delayed + ahead)
    binding_.colourSet = gc.ColourSet();
  // An event is due once its start is less than the look-ahead away. With delayed at 44100 and
  // ahead at 88200 the limit is 132300: a start of 132299 spawns now, one of 132300 waits.
  while (pendingEventIdx < int(laneEvents.size()) && laneEvents[pendingEventIdx].startSample < delayed + ahead) {
    NoteObject* note = gc.CreatNowNote();
    // The index has not moved yet, so the same event is tried again next frame.
    if (!note) break;
    bool gold = false;
    if (LevelData::GetMusicUnlocked(LevelData::GetNowMusicID()) != 1) {
      glodBoxID = 100000;
    } else {
      // The gold note is drawn once and kept through restarts and recovers, as inOne is not
      // cleared here. Half the draws give 100000, an index that a shorter lane never reaches.
      // Otherwise the index comes from the middle to late part of the chart: with 50 events,
      // Range(20, 45) gives 20 to 44.
      if (!inOne) {
        inOne = true;
        if (Random::Range(0, 2) != 0) {
          glodBoxID = 100000;
        } else {
          const int n = int(laneEvents.size());
          glodBoxID = Random::Range(int(std::trunc(0.4 * n)), int(std::trunc(0.9 * n)));
        }
      }
      gold = pendingEventIdx == glodBoxID;
    }
    note->Initialize(laneEvents[pendingEventIdx], binding_, gold);
    trackedNotes.push_back(note);
    ++pendingEventIdx;
  }
}

// Only a change of state makes an edge, so calling this every frame with the same value adds
// nothing. The edges wait in virtualEdges_ until the next CollectEdges.
void LaneController::SetVirtualKey(bool down, int64_t timeNs) {
  if (down != virtualHeld_) virtualEdges_.push_back({timeNs, down});
  virtualHeld_ = down;
}

bool LaneController::KeyHeld() const {
  return virtualHeld_ || (keyboardButton != KeyCode::None && Input::GetKey(keyboardButton)) ||
         (!keyAction.empty() && Input::GetAction(keyAction));
}

bool LaneController::IsLaneKey(KeyCode k) const {
  if (k == KeyCode::None) return false;
  if (k == keyboardButton) return true;
  if (keyAction.empty()) return false;
  const auto& keys = Input::System().Binding(keyAction);
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Touches with y up to a tenth of the screen height belong to no lane. On a 1920 by 1080 screen
// that is y up to 108, and x of exactly 960 still counts as the left half, lane 1.
bool LaneController::OnLaneHalf(Vector2 p) const {
  if (p.y <= 0.1f * float(Screen::height())) return false;
  const bool left = p.x <= 0.5f * float(Screen::width());
  return (laneID == 1) == left;
}

// If several fingers are on this half, the last one in the list decides the phase. With none
// there, curTouchPhase keeps its earlier value, which the hold test in Update then still sees.
void LaneController::ReadTouches() {
  const int width = Screen::width();
  const int height = Screen::height();
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.taken) continue;  // a widget's press is no slash
    if (t.position.y <= 0.1f * float(height)) continue;
    const bool left = t.position.x <= 0.5f * float(width);
    if ((laneID == 1 && left) || (laneID == 2 && !left)) curTouchPhase = t.phase;
  }
}

namespace {
constexpr int kStandIn = -1;
constexpr int kFinger = 1 << 20;  // fingers' sources follow the keys'
}  // namespace

std::vector<LaneController::Edge> LaneController::CollectEdges() {
  // Each new press of any source (its key, a binding's key, a finger on its half, the
  // stand-in) is a press; the lane is released when the last of them lets go, so a long note
  // held on one key survives another key or a finger lifting.
  struct Change {
    int64_t timeNs;
    int source;
    bool down;
  };
  std::vector<Change> changes;
  const InputSystem& input = Input::System();
  for (const InputEvent& e : input.frameEvents()) {
    using T = InputEvent::Type;
    switch (e.type) {
      case T::KeyDown:
      case T::KeyUp:
        if (IsLaneKey(e.key)) changes.push_back({e.timeNs, int(e.key), e.type == T::KeyDown});
        break;
      case T::TouchDown:
      case T::MouseDown: {
        const int finger = e.type == T::TouchDown ? e.id : kMouseFingerId;
        if (e.type == T::MouseDown && e.id != 0) break;
        // Whether a widget took the finger is known from the input system's touch, not from the
        // event, so a finger it no longer lists makes no press.
        const Touch* t = input.TouchOf(finger);
        if (t && !t->taken && OnLaneHalf(e.position)) changes.push_back({e.timeNs, kFinger + finger, true});
        break;
      }
      case T::TouchUp:
      case T::TouchCancel:
        // No test of the position: a finger may have slid off the half it pressed. A source that
        // does not hold the lane is ignored when holding_.erase finds nothing.
        changes.push_back({e.timeNs, kFinger + e.id, false});
        break;
      case T::MouseUp:
        if (e.id == 0) changes.push_back({e.timeNs, kFinger + kMouseFingerId, false});
        break;
      default:
        break;
    }
  }
  const size_t fromInput = changes.size();
  for (const Edge& v : virtualEdges_)
    changes.push_back({v.timeNs < 0 ? input.frameTimeNs() : v.timeNs, kStandIn, v.press});
  virtualEdges_.clear();
  if (fromInput > 0 && changes.size() > fromInput)
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.timeNs < b.timeNs; });
  std::vector<Edge> edges;
  // The set turns source changes into lane edges. Key down, finger down, key up, finger up gives
  // press, press, nothing, release. A repeated down of a source already in the set gives no edge.
  for (const Change& c : changes) {
    if (c.down) {
      if (holding_.insert(c.source).second) edges.push_back({c.timeNs, true});
    } else if (holding_.erase(c.source) && holding_.empty()) {
      edges.push_back({c.timeNs, false});
    }
  }
  return edges;
}

bool LaneController::TouchHeld() const {
  const int width = Screen::width();
  const int height = Screen::height();
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.taken || t.position.y <= 0.1f * float(height) || !IsDown(t.phase)) continue;
    if ((t.position.x <= 0.5f * float(width)) == (laneID == 1)) return true;
  }
  return false;
}

// Handles at most one note per call. Timing is refreshed on the given clock first, because bMissed
// is read from the note. After a short note is dropped, noteObject still points at it, which is
// why Update compares it with the queue's front before using it.
void LaneController::SettleHead(const PlayClock& at) {
  if (trackedNotes.empty()) return;
  noteObject = trackedNotes.front();
  noteObject->RefreshTiming(at);
  if (!noteObject->isLongNote && noteObject->bMissed) {
    judging_ = noteObject;
    isMissed();
    judging_ = nullptr;
    NoteObject* gone = noteObject;
    trackedNotes.pop_front();
    gone->ReturnToPool();
    return;
  }
  // A long note whose head was missed stays in the queue until its end sample. Setting both flags
  // makes sure that the miss is reported once and that a later release or hold does not judge it
  // again.
  if (noteObject->isLongNote && !noteObject->isHitedHead && !noteObject->isLongPassed && noteObject->bMissed) {
    noteObject->isHitedHead = true;
    judging_ = noteObject;
    isMissed();
    judging_ = nullptr;
    noteObject->isLongPassed = true;
  }
  if (noteObject->isLongNote && noteObject->enabled() && at.IsLongOver(noteObject->trackedEvent.endSample)) {
    noteObject->isLongPassed = true;
    if (longTailEff && longTailEff->activeSelf()) {
      longTailEff->SetActive(false);
      if (swordHit) swordHit->Sword_Long_Over();
    }
    NoteObject* gone = noteObject;
    // Taken off the queue before it goes back to the pool, so the queue never holds a note that
    // may be handed out again.
    trackedNotes.pop_front();
    gone->ReturnToPool();
    noteObject = trackedNotes.empty() ? nullptr : trackedNotes.front();
  }
}

void LaneController::Update() {
  // Collected before the pause test so that holding_ stays right. Keys pressed or let go during a
  // pause are tracked, but their edges are dropped by the return below.
  std::vector<Edge> edges = CollectEdges();
  InputSystem& input = Input::System();
  // Sounds heard for this frame's presses are confirmed (or not) by now.
  const auto forget = [this, &input] {
    const int64_t upTo = input.frameTimeNs();
    std::erase_if(heard_, [upTo](const Heard& h) { return h.timeNs <= upTo; });
  };
  if (!gameController || gameController->isPauseState) {
    forget();
    return;
  }
  CheckSpawnNext();
  HitDTime222 += Time::deltaTime();
  ReadTouches();
  lastTouchPhase = curTouchPhase;
  if (isTouced) {
    isTouced = false;
    // The time of -1 stops the first judging loop at once, so in such a frame the other edges are
    // judged on the frame's clock as well.
    edges.insert(edges.begin(), Edge{-1, true});
  }
  if (isRelease) {
    isRelease = false;
    edges.push_back({-1, false});
  }

  RhythmGameController& gc = *gameController;
  const int64_t frameNs = ClockNanos(gc.clock().time);
  // Judging runs on the frame's clock moved by the player's delay (the frame's own clock
  // without one); notes are drawn and spawned on the frame's.
  const PlayClock frame = gc.JudgeClockAt(-1);
  // Presses and releases before the frame's moment, each on its own clock; then the frame's
  // head step; then those at the frame's moment, as they always were.
  size_t i = 0;
  // For a frame at 16000000 ns with presses at 5000000 and 16000000, the first is judged here on
  // its own clock. The second waits until the frame's head step is done, so a note missed by then
  // is already gone.
  for (; i < edges.size() && edges[i].timeNs >= 0 && edges[i].timeNs < frameNs; ++i) {
    const PlayClock at = gc.JudgeClockAt(edges[i].timeNs);
    SettleHead(at);
    if (edges[i].press) {
      // Press needs swordHit. Leaving i on this edge makes the second loop stop at it too, so
      // nothing after it is judged.
      if (!swordHit) break;
      Press(at);
    } else {
      Release(at);
    }
  }
  SettleHead(frame);
  for (; i < edges.size(); ++i) {
    if (edges[i].press) {
      if (!swordHit) break;
      Press(frame);
    } else {
      Release(frame);
    }
  }

  // Holds are judged on the tail as it is in this frame.
  if (!trackedNotes.empty() && noteObject == trackedNotes.front() &&
      (KeyHeld() || curTouchPhase == TouchPhase::Moved || curTouchPhase == TouchPhase::Stationary)) {
    // A player delay separates the judging clock from the drawing clock. The note has one set of
    // timing values for both, so it is refreshed for judging and then set back.
    const bool delayed = gc.judgeDelay() != 0.0f;
    if (delayed)
      noteObject->RefreshTiming(frame);
    else
      noteObject->RefreshTiming();
    if (noteObject->isLongNote && !noteObject->isLongPassed && !noteObject->isHitedHead && noteObject->length <= 1.0f) {
      noteObject->isLongPassed = true;
      ChangeHitGrade(3);
      Report(noteObject, 3, "hold");
    }
    if (delayed) noteObject->RefreshTiming();  // drawn on the frame's clock
  }
  forget();
}

// swordHit must be set; both callers check it. The swing starts before judging, so Sword_Long_Act,
// called when a long note's head is hit, comes after it.
void LaneController::Press(const PlayClock& at) {
  swordHit->SwordAtack();
  CheckNoteHit(at);
  if (CR) CR->DirRot(laneID);
}

// Letting go of a long note whose head was hit is a miss while more than 1.0 of its length is
// left; at 1.0 or less it costs nothing. isLongPassed is set first so that the note is judged only
// once, and the note itself stays queued until SettleHead finds it over.
void LaneController::Release(const PlayClock& at) {
  if (!swordHit || trackedNotes.empty()) return;
  NoteObject* head = trackedNotes.front();
  head->RefreshTiming(at);
  if (head->isLongNote && head->isHitedHead && !head->isLongPassed && head->length > 1.0f) {
    head->isLongPassed = true;
    if (longTailEff) longTailEff->SetActive(false);
    swordHit->Sword_Long_Over();
    judging_ = head;
    Miss(at.DelayedSample());
    judging_ = nullptr;
  }
}

void LaneController::OnDestroy() {
  // The world may be gone or may hold another input system by now, so the stored pointer is
  // compared and not used until it matches.
  if (listenedTo_ && World::CurrentOrNull() && World::Current().GetService<InputSystem>() == listenedTo_)
    listenedTo_->RemoveListener(listener_);
  listenedTo_ = nullptr;
}

// Predicts what the coming Update will do with this press, without changing any note. The tests
// here have to follow SettleHead and CheckNoteHit, or a sound would play for a press that does not
// hit, or a hit would sound late.
void LaneController::OnInputTaken(const InputEvent& e) {
  if (!soundAtPress || !NAD || !swordHit || !gameController || gameController->isPauseState) return;
  using T = InputEvent::Type;
  const bool press = (e.type == T::KeyDown && IsLaneKey(e.key) && !holding_.count(int(e.key))) ||
                     ((e.type == T::TouchDown || (e.type == T::MouseDown && e.id == 0)) && OnLaneHalf(e.position) &&
                      !(listenedTo_ && listenedTo_->WouldTake(e.position)));  // a widget takes it: no slash
  if (!press) return;
  // The lane as this press will find it when its frame judges it: past the notes earlier
  // presses since the last frame have hit, and past a short note missed by then.
  const PlayClock at = gameController->JudgeClockAt(e.timeNs);
  // The start sample is compared as well as the pointer, because notes are pooled and the same
  // object can come back for another event.
  auto heard = [this](const NoteObject* n) {
    return std::any_of(heard_.begin(), heard_.end(),
                       [n](const Heard& h) { return h.note == n && h.startSample == n->trackedEvent.startSample; });
  };
  size_t i = 0;
  while (i < trackedNotes.size() && heard(trackedNotes[i]) && !trackedNotes[i]->isLongNote) ++i;
  if (i >= trackedNotes.size()) return;
  const NoteObject* n = trackedNotes[i];
  if (heard(n)) return;  // a long note's head already hit by an earlier press
  const NoteEvent& evt = n->trackedEvent;
  // Mirrors the single head step that runs before the press is judged, so only one lapsed note is
  // passed over.
  if ((!n->isLongNote && at.IsMissed(evt.startSample)) || (n->isLongNote && at.IsLongOver(evt.endSample))) {
    if (++i >= trackedNotes.size()) return;
    n = trackedNotes[i];
  }
  if (at.HitOffset(n->trackedEvent.startSample) <= 0 || (n->isLongNote && n->isHitedHead)) return;
  PlayHitSound();
  // JudgeHead removes the entry when the hit is confirmed. One that is never confirmed is dropped
  // by Update once the frame's time reaches this press.
  heard_.push_back({n, n->trackedEvent.startSample, e.timeNs});
}

// Shared by short and long heads; the caller decides whether the note leaves the queue. The heard_
// entry is used up first, so that CreateHitEffect knows whether the sound has already played.
void LaneController::JudgeHead(NoteObject* note, const PlayClock& at) {
  judging_ = note;
  const auto heard = std::find_if(heard_.begin(), heard_.end(), [note](const Heard& h) {
    return h.note == note && h.startSample == note->trackedEvent.startSample;
  });
  soundPlayed_ = heard != heard_.end();
  if (soundPlayed_) heard_.erase(heard);
  const int hitLevel = note->IsNoteHittable(at);
  ChangeHitGrade(hitLevel);
  // Report, called inside SetHitlevel, reads this moment. It is reset straight after so that a
  // later report at the frame's time does not carry this press's sample.
  judgedAt_ = at.DelayedSample();
  SetHitlevel(hitLevel, note);
  judgedAt_ = Judgement::kAtFrame;
  CreateHitEffect(note->noteLaneID, hitLevel, at.TrackZ(note->trackedEvent.startSample));
  soundPlayed_ = false;
  note->isHitedHead = true;
  judging_ = nullptr;
}

void LaneController::CheckNoteHit() { CheckNoteHit(gameController->JudgeClockAt(-1)); }

// A hit short note is dropped, while a hit long note stays queued for its release. A press on a
// long note whose head is already done has no effect. Taps count as empty only when a note is
// queued but not yet hittable.
void LaneController::CheckNoteHit(const PlayClock& at) {
  if (trackedNotes.empty()) return;
  NoteObject* head = trackedNotes.front();
  head->RefreshTiming(at);
  if (head->hitOffset > 0 && !head->isLongNote) {
    JudgeHead(head, at);
    trackedNotes.pop_front();
    head->ReturnToPool();
  } else if (head->hitOffset > 0 && head->isLongNote && !head->isHitedHead) {
    JudgeHead(head, at);
    if (longTailEff && !longTailEff->activeSelf()) {
      longTailEff->SetActive(true);
      if (swordHit) swordHit->Sword_Long_Act();
    }
  } else if (head->hitOffset <= 0) {
    // The empty-tap timer as it stood at this tap (the frame's time runs past it).
    const float beforeFrame =
        float(std::max(0.0, gameController->clock().time - (at.time - double(gameController->judgeDelay()))));
    // Measures the gap between empty taps. For a frame at 10.000 s and a tap at 9.990, beforeFrame
    // is 0.010; a timer of 0.310 then means a gap of 0.300, which extends the chain. From the
    // third tap of a chain on, each one costs HP. A gap of 0.6 s or more clears the count, and
    // that tap itself is not counted.
    if (!hitIN || HitDTime222 - beforeFrame < 0.6f) {
      hitIN = true;
      HitDTime222 = beforeFrame;
      hitComboTimes += 1;
      if (hitComboTimes > 2) {
        gameController->HPDown();
        Vibrate(false);
        if (gameController->warningShow) gameController->warningShow->SetActive(true);
        // Cancelling the pending call gives each new warning its full two seconds.
        CancelInvoke("CloseWarning");
        Invoke("CloseWarning", 2.0f, [this] { CloseWarning(); });
      }
    } else {
      hitIN = false;
      hitComboTimes = 0;
    }
  }
}

void LaneController::Vibrate(bool light) {
  if (light) {
    Vibration::LightImpact();
  } else {
    Vibration::Vibrate();
  }
}

namespace {
struct LaneHitFlag {
  bool value = false;
};
}  // namespace

// Kept as a service of the world and made on first use, so that both lanes share one flag and each
// world has its own.
bool& LaneController::isHit() {
  World& world = World::Current();
  LaneHitFlag* flag = world.GetService<LaneHitFlag>();
  if (!flag) {
    auto made = std::make_shared<LaneHitFlag>();
    flag = made.get();
    world.SetService(made);
  }
  return flag->value;
}

void LaneController::SetHitlevel(int hitLevel, NoteObject* note) {
  const float shake = PrefKeys::shakeLevel.Get();
  if (shake == 1.0f) {
    Vibrate(false);
  } else if (shake > 0.4f && shake < 0.6f) {
    Vibrate(true);
  }
  if (CamShake2) {
    if (hitLevel == 1) {
      CamShake2->shakeTime = 0.5f;
      CamShake2->shakeAmount = 0.05f;
    } else if (hitLevel == 2) {
      CamShake2->shakeTime = 0.3f;
      CamShake2->shakeAmount = 0.05f;
    }
  }
  if (CamShake) {
    CamShake->Stop();
    if (camShakeNum == 0.5f) CamShake->Play("CamShakeWeak");
    if (camShakeNum == 1.0f) CamShake->Play("CamShakeStrong");
  }
  isHit() = true;
  // Score and points are worked out before Report, which passes them on to the controller.
  const bool endless = gameController->IsWuJin() == 1;
  tempScore = Grading::Score(hitLevel, songSpeed, endless);
  tempPercent = Grading::AccuracyPoints(hitLevel);
  Report(note, hitLevel, "hit", tempPercent, tempScore);
}

// The moment comes from judgedAt_ and not from a parameter, so callers set it first. A null note
// leaves both samples at 0.
void LaneController::Report(const NoteObject* note, int grade, const char* kind, int points, int score) {
  Judgement j;
  j.lane = laneID;
  if (note) {
    j.startSample = note->trackedEvent.startSample;
    j.endSample = note->trackedEvent.endSample;
    j.gold = note->isGoldMe;
  }
  j.grade = grade;
  j.kind = kind;
  j.judgedAt = judgedAt_;
  j.accuracyPoints = points;
  j.scoreAdded = score;
  gameController->Judge(std::move(j));
}

void LaneController::ChangeHitGrade(int hitLevel) {
  CloseHitGrade();
  if (gradeAnim) {
    gradeAnim->Stop();
    gradeAnim->Play();
  }
  GameObject* popups[5] = {MissObj, GoodObj, GreatObj, PrefectObj, SuperPrefect};
  // The grade is the index into popups, from 0 for a miss to 4 for the best; a value outside that
  // range only clears the old popup.
  if (hitLevel >= 0 && hitLevel <= 4 && popups[hitLevel]) popups[hitLevel]->SetActive(true);
}

// The one trigger of a hit's sound: from the press when it will hit, else from the frame that
// judges it.
void LaneController::PlayHitSound() {
  if (NAD) NAD->PlayHitSound();
}

void LaneController::CreateHitEffect(int x, int hitGrade, float noteZ) {
  if (!soundPlayed_) PlayHitSound();
  // Worse grades push the effect further from the target: grades 3 and 4 give 0, 2 gives 1, 1
  // gives 2. The sign follows the note's side, so grade 2 at a noteZ of -0.4 gives -1.
  float d = float(3 - std::clamp(hitGrade, 0, 3));
  if (noteZ < 0) d = -d;
  const bool gold = judging_ && judging_->isGoldMe;
  GameObject* effect = hitEffectObj;
  if (gold) {
    effect = gameController->GetFreshEffectObject(gameController->hitEffectObjectPool, gameController->HitEffectGold);
  }
  if ((x == 1 || x == 2 || gold) && effect && targetVisuals) {
    // Lane effects are reused and may still be active, so switching off and on is what runs
    // OnEnable again for every hit.
    effect->SetActive(false);
    effect->SetActive(true);
    const Vector3 at = targetVisuals->position();
    const float picZ = TargetPic ? TargetPic->localPosition.z : 0.0f;
    effect->transform().SetPosition({at.x, at.y, at.z + picZ + d});
  }
}

void LaneController::isMissed() { Miss(Judgement::kAtFrame); }

// judging_ must already point at the missed note, as the report takes its samples from there.
void LaneController::Miss(int judgedAt) {
  ChangeHitGrade(0);
  judgedAt_ = judgedAt;
  Report(judging_, 0, "miss");
  judgedAt_ = Judgement::kAtFrame;
}

void LaneController::CloseHitGrade() {
  for (GameObject* g : {SuperPrefect, PrefectObj, GreatObj, GoodObj, MissObj})
    if (g) g->SetActive(false);
}

void LaneController::CloseWarning() {
  if (gameController && gameController->warningShow) gameController->warningShow->SetActive(false);
}
