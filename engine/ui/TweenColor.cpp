/*
 * Blends between two colours and hands the result to the widget, if there is one.
 */
#include "engine/ui/TweenColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

void TweenColor::OnUpdate(float v, bool) {
  value_ = Color::Lerp(from, to, v);
  if (UIWidget* w = GetComponent<UIWidget>()) w->color = value_;
}
