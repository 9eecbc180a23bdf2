#pragma once
// The screens of the play scene around the play itself: the pause button and overlay, the
// trial-end panel, and the result chain (medal, gold-box and puzzle panels, which pass
// straight on for now, then the result panel with its coins, replay and return).
class GameObject;
class GameCenter;
class RhythmGameController;
class UseSword;

void BuildPlayScreens(GameObject* uiRoot, GameCenter* center, RhythmGameController* controller);

// The pre-play offer (the gold sword), up until the play starts. The caller gives it the
// lanes' swords and decides whether it waits for the player.
UseSword* BuildPrePlay(GameObject* uiRoot, GameCenter* center, RhythmGameController* controller);
