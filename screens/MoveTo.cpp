/*
 * Lowers local z by Z per second; from 0 at Z = 10 that takes 12 seconds to pass -120.
 */
#include "screens/MoveTo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void MoveTo::Update() {
  transform().localPosition.z -= Z * Time::deltaTime();
  if (transform().localPosition.z < -120) GameObject::Destroy(gameObject());
}
