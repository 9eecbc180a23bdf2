/*
 * Turns the layout into one scale, the smallest that the width, the tray band and the board band
 * each allow, then places the camera to match. LateUpdate refits every frame, so a new window size
 * or board rectangle takes effect without a call.
 */
#include "puzzle/PuzzleView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace {
// The tray's two rows with their pieces' reach, and the stack spot's.
constexpr float kTrayX = 1.95f, kTrayNear = -4.3f, kTrayFar = -1.95f;
constexpr float kStackX1 = 4.65f, kStackZ1 = 0.65f;
constexpr float kMargin = 0.15f;
}  // namespace

void PuzzleView::Fit(int width, int height) {
  Camera* cam = GetComponent<Camera>();
  if (!cam || width <= 0 || height <= 0) return;
  const float W = float(width), H = float(height);
  const float x0 = std::min(-kTrayX, board.x - kMargin), x1 = std::max(kStackX1, board.z + kMargin);
  const float top = std::max(board.w + kMargin, kStackZ1);
  float s = 0.96f * W / (x1 - x0);
  s = std::min(s, (trayTop - bottomBand) * H / (kTrayFar - kTrayNear));
  s = std::min(s, (boardTop - trayTop) * H / (top - kTrayFar));
  scale_ = s;
  // The tray's far edge on the line; x centred.
  const float cx = (x0 + x1) / 2;
  // World z under the screen centre. With H 1000, s 100 and trayTop 0.39, the tray edge lies 110
  // pixels below centre, so cz = -1.95 + 1.1 = -0.85.
  const float cz = kTrayFar - (trayTop - 0.5f) * H / s;
  const float halfFov = cam->fieldOfView * 0.5f * 3.14159265f / 180.0f;
  const float height3d = H / (2 * s * std::tan(halfFov));
  transform().localPosition = {cx, height3d, cz};
  transform().localEulerAngles = {90, 0, 0};
}

void PuzzleView::LateUpdate() {
  if (const Camera* cam = GetComponent<Camera>()) Fit(cam->pixelWidth, cam->pixelHeight);
}
