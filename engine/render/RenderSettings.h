#pragma once
// Scene-wide drawing settings: linear fog by view depth. Game code writes them at any time
// on the main thread; the renderer reads them once per frame. One set per world
// (RenderSettings::Current()), starting with the fog off.
//   f = clamp((fogEndDistance - depth) / (fogEndDistance - fogStartDistance), 0, 1)
//   colour = mix(fogColor, colour, f)   (additive materials fade to nothing instead)
#include "engine/core/Math.h"

struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  // The current world's settings.
  static RenderSettings& Current();
  void Reset() { *this = RenderSettings(); }
};
