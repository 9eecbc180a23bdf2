#pragma once
// Pause: the button at the top centre ("PauseButton", with its PauseButton) and the overlay
// over the play ("PauseUI": "Paused", RESUME, "RetryBtn" and "QuitBtn"), built switched off.
class GameObject;
class PauseButton;
class RhythmGameController;

PauseButton* BuildPausePanel(GameObject* ui, RhythmGameController* controller);
