/*
 * Blends without clamping, so `v` = 1.1 overshoots `to` by a tenth of the way.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

void TweenPosition::OnUpdate(float v, bool) {
  value_ = from + (to - from) * v;
  transform().localPosition = value_;
}
