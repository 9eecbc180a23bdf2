#pragma once
// The play's own two panels: "PlayError", shown instead of the play when it cannot run (the
// menu follows after a moment), and "Summary", the tutorial's end with "Play again". Both are
// built switched off.
class GameCenter;
class GameObject;
class PlayHud;
class RhythmGameController;

// Hands the HUD the reason's label and the controller the panel.
void BuildPlayErrorPanel(GameObject* ui, PlayHud* hud, RhythmGameController* controller);
// Hands the flow the panel and its text.
void BuildSummaryPanel(GameObject* ui, GameCenter* center);
