#pragma once
// How the app wants the next play run: by a player, by the autoplay bot or by an input
// script, and what to do when it ends. A World service set by the app before the play scene
// loads; the play scene reads it when it is built. Without one a play is a player's.
#include <functional>
#include <vector>

#include "play/InputScript.h"
#include "play/Judgement.h"

struct PlaySession {
  bool autoplay = false;
  bool useScript = false;
  std::vector<ScriptedPress> script;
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
