#pragma once
// One lane of the play ("Lane1" on the left, "Lane2" on the right, each with its
// LaneController): the target line at the blocks' height with its glow and its three aim
// markers on the road, the far end ("Top") notes come from, the hand's sword, the sparks of a
// held long note, and the grade popups over the lane ("Grades1", "Grades2", under the UI).
#include <memory>

class Animation;
class AudioManager;
class GameObject;
class LaneController;
class Material;
class RhythmGameController;

// What both lanes share.
struct LaneShared {
  RhythmGameController* controller = nullptr;
  GameObject* ui = nullptr;          // the popups go under it
  Animation* cameraKicks = nullptr;  // played on a hit
  AudioManager* hitSounds = nullptr;
  std::shared_ptr<Material> targetBar;  // the target line's material (MakeTargetBar)
};

// The material of the target line: additive, drawn over a held long note's head.
std::shared_ptr<Material> MakeTargetBar();

// Lane `lane` (1 or 2), made switched off; added to the controller's lanes.
LaneController* BuildLane(int lane, const LaneShared& shared);
