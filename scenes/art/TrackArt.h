#pragma once
// The ground of the play scene: the road, the two lane strips and their edges, the field
// around them and the cross bars that stream towards the player. All of it rises and falls
// together (CreatObj); the notes and the target line stay where they are.
class GameObject;
class RhythmGameController;

// "Ground" (made switched off, tagged "CreatObj"), with "fixed_obj" under it, the scenery the
// three sets share, handed to the controller.
GameObject* BuildGround(RhythmGameController* controller);
