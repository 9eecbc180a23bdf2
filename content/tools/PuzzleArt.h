#pragma once
// The five jigsaw pictures, drawn by code in the game's look: every part of a picture carries
// its own shapes and colours, so each piece can be told apart and placed by its picture.
#include "content/tools/Canvas.h"

class PuzzleArt {
 public:
  // Puzzle 1..5, PuzzleContent::PictureWidth x PictureHeight.
  static Canvas Picture(int puzzle);
};
