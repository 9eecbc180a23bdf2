#pragma once
// The four global values of the curved track, read by every vertex shader of the scene pass
// and written by the game's bend drivers (any time on the main thread; the renderer reads
// them once per frame when it draws).
//
// Every vertex is bent in view space, after the camera transform, by how far it lies ahead
// of the camera (d = its depth along the view, in world units):
//   dv = max(0, d - verticalBias),   dh = max(0, d - horizontalBias)
//   view.y += verticalBend   * scale * dv * dv
//   view.x += horizontalBend * scale * dh * dh
// so a positive vertical bend lifts the far track, a positive horizontal bend moves it to
// the right on screen, and nothing closer than the bias moves at all. BendOffset gives the
// same offset on the CPU (for ray casts or tests that need the drawn position).
#include "engine/core/Math.h"

struct CurvedTrack {
  static inline float verticalBend = 0.0f;
  static inline float horizontalBend = 0.0f;
  static inline float verticalBias = 0.0f;
  static inline float horizontalBias = 0.0f;
  // World units of offset per unit of bend per squared unit of depth.
  static constexpr float kScale = 0.001f;
  // The scale in use: kScale unless a scene sets a gentler or stronger one (after Reset).
  static inline float scale = kScale;

  // The (x, y) offset in view space of a point at view depth `depth`.
  static Vector2 BendOffset(float depth) {
    const float dv = depth > verticalBias ? depth - verticalBias : 0.0f;
    const float dh = depth > horizontalBias ? depth - horizontalBias : 0.0f;
    return {horizontalBend * scale * dh * dh, verticalBend * scale * dv * dv};
  }
  static void Reset() {
    verticalBend = horizontalBend = verticalBias = horizontalBias = 0.0f;
    scale = kScale;
  }
};
