#pragma once
// The gold-sword offer before a play ("UseSword"): the sword, what it gives, the song's task
// (one hint per song band, or the endless task), and the sword for diamonds or a video, or
// START without it; an owner of the permanent gold sword sees it given.
class GameObject;
class RhythmGameController;
class UseSword;

UseSword* BuildGoldSwordPanel(GameObject* mainUI, RhythmGameController* controller);
