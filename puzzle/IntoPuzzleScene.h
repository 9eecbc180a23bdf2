#pragma once
// The way into the puzzle scene and back: the main menu's puzzle entry and the puzzle
// scene's back button. Main thread only.
#include "engine/core/Component.h"

class IntoPuzzleScene : public Component {
 public:
  // Opens "puzzleScene" and clears the main menu's red dot ("puzzleRedDotOpen" = 0).
  static void EnterPuzzleScene();
  // Opens "main".
  static void ExitPuzzleScene();
};
