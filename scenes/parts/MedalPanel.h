#pragma once
// The medal panel of the result chain ("medal", with its MedalControl): empty until a new
// medal is won, then the medal, its wings, its name and CONTINUE, which goes on to `next`.
class GameObject;
class RhythmGameController;

GameObject* BuildMedalPanel(GameObject* chain, RhythmGameController* controller, GameObject* next);
