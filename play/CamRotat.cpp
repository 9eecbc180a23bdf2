#include "play/CamRotat.h"
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void CamRotat::DirRot(int laneID) { offset_ = laneID == 1 ? -kickDegrees : kickDegrees; }

void CamRotat::Update() {
  offset_ -= offset_ * std::min(1.0f, returnSpeed * Time::deltaTime());
  transform().localEulerAngles.y = offset_;
}
