#pragma once
// Keeps the puzzle scene's camera (on this object) looking straight down at the table so that,
// in a window of any shape, the tray's two rows fill the band above the bottom buttons and
// below the line at 40 % of the screen height (where a dropped piece goes back to the tray),
// the board and the spot of the seventh and later waiting pieces (4, 0, 0) sit above that line
// and below the picker, and everything fits the width. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PuzzleView : public Component {
 public:
  // The board's rectangle (x0, z0, x1, z1) in world units; the scene sets it per puzzle.
  Vector4 board{-2.4f, -1.2f, 2.4f, 2.0f};
  // Screen bands, as fractions of the height from the bottom (the bottom one holds the banner
  // advertisement's strip and the buttons).
  float bottomBand = 0.16f, trayTop = 0.39f, boardTop = 0.82f;

  // Applies the fit for a surface of this size (the camera's own size when called by Update).
  void Fit(int width, int height);
  // Screen pixels per world unit on the table, as last fitted.
  float pixelsPerUnit() const { return scale_; }

 protected:
  void LateUpdate() override;

 private:
  float scale_ = 0;
};
