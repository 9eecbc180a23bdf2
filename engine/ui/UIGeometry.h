#pragma once
// Triangles of one widget in its own local space (virtual pixels), filled by the widget and
// moved into UI space by the draw-list builder: quads, and convex polygons as fans.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"

struct UIRectF {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool Overlaps(const UIRectF& o) const { return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax; }
  UIRectF Intersect(const UIRectF& o) const {
    UIRectF r{xMin > o.xMin ? xMin : o.xMin, yMin > o.yMin ? yMin : o.yMin, xMax < o.xMax ? xMax : o.xMax,
              yMax < o.yMax ? yMax : o.yMax};
    if (r.xMax < r.xMin) r.xMax = r.xMin;
    if (r.yMax < r.yMin) r.yMax = r.yMin;
    return r;
  }
};

struct UIGeometry {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // A quad from (x0, y0) to (x1, y1) with texture coordinates (u0, v0) at the first corner.
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
    const uint8_t r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
    const auto base = uint32_t(vertices.size());
    vertices.push_back({x0, y0, u0, v0, r, g, b, a});
    vertices.push_back({x1, y0, u1, v0, r, g, b, a});
    vertices.push_back({x1, y1, u1, v1, r, g, b, a});
    vertices.push_back({x0, y1, u0, v1, r, g, b, a});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // A convex polygon of `vertices` (in order round it) as a fan of triangles from the first.
  void AddFan(const std::vector<UIVertex>& fan) {
    if (fan.size() < 3) return;
    const auto base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), fan.begin(), fan.end());
    for (uint32_t i = 1; i + 1 < uint32_t(fan.size()); ++i)
      indices.insert(indices.end(), {base, base + i, base + i + 1});
  }
  static uint8_t ToByte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }
};
