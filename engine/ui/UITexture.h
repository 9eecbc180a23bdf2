#pragma once
// A picture over the widget's rectangle: a texture given by code, or a PNG/JPEG resource
// loaded by path ("Cover/song", "icon/03") from the resource folder. A missing resource shows
// nothing. Loaded textures are shared while anything holds them. Main thread only.
#include <memory>
#include <string>

#include "engine/ui/UIWidget.h"

class UITexture : public UIWidget {
 public:
  // Part of the texture shown: x, y, width, height in 0..1 (y from the top).
  Vector4 uvRect{0, 0, 1, 1};
  // Added to the picture's colour (rgb; alpha unused): a flat translucent layer folded into
  // it, so that the picture is filled once instead of being covered by a second layer.
  Color addColor{0, 0, 0, 0};

  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  std::shared_ptr<Texture> texture() const { return texture_; }
  // Shows the resource at `path` (the extension may be left out). False, and nothing shown,
  // when it does not exist or cannot be decoded.
  bool Load(const std::string& path);
  // The texture of a picture resource, decoded once and shared; null when missing.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path);

  Texture* mainTexture() const override { return texture_.get(); }
  void Fill(UIGeometry& geometry, float finalAlpha) override;

 private:
  std::shared_ptr<Texture> texture_;
};
