/*
 * Plays sword clips on one Animation, with `NowAngel` remembering which swing comes next; without
 * an Animation the calls do nothing.
 */
#include "play/SwordHit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animation.h"

void SwordHit::Start() {
  anim = gameObject()->GetComponent<Animation>();
  NowAngel = 0;
}

void SwordHit::SwordAtack() {
  if (!anim) return;
  if (NowAngel == 0) {
    anim->CrossFade("HItAword1", 0);
    NowAngel = 1;
  } else {
    anim->CrossFade("HItAword2", 0);
    NowAngel = 0;
  }
}

void SwordHit::Sword_Long_Act() {
  if (anim) anim->CrossFade("HItAword3", 0.2f);
}

void SwordHit::Sword_Long_Over() {
  if (!anim) return;
  // The hold clip is clamped forever at its last pose, so it is ended before the fade.
  anim->Stop();
  anim->CrossFade("HItAword2", 0.1f);
}
