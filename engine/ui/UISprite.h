#pragma once
// A named sprite of an atlas stretched over the widget's rectangle: whole (Simple), 9-sliced
// by the sprite's borders (Sliced), or cut to `fillAmount` along `fillDirection` (Filled, as
// slider bars use). Main thread only.
#include <memory>
#include <string>

#include "engine/ui/UIWidget.h"

class UIAtlas;
struct UISpriteData;

enum class UISpriteType { Simple, Sliced, Filled };
enum class UIFillDirection { Horizontal, Vertical };

class UISprite : public UIWidget {
 public:
  std::string spriteName = "white";
  UISpriteType type = UISpriteType::Simple;
  float fillAmount = 1.0f;
  UIFillDirection fillDirection = UIFillDirection::Horizontal;
  bool invert = false;             // fill from the right (or top)
  std::shared_ptr<UIAtlas> atlas;  // null: the default atlas

  // The sprite's data in its atlas, or null when the name is unknown (nothing is drawn).
  const UISpriteData* sprite() const;
  // Width and height become the sprite's size in pixels.
  void MakePixelPerfect();

  Texture* mainTexture() const override;
  void Fill(UIGeometry& geometry, float finalAlpha) override;
};
