/*
 * Writes the blended alpha to the widget and the panel, whichever exist; `value_` keeps any
 * overshoot and only the written alpha is clamped.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

void TweenAlpha::OnUpdate(float v, bool) {
  value_ = Mathf::LerpUnclamped(from, to, v);
  if (UIWidget* w = GetComponent<UIWidget>()) w->color.a = Mathf::Clamp01(value_);
  if (UIPanel* p = GetComponent<UIPanel>()) p->alpha = Mathf::Clamp01(value_);
}
