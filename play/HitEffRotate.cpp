/*
 * Sets a fresh roll on every enable, replacing the old rotation.
 */
#include "play/HitEffRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void HitEffRotate::OnEnable() { transform().localEulerAngles = {0, 0, float(Random::Range(-15, 15))}; }
