#pragma once
// The play scene "Game": the track, the two lanes with their targets, swords and grade
// popups, the camera rig, three sceneries, the note template and the effects, and the UI of
// the play (score, combo, percentage, grade, health, progress, the panels).
void BuildGameScene();
