#pragma once
// The screens of the play scene around the play itself: the pause button and overlay, the
// trial-end panel, and the result chain (medal, gold-box and puzzle panels, which pass
// straight on for now, then the result panel with its coins, replay and return).
class GameObject;
class GameCenter;
class RhythmGameController;

void BuildPlayScreens(GameObject* uiRoot, GameCenter* center, RhythmGameController* controller);
