#pragma once
// How the app wants the next play run, as far as the play scene needs to know: what presses
// the lanes when a player does not (the app's bot or input script), whether the pre-play offer
// waits, where judgements go and what happens when the play ends. A World service set by the
// app before the play scene loads (app/PlaySession); the play scene reads it when it is built.
// Without one a play is a player's. Main thread only.
#include <functional>
#include <vector>

#include "play/Judgement.h"

class GameObject;
class RhythmGameController;

struct PlayRunHooks {
  // Called once while the play scene is built, after the controller and before the lanes, so
  // that what it adds updates before them in every frame: adds what presses the lanes and
  // returns its root object, made inactive (the scene switches it on with the others), or
  // nullptr when it added nothing.
  std::function<GameObject*(RhythmGameController& controller)> addPresser;
  // The pre-play offer waits for the player's choice; otherwise (a bot's or a script's play,
  // a headless run nobody drives) the play starts at once with nothing bought.
  bool offersWait = false;
  // The result chain's announcing panels (the puzzle piece's) wait for their button; false in a
  // headless run without a UI script, where they pass on at once.
  bool panelsWait = true;
  // Judgements of the play, when the app keeps them for a report.
  std::vector<Judgement>* judgements = nullptr;
  // Once, when the play has ended (result stored, or a trial over).
  std::function<void()> onPlayEnded;
};
