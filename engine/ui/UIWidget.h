#pragma once
// The base of everything the UI draws: a rectangle of `width` x `height` virtual pixels around
// the object's origin (placed by `pivot`), a colour whose alpha is the widget's own alpha, and
// a depth that orders widgets within their panel (higher draws later, on top).
// Widgets draw only under a UIRoot. Their state is plain data: tests read it without drawing.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"

class Texture;
class UIPanel;
class UIRoot;

enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class UIWidget : public Component {
 public:
  Color color = Color::white();
  int depth = 0;
  float width = 100;
  float height = 100;
  UIPivot pivot = UIPivot::Center;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = Mathf::Clamp01(a); }
  void SetDimensions(float w, float h) {
    width = w;
    height = h;
  }

  // The widget's rectangle in its object's local space.
  UIRectF localRect() const;
  // Own alpha times that of every widget and panel above it, up to and including its panel.
  float finalAlpha() const;
  // Whether it would be drawn: active, enabled, under a UIRoot, its panel enabled, alpha > 0.
  bool isVisible() const;

  // The texture its triangles sample (null: plain colour). Called while the draw list is built.
  virtual Texture* mainTexture() const { return nullptr; }
  // Appends its triangles in local space with the given final alpha. Called while the draw
  // list is built (PostUpdate), at most once per frame.
  virtual void Fill(UIGeometry& geometry, float finalAlpha) = 0;

  // Hierarchy look-ups (nearest ancestor, the object itself included).
  static UIPanel* FindPanel(const GameObject* object);
  static UIRoot* FindRoot(const GameObject* object);
  // From the object's local space to UI space (virtual pixels, screen centre origin): every
  // transform between it and its UIRoot, the root's own scale left out.
  static Matrix4 LocalToUIMatrix(const GameObject* object);
  static Vector2 UIToLocal(const GameObject* object, Vector2 uiPoint);

 protected:
  // The pivot's offset: the rect's lower-left corner relative to the object's origin.
  Vector2 PivotOffset() const;
};
