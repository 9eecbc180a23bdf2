#pragma once
// The top of a UI tree. Widgets under it are laid out in virtual pixels: the 720 x 1280
// portrait area always fits the window, centred, and a wider or taller window shows more
// virtual pixels around it. The root scales itself so that the visible screen is 2 world
// units high (1 virtual pixel = 2 / visible height units; 1/640 on a 9:16 window).
// Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UIRoot : public Component {
 public:
  static constexpr float kVirtualWidth = 720.0f;
  static constexpr float kVirtualHeight = 1280.0f;

  // A new root object (UIRoot and a UIPanel at depth 0) at the world origin.
  static GameObject* Create(const std::string& name = "UI Root");

  // Applies the current window's scale to the root's transform; the UI system calls it each
  // frame before drawing, and Awake once.
  void ApplyScale();

 protected:
  void Awake() override { ApplyScale(); }
};
