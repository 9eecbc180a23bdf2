/*
 * Software painter over a buffer of float RGBA pixels, stored row by row from the top with colour
 * not multiplied by alpha. Most shapes describe themselves as a signed distance, negative inside;
 * Shape turns that into edge coverage and Blend mixes the colour in. Clear and VerticalGradient
 * overwrite pixels instead of blending. SavePng finally converts the floats to bytes.
 */
#include "content/tools/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stb_image_write.h"

Rgba Hsv(float h, float s, float v, float a) {
  // Keeps only the fraction, so any hue is valid: 1.3 becomes 0.3 and -0.1 becomes 0.9. A tiny
  // negative hue can round to exactly 1, which the % 6 below sends back to sector 0.
  h = h - std::floor(h);
  float i = std::floor(h * 6.0f), f = h * 6.0f - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

// Blends alpha as well as colour. t is not clamped, so callers keep it within 0 to 1.
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The cast comes first so that the whole product is computed in size_t rather than int. Zeros mean
// a new canvas is fully transparent.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Canvas::Clear(const Rgba& c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r, px_[i + 1] = c.g, px_[i + 2] = c.b, px_[i + 3] = c.a;
  }
}

void Canvas::VerticalGradient(const Rgba& top, const Rgba& bottom) {
  for (int y = 0; y < h_; ++y) {
    Rgba c = Mix(top, bottom, (y + 0.5f) / h_);
    for (int x = 0; x < w_; ++x) {
      float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  // Shapes may hang over the edge; pixels outside are dropped.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  // Source-over blending. Dividing by the resulting alpha keeps the colour unmultiplied:
  // half-transparent red on an empty pixel stays pure red at alpha 0.5, with no darkening from the
  // black beneath.
  float outA = a + p[3] * (1 - a);
  if (outA <= 0.0f) return;
  p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
  p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
  p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
  p[3] = outA;
}

template <typename Dist>
void Canvas::Shape(float x0, float y0, float x1, float y1, const Rgba& c, Dist dist) {
  // One extra pixel on each side leaves room for the soft edge. Clamping to the canvas gives an
  // empty range for a shape that lies wholly outside.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1), iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      float d = dist(x + 0.5f, y + 0.5f);
      // Fades over one pixel across the outline: a distance of 0 gives 0.5, and 0.2 outside gives
      // 0.3. Each pixel is blended at most once per call, so a translucent shape that overlaps
      // itself does not build up.
      float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cov > 0.0f) Blend(x, y, c, cov);
    }
  }
}

void Canvas::RadialGlow(float cx, float cy, float radius, const Rgba& c) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      // Squaring makes the glow fall off quickly: halfway out it is down to a quarter.
      if (d < 1.0f) Blend(x, y, c, (1 - d) * (1 - d));
    }
  }
}

void Canvas::Circle(float cx, float cy, float r, const Rgba& c) {
  Shape(cx - r, cy - r, cx + r, cy + r, c, [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Canvas::Ring(float cx, float cy, float r, float width, const Rgba& c) {
  // r is the middle of the band: radius 56 with width 8 covers 52 to 60.
  float o = r + width * 0.5f;
  Shape(cx - o, cy - o, cx + o, cy + o, c,
        [&](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
}

// Measures the distance to a box shrunk by r on every side, then subtracts r, which rounds the
// corners. For a 20 x 10 box with r = 2 the centre gives -3 - 2 = -5, the distance to the nearest
// side. r must not exceed half the shorter side.
static float RoundRectDist(float x, float y, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float radius, const Rgba& c) {
  Shape(x0, y0, x1, y1, c, [&](float x, float y) { return RoundRectDist(x, y, x0, y0, x1, y1, radius); });
}

void Canvas::RoundRectGradient(float x0, float y0, float x1, float y1, float radius, const Rgba& top,
                               const Rgba& bottom) {
  int iy0 = std::max(0, static_cast<int>(y0) - 1), iy1 = std::min(h_ - 1, static_cast<int>(y1) + 1);
  int ix0 = std::max(0, static_cast<int>(x0) - 1), ix1 = std::min(w_ - 1, static_cast<int>(x1) + 1);
  for (int y = iy0; y <= iy1; ++y) {
    // Has its own loop because the colour changes per row, while Shape takes a single colour. The
    // clamp covers the margin rows beyond the box.
    Rgba c = Mix(top, bottom, std::clamp((y + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f));
    for (int x = ix0; x <= ix1; ++x) {
      float cov = std::clamp(0.5f - RoundRectDist(x + 0.5f, y + 0.5f, x0, y0, x1, y1, radius), 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, c, cov);
    }
  }
}

void Canvas::Polygon(const Points& pts, const Rgba& c) {
  if (pts.size() < 3) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& p : pts) x0 = std::min(x0, p.first), y0 = std::min(y0, p.second), x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
  Shape(x0, y0, x1, y1, c, [&](float x, float y) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes itself.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      float ax = pts[j].first, ay = pts[j].second, bx = pts[i].first, by = pts[i].second;
      float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
      // Nearest position along the edge, held between its ends. The tiny addend avoids 0 / 0 when
      // two points coincide.
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-12f), 0.0f, 1.0f);
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      // Even-odd test: the point is inside after an odd number of crossings, whichever way the
      // outline winds. Comparing with > on both ends counts a shared corner once and skips
      // horizontal edges.
      if (((ay > y) != (by > y)) && (x < ax + (y - ay) * ex / (ey + 1e-12f))) inside = !inside;
    }
    return inside ? -d : d;
  });
}

// Measures the distance to the nearest segment, so ends and joints come out round. The path stays
// open unless the caller repeats its first point.
void Canvas::Stroke(const Points& pts, float width, const Rgba& c) {
  if (pts.size() < 2) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& p : pts) x0 = std::min(x0, p.first), y0 = std::min(y0, p.second), x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
  float hw = width * 0.5f;
  Shape(x0 - hw, y0 - hw, x1 + hw, y1 + hw, c, [&](float x, float y) {
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) {
      float ax = pts[i - 1].first, ay = pts[i - 1].second;
      float ex = pts[i].first - ax, ey = pts[i].second - ay, wx = x - ax, wy = y - ay;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-12f), 0.0f, 1.0f);
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    }
    return d - hw;
  });
}

void Canvas::Star(float cx, float cy, float outer, float inner, int points, float rotation, const Rgba& c) {
  Points pts;
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting a quarter turn puts the first tip straight up at rotation 0, as y points down.
    float ang = rotation + static_cast<float>(i) * 3.14159265f / points - 3.14159265f / 2;
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
  }
  Polygon(pts, c);
}

bool Canvas::SavePng(const std::string& path) const {
  std::vector<uint8_t> bytes(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) {
    // Clamping must precede the cast, since blended colours are not limited to 0 to 1. Rounding
    // sends 0.5 to 128.
    bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
  }
  return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}
