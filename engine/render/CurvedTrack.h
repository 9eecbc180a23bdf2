#pragma once
// The four bend values of the curved track, read by every vertex shader of the scene pass
// and written by the game's bend drivers (any time on the main thread; the renderer reads
// them once per frame when it draws). One set per world (CurvedTrack::Current()), starting
// flat.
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
  float verticalBend = 0.0f;
  float horizontalBend = 0.0f;
  float verticalBias = 0.0f;
  float horizontalBias = 0.0f;
  // World units of offset per unit of bend per squared unit of depth.
  static constexpr float kScale = 0.001f;
  // The scale in use: kScale unless a scene sets a gentler or stronger one (after Reset).
  float scale = kScale;

  // The current world's bend values.
  static CurvedTrack& Current();

  // The (x, y) offset in view space of a point at view depth `depth`.
  Vector2 BendOffset(float depth) const {
    const float dv = depth > verticalBias ? depth - verticalBias : 0.0f;
    const float dh = depth > horizontalBias ? depth - horizontalBias : 0.0f;
    return {horizontalBend * scale * dh * dh, verticalBend * scale * dv * dv};
  }
  void Reset() { *this = CurvedTrack(); }
};
