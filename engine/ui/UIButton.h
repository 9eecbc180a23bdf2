#pragma once
// A clickable object: calls every handler in `onClick` when the pointer is pressed and
// released on it without dragging, while `isEnabled`. Needs a UICollider on the same object.
// Tints `tweenTarget` (the widget on its object unless set): `defaultColor` normally,
// `pressed` while held, `disabledColor` while not enabled. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEventHandler.h"

class UIWidget;

class UIButton : public Component, public UIEventHandler {
 public:
  std::vector<std::function<void()>> onClick;
  bool isEnabled = true;
  UIWidget* tweenTarget = nullptr;
  Color pressed{0.72f, 0.72f, 0.72f, 1.0f};
  Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
  // Taken from the target when the button starts; set it to change the normal look.
  Color defaultColor = Color::white();
  // The button being clicked while its handlers run, else null.
  static UIButton* current;

  bool isPressed() const { return pressed_; }
  // Clicks it as the pointer would (when enabled).
  void Click();

  void OnPress(bool down, const UIPointerEvent&) override;
  void OnClick(const UIPointerEvent&) override { Click(); }

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
  bool started_ = false;
  int shownState_ = -1;
  void ApplyLook();
};
