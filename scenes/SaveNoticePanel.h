#pragma once
// The save notice (screens/SaveNotice): a strip of `size` centred at `pos` (clear of the ad
// banner at the foot of the screen); the song list and the result panel each place one.
// Returns its object, named "SaveNotice" (the label: "SaveNotice/Strip/Label").
#include "engine/core/Math.h"

class GameObject;

GameObject* BuildSaveNotice(GameObject* parent, Vector2 pos, Vector2 size = {600, 44});
