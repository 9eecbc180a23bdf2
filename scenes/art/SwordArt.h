#pragma once
// The swords in the player's hands: a sword of our own (a tapered blade with a glowing edge,
// a cross-guard and a grip) on a pivot at the hand, with the clips "HItAword1" and "HItAword2"
// (a slash each way across the lane) and "HItAword3" (laid along the lane while a long note is
// held), played by the pivot's SwordHit. The gold look ("Sword1") sits beside the steel one
// ("Sword0"), switched off.
#include "engine/core/Math.h"

class GameObject;

// The sword of one lane under `lane` (the lane's root): `side` is -1 for the left hand, 1 for
// the right; the steel look's glow takes `laneColour`. Returns the pivot (with its SwordHit).
GameObject* BuildSword(GameObject* lane, int side, Color laneColour);
