/*
 * Gives the hit rectangle, centred on `center`; with zero size and no widget it is an empty
 * rectangle.
 */
#include "engine/ui/UICollider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

UIRectF UICollider::localRect() const {
  if (size.x == 0 && size.y == 0) {
    if (const UIWidget* w = GetComponent<UIWidget>()) return w->localRect();
    return {};
  }
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.x + size.x * 0.5f, center.y + size.y * 0.5f};
}
