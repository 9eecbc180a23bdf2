#pragma once
// The play's notices over the lanes, each switched on by the controller or the flow when it
// applies: the empty-tap warning ("Warning", with a red flash over the screen), the tutorial's
// lesson line ("Lesson"), its end ("Finish") and its retry ("FailToPlay"), and the 3, 2, 1, GO
// countdown before a play resumes ("Time123").
class GameCenter;
class GameObject;
class RhythmGameController;

// The warning and the tutorial's lines, handed to the controller.
void BuildPlayNotices(GameObject* ui, RhythmGameController* controller);
// "Time123", built switched off, handed to the flow.
void BuildCountdown(GameObject* ui, GameCenter* center);
