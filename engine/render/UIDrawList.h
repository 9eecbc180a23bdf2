#pragma once
// What the widget layer hands the renderer each frame: textured, coloured triangles in the
// UI's virtual pixels (origin at the screen centre, x right, y up), grouped into commands
// that share a texture and a clip rectangle. The widget layer fills it in the PostUpdate
// phase; the renderer draws it over the scene in the Render phase.
//
// Hand-over: the widget layer owns one list and puts it in the world once,
//   world.SetService<UIDrawList>(list);   // std::shared_ptr<UIDrawList>
// and the renderer draws whatever that service holds each frame (nothing if there is none).
// Commands are drawn in order, alpha-blended, with no depth test; consecutive commands with
// the same texture, clip and added colour whose indices follow on are merged into one draw
// call, so keep a panel's sprites (one atlas) and its labels (one font atlas) together.
// Texture coordinates: (0, 0) is the texture image's top-left corner.
//
// A quad of an opaque texture with every vertex alpha 255 that covers the whole surface
// hides all that was drawn before it: the renderer skips those commands and draws the quad
// without blending, and neither the clear nor the scene is drawn. The picture is the same;
// the pixels are filled once instead of twice. While that quad stays the same from frame to
// frame (its texture's pixels, corners, texture coordinates and colours) it is drawn once and
// its pixels are copied after: a background that changes now and then costs a copy a frame.
#include <cstdint>
#include <vector>

class Texture;

struct UIVertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
};

struct UIClipRect {
  float xMin, yMin, xMax, yMax;  // virtual pixels
};

struct UIDrawCommand {
  Texture* texture = nullptr;  // null: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;
  UIClipRect clip{};
  // Added to every fragment's colour after the texture and vertex colour are multiplied: a
  // translucent flat layer folded into the picture under it, colour * (1 - a) + layer * a.
  float addR = 0, addG = 0, addB = 0;
};

struct UIDrawList {
  float virtualWidth = 720;
  float virtualHeight = 1280;
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;

  // How the virtual layout maps to a surface of `width` x `height` pixels: scaled by
  // Scale() to fit with the aspect kept, origin at the surface centre. The renderer draws
  // with this; hit-testing uses ScreenToVirtual on touch positions (pixels, origin
  // bottom-left).
  float Scale(int width, int height) const {
    const float sx = float(width) / (virtualWidth > 0 ? virtualWidth : 1.0f);
    const float sy = float(height) / (virtualHeight > 0 ? virtualHeight : 1.0f);
    return sx < sy ? sx : sy;
  }
  void ScreenToVirtual(float screenX, float screenY, int width, int height, float& x, float& y) const {
    const float s = Scale(width, height);
    x = (screenX - float(width) * 0.5f) / s;
    y = (screenY - float(height) * 0.5f) / s;
  }

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};
