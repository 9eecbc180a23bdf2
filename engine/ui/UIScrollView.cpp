/*
 * Turns pointer drags into movement of the panel's object, with every move going through
 * MoveRelative so that the clip offset follows. momentum_ links the phases: Drag builds it up, and
 * LateUpdate spends it once Press(false) has cleared pressed_. RestrictWithinBounds comes last,
 * straight from the release when there is hardly any momentum, otherwise when the coasting ends.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

Vector3 UIScrollView::Constrain(Vector3 d) const {
  if (movement == UIScrollMovement::Horizontal) d.y = 0;
  if (movement == UIScrollMovement::Vertical) d.x = 0;
  d.z = 0;
  return d;
}

void UIScrollView::MoveRelative(Vector3 delta) {
  delta = Constrain(delta);
  Transform& t = transform();
  t.localPosition += delta;
  if (UIPanel* panel = GetComponent<UIPanel>()) {
    // delta is in the parent's space but clipOffset is in the panel's own, hence the division: at
    // a scale of 0.5, a move of 10 shifts the offset by -20.
    const Vector3 s = t.localScale;
    panel->clipOffset.x -= s.x != 0 ? delta.x / s.x : 0;
    panel->clipOffset.y -= s.y != 0 ? delta.y / s.y : 0;
  }
}

UIRectF UIScrollView::contentBounds() const {
  UIRectF b{1e9f, 1e9f, -1e9f, -1e9f};
  const Matrix4 toPanel = glm::inverse(UIWidget::LocalToUIMatrix(gameObject()));
  for (const UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>()) {
    const Matrix4 m = toPanel * UIWidget::LocalToUIMatrix(w->gameObject());
    const UIRectF r = w->localRect();
    for (Vector2 c :
         {Vector2(r.xMin, r.yMin), Vector2(r.xMax, r.yMax), Vector2(r.xMin, r.yMax), Vector2(r.xMax, r.yMin)}) {
      const Vector4 p = m * Vector4(c, 0, 1);
      b.xMin = std::min(b.xMin, p.x), b.yMin = std::min(b.yMin, p.y);
      b.xMax = std::max(b.xMax, p.x), b.yMax = std::max(b.yMax, p.y);
    }
  }
  // With no widgets the limits are still inverted, and a default rectangle is returned instead.
  return b.xMin > b.xMax ? UIRectF{} : b;
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
  const UIPanel* panel = GetComponent<UIPanel>();
  if (!panel) return false;
  const UIRectF b = contentBounds(), clip = panel->localClipRect();
  // Moving the panel by d moves the clip by -d in the panel's space; find the smallest d that
  // puts the clip inside the content (or the content's start at the clip's start).
  auto axis = [](float bMin, float bMax, float cMin, float cMax) {
    if (bMax - bMin < cMax - cMin) return cMax - bMax;  // shorter than the clip: keep its end in view
    // lo brings the two ends together and hi the two starts; any shift between them keeps the clip
    // covered. Content -250..50 with clip 0..100 gives lo 50 and hi 250, so 0 is clamped to 50.
    const float lo = cMax - bMax, hi = cMin - bMin;
    return std::clamp(0.0f, lo, hi);
  };
  Vector3 d{0, 0, 0};
  if (movement != UIScrollMovement::Vertical) d.x = axis(b.xMin, b.xMax, clip.xMin, clip.xMax);
  if (movement != UIScrollMovement::Horizontal) {
    // Vertical lists start at the top.
    if (b.yMax - b.yMin < clip.yMax - clip.yMin)
      d.y = clip.yMax - b.yMax;
    else
      d.y = std::clamp(0.0f, clip.yMax - b.yMax, clip.yMin - b.yMin);
  }
  // The shift was found in the panel's space, while localPosition is in the parent's.
  const Vector3 s = transform().localScale;
  d = {d.x * s.x, d.y * s.y, 0};
  // Less than half a unit on both axes counts as already inside, so no spring is started for it.
  if (std::abs(d.x) < 0.5f && std::abs(d.y) < 0.5f) return false;
  if (instant) {
    MoveRelative(d);
    momentum_ = {0, 0, 0};
  } else {
    SpringPanel::Begin(gameObject(), transform().localPosition + d, 13.0f);
  }
  return true;
}

void UIScrollView::Press(bool down) {
  pressed_ = down;
  if (down) {
    // A new touch stops both the coasting and a running spring, which would otherwise pull against
    // the finger.
    momentum_ = {0, 0, 0};
    if (SpringPanel* sp = GetComponent<SpringPanel>()) sp->SetEnabled(false);
    return;
  }
  if (dragging_) {
    dragging_ = false;
    if (onDragFinished) onDragFinished();
  }
  // With momentum left, LateUpdate does this check after coasting.
  if (restrictWithinPanel && glm::length(momentum_) < 0.01f) RestrictWithinBounds(false);
}

void UIScrollView::Drag(Vector2 uiDelta) {
  if (!dragging_) {
    dragging_ = true;
    if (onDragStarted) onDragStarted();
  }
  // UI space to the parent's space.
  const GameObject* parent = gameObject()->parent();
  // The delta is a direction (w = 0), so only the parent's scale and rotation affect it, not its
  // position.
  const Matrix4 toParent = parent ? glm::inverse(UIWidget::LocalToUIMatrix(parent)) : Matrix4(1.0f);
  const Vector3 delta = Constrain(Vector3(toParent * Vector4(uiDelta, 0, 0)));
  MoveRelative(delta);
  // With the default amount, each drag adds 0.35 * 0.67, about 0.23, of its delta to the momentum.
  momentum_ = glm::mix(momentum_, momentum_ + delta * (0.01f * momentumAmount), 0.67f);
}

void UIScrollView::LateUpdate() {
  if (pressed_) return;
  if (glm::length(momentum_) < 0.01f) return;
  // Coast: the momentum dies away at `dampenStrength`, as the spring helpers do per millisecond.
  const float dt = std::min(Time::unscaledDeltaTime(), 1.0f);
  const float factor = 1.0f - dampenStrength * 0.001f;
  const float total = std::pow(factor, std::round(dt * 1000.0f));
  // This is the sum of the decaying momentum over the elapsed milliseconds, so the distance hardly
  // depends on the frame rate. At strength 9 and 16 ms, factor is 0.991 and total about 0.865, so
  // a momentum of 10 moves the content about 8.9. Strength has to lie strictly between 0 and 1000
  // for the logarithm to be usable as a divisor.
  const Vector3 offset = momentum_ * ((total - 1.0f) / std::log(factor)) * 0.06f;
  momentum_ *= total;
  MoveRelative(offset);
  if (glm::length(momentum_) < 0.01f) {
    momentum_ = {0, 0, 0};
    if (restrictWithinPanel) RestrictWithinBounds(false);
  }
}

UIScrollView* UIDragScrollView::Find() {
  // The search starts at this object itself and its result is kept, so later reparenting does not
  // change the target. While nothing is found, each event searches again.
  if (!scrollView)
    for (const GameObject* go = gameObject(); go; go = go->parent())
      if (auto* sv = go->GetComponent<UIScrollView>()) {
        scrollView = sv;
        break;
      }
  return scrollView;
}

void UIDragScrollView::OnPress(bool down, const UIPointerEvent&) {
  if (UIScrollView* sv = Find()) sv->Press(down);
}

void UIDragScrollView::OnDrag(const UIPointerEvent& e) {
  if (UIScrollView* sv = Find()) sv->Drag(e.delta);
}
