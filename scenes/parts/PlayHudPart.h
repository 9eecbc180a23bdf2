#pragma once
// The play's read-outs along the top ("Top", with its PlayHud): the song's progress, the
// score and the points just added, the accuracy and grade, health ("HPUI"), misses, the note
// speed and the combo, on plates that keep them readable over any scenery.
class GameObject;
class PlayHud;
class RhythmGameController;

// Under `ui`; hands the controller its HUD and the health group.
PlayHud* BuildPlayHud(GameObject* ui, RhythmGameController* controller);
