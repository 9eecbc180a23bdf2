#pragma once
// Pause: the button at the top centre ("PauseButton", with its PauseButton) and the overlay
// over the play ("PauseUI": "Paused" and RESUME), built switched off.
class GameObject;
class RhythmGameController;

void BuildPausePanel(GameObject* ui, RhythmGameController* controller);
