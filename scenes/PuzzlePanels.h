#pragma once
// The jigsaw mode's panels outside its own scene: the puzzle-piece panel of the play scene's
// result chain (PuzzleUI, with its continue button BtnOK) and the main menu's entry
// (PuzzleBtn, with its red dot). Used by the scene builders only.
class GameObject;

namespace PuzzlePanels {

// The piece panel under `chain`, switched off, handing over to `next` (the result panel).
GameObject* BuildPuzzleUI(GameObject* chain, GameObject* next);
// The menu's entry at `pos` (virtual pixels) under `parent`; returns its red dot, which the
// menu's MainUI shows while "puzzleRedDotOpen" is 1.
GameObject* BuildPuzzleBtn(GameObject* parent, float x, float y);

}  // namespace PuzzlePanels
