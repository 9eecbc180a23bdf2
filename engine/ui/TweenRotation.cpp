/*
 * Blends each angle as a plain number, so 350 to 10 turns back through 180.
 */
#include "engine/ui/TweenRotation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

void TweenRotation::OnUpdate(float v, bool) {
  value_ = from + (to - from) * v;
  transform().localEulerAngles = value_;
}
