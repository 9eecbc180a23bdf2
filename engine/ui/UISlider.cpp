/*
 * Converts pointer positions into a clamped, optionally stepped value and shows it on the
 * foreground widget. Presses and drags go through SetFromPointer to SetValue, which updates the
 * foreground before it tells the handlers.
 */
#include "engine/ui/UISlider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UICollider.h"

void UISlider::SetValue(float v) {
  v = Mathf::Clamp01(v);
  // Five steps give multiples of 0.25: 0.6 becomes round(2.4) / 4 = 0.5.
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  if (v == value_) {
    ApplyForeground();
    return;
  }
  value_ = v;
  ApplyForeground();
  // Handlers run from a copy, so they may edit onChange; the loop stops once the token expires and
  // touches no member afterwards.
  auto token = LifeToken();
  const auto handlers = onChange;
  for (const auto& h : handlers) {
    if (token.expired()) break;
    if (h) h();
  }
}

void UISlider::ApplyForeground() {
  if (!foregroundWidget) return;
  if (auto* sprite = dynamic_cast<UISprite*>(foregroundWidget); sprite && sprite->type == UISpriteType::Filled) {
    sprite->fillDirection = fillDirection;
    sprite->fillAmount = value_;
    return;
  }
  const bool horizontal = fillDirection == UIFillDirection::Horizontal;
  // The full size is measured once, before the first resize. A width of 200 gives 50 at 0.25 and
  // then 100 at 0.5, not half of 50.
  if (fullSize_ < 0) fullSize_ = horizontal ? foregroundWidget->width : foregroundWidget->height;
  if (horizontal)
    foregroundWidget->width = fullSize_ * value_;
  else
    foregroundWidget->height = fullSize_ * value_;
}

void UISlider::SetFromPointer(Vector2 uiPoint) {
  UIRectF r;
  if (const UIWidget* w = GetComponent<UIWidget>())
    r = w->localRect();
  else if (const UICollider* c = GetComponent<UICollider>())
    r = c->localRect();
  else
    return;
  // Points beyond the rectangle give fractions outside 0..1, which SetValue clamps.
  const Vector2 local = UIWidget::UIToLocal(gameObject(), uiPoint);
  if (fillDirection == UIFillDirection::Horizontal)
    SetValue(r.width() > 0 ? (local.x - r.xMin) / r.width() : 0);
  else
    SetValue(r.height() > 0 ? (local.y - r.yMin) / r.height() : 0);
}

void UISlider::OnPress(bool down, const UIPointerEvent& e) {
  if (down) SetFromPointer(e.position);
}

void UISlider::OnDrag(const UIPointerEvent& e) { SetFromPointer(e.position); }
