/*
 * Gives a note at most one random turn per approach: Awake sets clip speed and odds, and Update
 * uses `canPlayAnm` as a latch around z 60.
 */
#include "play/StartBlockRotTime.h"

#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Animation.h"

void StartBlockRotTime::Awake() {
  canPlayAnm = true;
  if (!myAnm) myAnm = GetComponent<Animation>();
  if (myAnm)
    for (AnimationState* state : myAnm->states()) state->speed = LevelData::GetUserSpeed();
  musicID = LevelData::GetNowMusicID();
  // The stored difficulty of the current song, straight from the store.
  const std::string diff = PrefKeys::NowLevelDiff.At(musicID).GetStored();
  // The upper bound is excluded, so a roll of at most 4 passes 5 times in 8, 4 in 4, or 5 in 9.
  randomX = diff == "d1" ? 8 : diff == "d2" ? 4 : 9;
}

void StartBlockRotTime::Update() {
  const float z = transform().position().z;
  if (z < 60 && canPlayAnm) {
    if (Random::Range(0, randomX) <= 4 && myAnm) {
      const int r = Random::Range(0, 7);
      myAnm->Play(r < 3 ? "boxRot_X" : r < 6 ? "boxRot_Y" : "boxRot_Z1");
    }
    // Cleared even when the roll fails; otherwise a note would roll again every frame.
    canPlayAnm = false;
  } else if (z > 60 && !canPlayAnm) {
    canPlayAnm = true;
  }
}
