#pragma once
// The result chain over the play once it ends ("TopUI", handed to the flow with its first
// panel): medal -> gold box -> puzzle piece -> result panel, each handing over to the next.
// The gold box and the puzzle piece have nothing to show yet and pass straight on. Built
// switched off.
class GameCenter;
class GameObject;
class RhythmGameController;

GameObject* BuildResultChain(GameObject* ui, GameCenter* center, RhythmGameController* controller);
