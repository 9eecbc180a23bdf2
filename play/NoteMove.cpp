/*
 * Drives how a note looks on its way in, from the z of fatherTran. Enabling the object rolls a
 * random side, height and start angles through Activate; Update then turns the distance into an
 * offset each frame, moves the shadows along and lets Settle fade the sway out. Reset picks the
 * coloured box and, through a delayed SetActive, shows sonTran and starts the spin between the
 * angles Activate stored.
 */
#include "play/NoteMove.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/TweenRotation.h"

// Names match exactly, case included: "Red" finds a box, "red" gives null. BoxGold has no name
// here, so Reset can hide it but not show it.
Transform* NoteMove::BoxFor(const std::string& c) const {
  if (c == "Red") return BoxRed;
  if (c == "Blue") return BoxBlue;
  if (c == "pink") return BoxPink;
  if (c == "green") return BoxGreen;
  if (c == "purple") return BoxPurple;
  if (c == "yellow") return BoxYellow;
  if (c == "LongRed") return longRed;
  if (c == "LongBlue") return longBlue;
  if (c == "LongPink") return LongPink;
  if (c == "LongGreen") return LongGreen;
  if (c == "LongPurple") return LongPurple;
  if (c == "LongYellow") return LongYellow;
  return nullptr;
}

void NoteMove::CloseAll() {
  for (Transform* t : {BoxRed, BoxBlue, BoxPink, BoxGreen, BoxPurple, BoxYellow, BoxGold, longRed, longBlue, LongPink,
                       LongGreen, LongPurple, LongYellow})
    if (t) t->gameObject()->SetActive(false);
  if (sonTran) sonTran->gameObject()->SetActive(false);
}

void NoteMove::Reset(const std::string& color) {
  CloseAll();
  // Drops a call left from an earlier Reset, so a note reused within 0.1 s does not show sonTran
  // too early.
  CancelInvoke("SetActive");
  Invoke("SetActive", 0.1f, [this] { SetActive(); });
  if (Transform* box = BoxFor(color)) box->gameObject()->SetActive(true);
}

void NoteMove::SetActive() {
  isIn = true;
  if (sonTran) sonTran->gameObject()->SetActive(true);
  if (sonTR) {
    sonTR->SetEnabled(true);
    sonTR->ResetToBeginning();
    sonTR->PlayForward();
  }
}

void NoteMove::Awake() { senceObj = GameObject::FindWithTag("CreatObj"); }

void NoteMove::SetPlaySpeeds(float playNoteSpeed, float userSetSpeed) {
  // Other speeds leave noteSpeed as it was. The player's factor counts squared: 2 at a play speed
  // of 33 gives 2 * 2 * 4 = 16.
  if (playNoteSpeed == 30.0f || playNoteSpeed == 32.0f) noteSpeed = 2.5f;
  if (playNoteSpeed == 33.0f) noteSpeed = 4.0f;
  if (NoteAnm)
    for (AnimationState* state : NoteAnm->states()) state->speed = userSetSpeed * userSetSpeed * noteSpeed;
}

void NoteMove::OnEnable() { Activate(); }

void NoteMove::Activate() {
  transform().localPosition = {0, 0, 1000};
  DirX = Random::Range(-2, 3);
  DirY = Random::Range(1, 3);
  X = Random::Range(-AllXYZ, AllXYZ);
  Y = Random::Range(-AllXYZ, AllXYZ);
  Z = Random::Range(-AllXYZ, AllXYZ);
  if (sonTR) {
    sonTR->from = Vector3(float(X), float(Y), float(Z));
    sonTR->to = sonTR->from + spinTurn;
  }
  if (sonTran) sonTran->localEulerAngles = Vector3(float(X), float(Y), float(Z));
  downPos = float(Random::Range(40, 50));
  fastMoveTime = 0;
  isIn = true;
  if (SonAnm) {
    SonAnm->Stop();
    SonAnm->transform().localPosition = {0, 0, 0};
  }
  settling_ = false;
}

void NoteMove::Settle(float noteZ) {
  if (!SonAnm || noteZ >= settleStart) return;
  if (!settling_) {
    settling_ = true;
    SonAnm->Stop();
    swayPose_ = SonAnm->transform().localPosition;
  }
  // Smoothstep from full sway to none: between 26 and 12, a note z of 15.5 gives k = 0.25 and
  // leaves about 0.16 of the captured pose.
  const float k = std::clamp((noteZ - settleEnd) / (settleStart - settleEnd), 0.0f, 1.0f);
  SonAnm->transform().localPosition = swayPose_ * (k * k * (3 - 2 * k));
}

void NoteMove::Update() {
  const float noteZ = fatherTran ? fatherTran->position().z : 0.0f;
  // Beyond downPos the sideways offset grows with the square of the distance and the height
  // linearly; at downPos both are 0. With z 55, downPos 45, DirX 2 and DirY 1, a is 10, x is 2 and
  // y is 1.
  const float a = std::clamp(noteZ - downPos, 0.0f, 1000.0f);
  transform().localPosition = {a * a * float(DirX) * 0.01f, a * float(DirY) * 0.1f, 0};
  if (sonTran) sonTran->localEulerAngles = {0, a * float(DirX) * 2.0f, 0};
  const float h = senceObj ? senceObj->transform().position().y : 0.0f;
  const Vector3 box = transform().localPosition;
  for (Transform* s : {shadow1, shadow2})
    if (s) {
      s->localPosition = {box.x, -1.3f - h, box.z};
      s->localEulerAngles = {0, 0, 0};
    }
  Settle(noteZ);
  fastMoveTime += Time::deltaTime();
  if (fastMoveTime > 0.1f && isIn && !settling_) {
    isIn = false;
    // Holds back a second pick: SetActive may set isIn again, but the timer must first climb from
    // -1000 or be reset by Activate.
    fastMoveTime = -1000;
    if (SonAnm) {
      SonAnm->Stop();
      static const char* const kClips[] = {"Move_L_R", "Move_LR", "Move_R_L", "Move_RL", "Move_UD", "Move_Jump"};
      const int pick = Random::Range(1, 9);
      if (pick <= 6) SonAnm->Play(kClips[pick - 1]);
    }
  }
}
