#pragma once
// A value from 0 to 1 shown by a foreground widget: a Filled sprite gets it as its fill
// amount, any other widget is sized to that fraction of its full width (or height). Pressing
// and dragging along the slider's rectangle (its own widget, else its UICollider) sets the
// value from the pointer. `onChange` runs whenever the value changes. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UISprite.h"

class UIWidget;

class UISlider : public Component, public UIEventHandler {
 public:
  UIWidget* foregroundWidget = nullptr;
  UIFillDirection fillDirection = UIFillDirection::Horizontal;
  int numberOfSteps = 0;  // 0 or 1: continuous
  std::vector<std::function<void()>> onChange;

  float value() const { return value_; }
  void SetValue(float v);
  // Same as SetValue; the name the screens use for a progress bar.
  void SetProgress(float v) { SetValue(v); }

  void OnPress(bool down, const UIPointerEvent& e) override;
  void OnDrag(const UIPointerEvent& e) override;

 protected:
  void Start() override { ApplyForeground(); }

 private:
  float value_ = 1.0f;
  float fullSize_ = -1;
  void ApplyForeground();
  void SetFromPointer(Vector2 uiPoint);
};
