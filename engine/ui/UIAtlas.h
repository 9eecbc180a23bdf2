#pragma once
// A texture holding named sprites. The default atlas is drawn by code when first asked for:
//   "white" (solid), "rounded" (rounded rectangle, 9-sliced), "rounded_outline", "circle",
//   "ring", "star", "star_outline", "heart", "diamond", "coin", "arrow_left", "arrow_right",
//   "play", "pause", "check", "cross", "lock", "bolt", "plus"
// all white on transparent so that a widget's colour tints them. More sprites (disc labels,
// icons made by the content tool) can be added at run time. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

struct UISpriteData {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, y from the top
  // 9-slice borders in pixels (0: stretched whole).
  int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
  bool hasBorder() const { return borderLeft || borderRight || borderTop || borderBottom; }
  // For a round sprite (a disc, a ring, a glow): a convex polygon, in fractions of the
  // sprite's width and height (y from the top), outside which every filtered sample of it is
  // transparent. Empty when it would not spare much of the rectangle.
  std::vector<Vector2> outline;
};

class UIAtlas {
 public:
  UIAtlas(std::string name, int width, int height);

  // The process-wide atlas of procedurally drawn sprites.
  static std::shared_ptr<UIAtlas> Default();

  // Null when the atlas has no sprite of that name.
  const UISpriteData* GetSprite(std::string_view name) const;
  // Packs `image` as a new sprite (replacing one of the same name in place when its size is
  // unchanged). A full atlas grows downwards, up to four times as high as it is wide. False,
  // with an error line, when it cannot grow further or the image is empty.
  bool AddSprite(const std::string& name, const Image& image, int border = 0);
  std::vector<std::string> spriteNames() const;

  Texture* texture() const { return texture_.get(); }
  std::shared_ptr<Texture> sharedTexture() const { return texture_; }
  const std::string& name() const { return texture_->name(); }

 private:
  std::shared_ptr<Texture> texture_;
  std::unordered_map<std::string, UISpriteData> sprites_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
};
