/*
 * Runs click handlers and tints a target widget according to one of three states: 0 normal, 1
 * pressed, 2 disabled. Pointer events and LateUpdate both end in ApplyLook, which writes the
 * colour only when the state changes.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

UIButton* UIButton::current = nullptr;

void UIButton::Start() {
  if (!tweenTarget) tweenTarget = GetComponent<UIWidget>();
  if (tweenTarget) defaultColor = tweenTarget->color;
  started_ = true;
  ApplyLook();
}

void UIButton::Click() {
  if (!isEnabled || !isActiveAndEnabled()) return;
  UIButton* previous = current;
  current = this;
  auto token = LifeToken();
  // Iterates a copy, since a handler may edit onClick; the token ends the loop if one destroys the
  // button.
  const auto handlers = onClick;
  for (const auto& h : handlers) {
    if (token.expired()) break;
    if (h) h();
  }
  current = previous;
}

void UIButton::OnPress(bool down, const UIPointerEvent&) {
  pressed_ = down && isEnabled;
  ApplyLook();
}

void UIButton::LateUpdate() { ApplyLook(); }

void UIButton::OnDisable() {
  pressed_ = false;
  // -1 matches no state, so the next ApplyLook repaints.
  shownState_ = -1;
}

void UIButton::ApplyLook() {
  if (!started_ || !tweenTarget) return;
  const int state = !isEnabled ? 2 : (pressed_ ? 1 : 0);
  if (state == shownState_) return;  // leave the colour alone between changes (tweens may own it)
  shownState_ = state;
  const float a = tweenTarget->color.a;
  Color c = state == 2 ? disabledColor : (state == 1 ? pressed : defaultColor);
  if (state == 1) c = {defaultColor.r * pressed.r, defaultColor.g * pressed.g, defaultColor.b * pressed.b, a};
  c.a = a;
  tweenTarget->color = c;
}
