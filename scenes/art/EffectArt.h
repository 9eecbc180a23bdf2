#pragma once
// The play scene's particle effects: the burst at a hit, and the drifting sparks of the
// background effects the controller switches with the music.
#include <string>

#include "engine/core/Math.h"

class GameObject;
class RhythmGameController;

// A hit effect: a burst of sparks in the lane's colour and a short bright flash, replayed
// each time it is switched on, with a random roll. Pooled ones (`pooledBy` set) go back to the
// controller's stack after their sparks are done (`isHit`: the stack of hits, else of presses
// on nothing). Made switched off; the lane switches it on (and so replays it) at each hit.
GameObject* BuildHitEffect(Color c, int burst, float speed, RhythmGameController* pooledBy = nullptr,
                           bool isHit = true);

// A background effect: sparks of colour `c` streaming along `dir` at `rate` a second, high
// over the track ahead. Made on; the scene switches the effects off once built.
GameObject* BuildAmbientEffect(const std::string& name, Color c, Vector3 dir, float rate);

// The controller's hit-effect templates: one per note colour, the gold note's bigger burst and
// the press on nothing (those two pooled by the controller).
void SetHitEffectTemplates(RhythmGameController* controller);
