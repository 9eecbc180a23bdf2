/*
 * Works out a panel's effective alpha and its clip rectangle. finalAlpha() multiplies its own
 * alpha by that of the nearest ancestor with a widget or panel; the recursion there takes in the
 * levels above.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

float UIPanel::finalAlpha() const {
  const GameObject* go = gameObject();
  for (const GameObject* up = go ? go->parent() : nullptr; up; up = up->parent()) {
    if (const UIWidget* w = up->GetComponent<UIWidget>()) return alpha * w->finalAlpha();
    if (const UIPanel* p = up->GetComponent<UIPanel>()) return alpha * p->finalAlpha();
  }
  return alpha;
}

UIRectF UIPanel::localClipRect() const {
  const float cx = clipRange.x + clipOffset.x, cy = clipRange.y + clipOffset.y;
  return {cx - clipRange.z * 0.5f, cy - clipRange.w * 0.5f, cx + clipRange.z * 0.5f, cy + clipRange.w * 0.5f};
}
