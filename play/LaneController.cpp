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
#include "play/PlayFlow.h"
#include "play/RhythmGameController.h"
#include "play/SwordHit.h"

namespace {
bool IsDown(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary; }
bool IsUp(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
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
  if (flow) flow->AddStartListener([this] { InitEffectPool(); });
  lastTouchPhase = curTouchPhase = TouchPhase::Ended;
  isTouced = true;
  if (gameController) {
    for (const NoteEvent& e : gameController->EventsForLane(laneID)) AddEventToLane(e);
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

void LaneController::CheckSpawnNext() {
  RhythmGameController& gc = *gameController;
  if (gc.RecoverRequests() != seenRecover_) {
    seenRecover_ = gc.RecoverRequests();
    isInRecover = true;
  }
  if (isInRecover) {
    isInRecover = false;
    for (NoteObject* n : std::vector<NoteObject*>(trackedNotes.begin(), trackedNotes.end())) n->ReturnToPool();
    trackedNotes.clear();
    pendingEventIdx = 0;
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
  while (pendingEventIdx < int(laneEvents.size()) && laneEvents[pendingEventIdx].startSample < delayed + ahead) {
    NoteObject* note = gc.CreatNowNote();
    if (!note) break;
    bool gold = false;
    if (LevelData::GetMusicUnlocked(LevelData::GetNowMusicID()) != 1) {
      glodBoxID = 100000;
    } else {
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

void LaneController::SetVirtualKey(bool down) {
  if (down && !virtualHeld_) virtualDown_ = true;
  if (!down && virtualHeld_) virtualUp_ = true;
  virtualHeld_ = down;
}

bool LaneController::KeyHeld() const {
  return virtualHeld_ || (keyboardButton != KeyCode::None && Input::GetKey(keyboardButton)) ||
         (!keyAction.empty() && Input::GetAction(keyAction));
}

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

void LaneController::ReadPresses() {
  ReadTouches();
  // Each new press of any source (the lane's half, its key, its binding, the bot) is a press;
  // the lane is released only when the last of them lets go, so a long note held on one key
  // survives another key or a finger lifting.
  bool lifted = false;
  if (IsUp(lastTouchPhase) && IsDown(curTouchPhase)) isTouced = true;
  if (IsDown(lastTouchPhase) && IsUp(curTouchPhase)) lifted = true;
  lastTouchPhase = curTouchPhase;
  if (keyboardButton != KeyCode::None) {
    if (Input::GetKeyDown(keyboardButton)) isTouced = true;
    if (Input::GetKeyUp(keyboardButton)) lifted = true;
  }
  if (!keyAction.empty()) {
    if (Input::GetActionDown(keyAction)) isTouced = true;
    if (Input::GetActionUp(keyAction)) lifted = true;
  }
  if (virtualDown_) isTouced = true;
  if (virtualUp_) lifted = true;
  virtualDown_ = virtualUp_ = false;
  if (lifted && !KeyHeld() && !TouchHeld()) isRelease = true;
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

void LaneController::Update() {
  if (!gameController || gameController->isPauseState) return;
  CheckSpawnNext();

  if (!trackedNotes.empty()) {
    noteObject = trackedNotes.front();
    noteObject->RefreshTiming();
    if (!noteObject->isLongNote && noteObject->bMissed) {
      judging_ = noteObject;
      isMissed();
      judging_ = nullptr;
      NoteObject* gone = noteObject;
      trackedNotes.pop_front();
      gone->ReturnToPool();
    } else {
      if (noteObject->isLongNote && !noteObject->isHitedHead && !noteObject->isLongPassed && noteObject->bMissed) {
        noteObject->isHitedHead = true;
        judging_ = noteObject;
        isMissed();
        judging_ = nullptr;
        noteObject->isLongPassed = true;
      }
      if (noteObject->IsLongOver()) {
        noteObject->isLongPassed = true;
        if (longTailEff && longTailEff->activeSelf()) {
          longTailEff->SetActive(false);
          if (swordHit) swordHit->Sword_Long_Over();
        }
        NoteObject* gone = noteObject;
        trackedNotes.pop_front();
        gone->ReturnToPool();
        noteObject = trackedNotes.empty() ? nullptr : trackedNotes.front();
      }
    }
  }

  HitDTime222 += Time::deltaTime();
  ReadPresses();

  if (isTouced) {
    isTouced = false;
    if (!swordHit) return;
    swordHit->SwordAtack();
    CheckNoteHit();
    if (CR) CR->DirRot(laneID);
  }

  // Holds and releases are judged on the tail as it is in this frame.
  if (!trackedNotes.empty() && noteObject == trackedNotes.front() &&
      (KeyHeld() || curTouchPhase == TouchPhase::Moved || curTouchPhase == TouchPhase::Stationary)) {
    noteObject->RefreshTiming();
    if (noteObject->isLongNote && !noteObject->isLongPassed && !noteObject->isHitedHead && noteObject->length <= 1.0f) {
      noteObject->isLongPassed = true;
      ChangeHitGrade(3);
      Report(noteObject, 3, "hold");
    }
  }

  if (isRelease) {
    isRelease = false;
    if (swordHit && !trackedNotes.empty()) {
      NoteObject* head = trackedNotes.front();
      head->RefreshTiming();
      if (head->isLongNote && head->isHitedHead && !head->isLongPassed && head->length > 1.0f) {
        head->isLongPassed = true;
        if (longTailEff) longTailEff->SetActive(false);
        swordHit->Sword_Long_Over();
        judging_ = head;
        isMissed();
        judging_ = nullptr;
      }
    }
  }
}

void LaneController::JudgeHead(NoteObject* note) {
  judging_ = note;
  const int hitLevel = note->IsNoteHittable();
  ChangeHitGrade(hitLevel);
  SetHitlevel(hitLevel, note);
  CreateHitEffect(note->noteLaneID, hitLevel, note->transform().position().z);
  note->isHitedHead = true;
  judging_ = nullptr;
}

void LaneController::CheckNoteHit() {
  if (trackedNotes.empty()) return;
  NoteObject* head = trackedNotes.front();
  head->RefreshTiming();
  if (head->hitOffset > 0 && !head->isLongNote) {
    JudgeHead(head);
    trackedNotes.pop_front();
    head->ReturnToPool();
  } else if (head->hitOffset > 0 && head->isLongNote && !head->isHitedHead) {
    JudgeHead(head);
    if (longTailEff && !longTailEff->activeSelf()) {
      longTailEff->SetActive(true);
      if (swordHit) swordHit->Sword_Long_Act();
    }
  } else if (head->hitOffset <= 0) {
    if (!hitIN || HitDTime222 < 0.6f) {
      hitIN = true;
      HitDTime222 = 0;
      hitComboTimes += 1;
      if (hitComboTimes > 2) {
        gameController->HPDown();
        Vibrate(false);
        if (gameController->warningShow) gameController->warningShow->SetActive(true);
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
  const bool endless = gameController->IsWuJin() == 1;
  tempScore = Grading::Score(hitLevel, songSpeed, endless);
  tempPercent = Grading::AccuracyPoints(hitLevel);
  Report(note, hitLevel, "hit", tempPercent, tempScore);
}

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
  if (hitLevel >= 0 && hitLevel <= 4 && popups[hitLevel]) popups[hitLevel]->SetActive(true);
}

void LaneController::CreateHitEffect(int x, int hitGrade, float noteZ) {
  if (NAD) NAD->PlayHitSound();
  float d = float(3 - std::clamp(hitGrade, 0, 3));
  if (noteZ < 0) d = -d;
  const bool gold = judging_ && judging_->isGoldMe;
  GameObject* effect = hitEffectObj;
  if (gold) {
    effect = gameController->GetFreshEffectObject(gameController->hitEffectObjectPool, gameController->HitEffectGold);
  }
  if ((x == 1 || x == 2 || gold) && effect && targetVisuals) {
    effect->SetActive(false);
    effect->SetActive(true);
    const Vector3 at = targetVisuals->position();
    const float picZ = TargetPic ? TargetPic->localPosition.z : 0.0f;
    effect->transform().SetPosition({at.x, at.y, at.z + picZ + d});
  }
}

void LaneController::isMissed() {
  ChangeHitGrade(0);
  Report(judging_, 0, "miss");
}

void LaneController::CloseHitGrade() {
  for (GameObject* g : {SuperPrefect, PrefectObj, GreatObj, GoodObj, MissObj})
    if (g) g->SetActive(false);
}

void LaneController::CloseWarning() {
  if (gameController && gameController->warningShow) gameController->warningShow->SetActive(false);
}
