/*
 * Spawns track segments as distance is covered and moves the ground through a cycle of staying,
 * sinking, holding and returning. `partTime` runs through the whole cycle while `tempTimes` is the
 * end of the current phase on that clock, so each phase adds its length to it.
 */
#include "play/CreatObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "play/CamRotat.h"

void CreatObj::Start() {
  oldHight = transform().localPosition.y;
  state = 1;
  tempTimes = Random::Range(stayTime * 0.5f, stayTime);
  if (!camRotat)
    if (GameObject* rig = GameObject::Find("CamRot")) camRotat = rig->GetComponent<CamRotat>();
  for (float z : {-50.0f, 50.0f, 150.0f}) Segment(z);
}

void CreatObj::Segment(float z) {
  if (!obj) return;
  if (GameObject* go = obj(gameObject())) go->transform().localPosition = {0, 0, z};
}

void CreatObj::Step(float dt) {
  nowTime += dt;
  partTime += dt;
  // Speed times the time since the last spawn is the distance covered.
  if (Lengh < nowTime * Speed) {
    nowTime = 0;
    Segment(150);
  }
  if (CanUpDown) {
    // Each phase's step, then its end; a phase that ends hands over to the next one's step
    // in the same frame.
    if (state == 1) {
      hight = 0;
      if (partTime > tempTimes) {
        state = 2;
        tempTime2 = Random::Range(moveTime * 0.5f, moveTime);
        tempTimes += tempTime2;
      }
    }
    if (state == 2) {
      if (tempTime2 > 0) hight += MaxHight / tempTime2 * dt;
      if (partTime > tempTimes) {
        state = 3;
        // Gives 0 to 4 whole seconds; with 0 the hold ends in the same frame.
        tempTime2 = float(Random::Range(0, 5));
        tempTimes += tempTime2;
      }
    }
    if (state == 3) {
      // Sets the exact height, removing the error left by the frame steps.
      hight = MaxHight;
      if (partTime > tempTimes) {
        state = 4;
        tempTime2 = Random::Range(moveTime * 0.5f, moveTime);
        tempTimes += tempTime2;
      }
    }
    if (state == 4) {
      if (tempTime2 > 0) hight -= MaxHight / tempTime2 * dt;
      if (partTime > tempTimes) {
        state = 1;
        // The cycle clock restarts together with its first deadline.
        partTime = 0;
        tempTimes = Random::Range(stayTime * 0.5f, stayTime);
      }
    }
  }
  transform().localPosition = {0, oldHight - hight, 0};
  // CamRotat clamps XRot to 5, so a height above 25 adds no more pitch.
  if (camRotat) camRotat->XRot = hight * 0.2f;
}

void CreatObj::Update() { Step(Time::deltaTime()); }
