#pragma once
// The out-of-health panel ("GameOver", with its Recover): the caption, then the revive offer
// ("recover"; a level: the SS and SSS checkpoints, each for a video or diamonds; endless
// ("WJ"): a resume) with its countdown, where the play failed, the balance and a give-up
// button. Built switched off.
class GameCenter;
class GameObject;
class RhythmGameController;

GameObject* BuildRecoverPanel(GameObject* ui, GameCenter* center, RhythmGameController* controller);
