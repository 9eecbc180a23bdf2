/*
 * Works out where a widget lies, how opaque it is and whether it shows, by walking from its object
 * up through the parents. The look-ups stop at the nearest match, so a panel or root close to the
 * object hides one farther up. Nothing is cached: each call reads the hierarchy as it stands.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

Vector2 UIWidget::PivotOffset() const {
  float fx = 0.5f, fy = 0.5f;
  switch (pivot) {
    case UIPivot::TopLeft:
      fx = 0, fy = 1;
      break;
    case UIPivot::Top:
      fx = 0.5f, fy = 1;
      break;
    case UIPivot::TopRight:
      fx = 1, fy = 1;
      break;
    case UIPivot::Left:
      fx = 0, fy = 0.5f;
      break;
    case UIPivot::Center:
      break;
    case UIPivot::Right:
      fx = 1, fy = 0.5f;
      break;
    case UIPivot::BottomLeft:
      fx = 0, fy = 0;
      break;
    case UIPivot::Bottom:
      fx = 0.5f, fy = 0;
      break;
    case UIPivot::BottomRight:
      fx = 1, fy = 0;
      break;
  }
  // Y points up, so a top pivot puts the whole rectangle below the origin: TopLeft at 100 x 40
  // gives (0, -40), and localRect then spans 0..100 by -40..0.
  return {-fx * width, -fy * height};
}

UIRectF UIWidget::localRect() const {
  const Vector2 o = PivotOffset();
  return {o.x, o.y, o.x + width, o.y + height};
}

float UIWidget::finalAlpha() const {
  float a = color.a;
  const GameObject* go = gameObject();
  if (!go) return a;
  if (const UIPanel* p = go->GetComponent<UIPanel>()) return a * p->alpha;
  for (const GameObject* up = go->parent(); up; up = up->parent()) {
    // The widget is asked before a panel on the same object: its finalAlpha already counts that
    // panel and, where there is none, carries on up the tree.
    if (const UIWidget* w = up->GetComponent<UIWidget>()) return a * w->finalAlpha();
    if (const UIPanel* p = up->GetComponent<UIPanel>()) return a * p->finalAlpha();
  }
  return a;
}

bool UIWidget::isVisible() const {
  if (!isActiveAndEnabled() || !FindRoot(gameObject())) return false;
  const UIPanel* p = FindPanel(gameObject());
  if (p && !p->enabled()) return false;
  return finalAlpha() > 0.001f;
}

UIPanel* UIWidget::FindPanel(const GameObject* object) {
  for (const GameObject* go = object; go; go = go->parent())
    if (UIPanel* p = go->GetComponent<UIPanel>()) return p;
  return nullptr;
}

UIRoot* UIWidget::FindRoot(const GameObject* object) {
  for (const GameObject* go = object; go; go = go->parent())
    if (UIRoot* r = go->GetComponent<UIRoot>()) return r;
  return nullptr;
}

Matrix4 UIWidget::LocalToUIMatrix(const GameObject* object) {
  Matrix4 m(1.0f);
  // Each parent multiplies from the left, so a point goes through its own object's transform first
  // and the outermost one last.
  for (const GameObject* go = object; go && !go->GetComponent<UIRoot>(); go = go->parent())
    m = go->transform().LocalMatrix() * m;
  return m;
}

Vector2 UIWidget::UIToLocal(const GameObject* object, Vector2 uiPoint) {
  const Vector4 p = glm::inverse(LocalToUIMatrix(object)) * Vector4(uiPoint, 0.0f, 1.0f);
  return {p.x, p.y};
}
