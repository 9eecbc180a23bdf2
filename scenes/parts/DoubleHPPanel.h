#pragma once
// The double-health offer before a play ("BuyDoubleHP"): a heart, "+6", the song's task, and
// the health for diamonds or a video, or START without it.
class BuyDoubleHP;
class GameObject;
class RhythmGameController;

BuyDoubleHP* BuildDoubleHPPanel(GameObject* mainUI, RhythmGameController* controller);
