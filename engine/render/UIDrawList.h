#pragma once
// What the widget layer hands the renderer each frame: textured, coloured triangles in the
// UI's virtual pixels (origin at the screen centre, x right, y up), grouped into commands
// that share a texture and a clip rectangle. The widget layer fills it in the PostUpdate
// phase; the renderer draws it over the scene in the Render phase.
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
};

struct UIDrawList {
  float virtualWidth = 720;
  float virtualHeight = 1280;
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};
