/*
 * Blends each axis without clamping, so 1 to 2 at `v` = 1.1 gives 2.1.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

void TweenScale::OnUpdate(float v, bool) {
  value_ = from + (to - from) * v;
  transform().localScale = value_;
}
