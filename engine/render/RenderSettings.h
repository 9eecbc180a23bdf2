#pragma once
// Scene-wide drawing settings: linear fog by view depth. Game code writes them at any time
// on the main thread; the renderer reads them once per frame.
//   f = clamp((fogEndDistance - depth) / (fogEndDistance - fogStartDistance), 0, 1)
//   colour = mix(fogColor, colour, f)   (additive materials fade to nothing instead)
#include "engine/core/Math.h"

struct RenderSettings {
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  static void Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
  }
};
