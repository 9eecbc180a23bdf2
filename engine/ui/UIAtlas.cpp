/*
 * Packs named images into one texture and draws the default set from distance functions. Draw
 * turns a function that is negative inside a shape into a white image with soft edges; AddSprite
 * finds it a place, copies its pixels and records its rectangle, border and outline. Space is
 * given out left to right in rows from a shared pen position, and the texture grows downwards when
 * the rows run out.
 */
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {

// The sixteen-sided polygon around every texel with alpha, cut to the sprite's rectangle, in
// fractions of the sprite's size; empty unless it spares a sixth of the rectangle. A bilinear
// sample takes texels within one texel on each axis, so the circle it circumscribes reaches
// one texel diagonal past the farthest texel centre with alpha.
std::vector<Vector2> RoundOutline(const Image& image) {
  const float cx = float(image.width) * 0.5f, cy = float(image.height) * 0.5f;
  float reach = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixel(x, y)[3] != 0) reach = std::max(reach, std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy));
  if (reach <= 0) return {};
  constexpr int kSides = 16;
  // Dividing by the cosine puts the middle of each side, not just the corners, at the needed
  // distance: reach 31 gives 32.41 / 0.981, a corner radius of about 33.05.
  const float radius = (reach + 1.4143f) / std::cos(float(M_PI) / kSides);
  std::vector<Vector2> poly;
  for (int i = 0; i < kSides; ++i) {
    const float a = 2 * float(M_PI) * float(i) / kSides;
    poly.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  // Cut to each edge of the rectangle in turn (the polygon stays convex).
  auto cut = [&poly](int axis, float limit, bool keepBelow) {
    std::vector<Vector2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
      const bool inA = keepBelow ? a[axis] <= limit : a[axis] >= limit;
      const bool inB = keepBelow ? b[axis] <= limit : b[axis] >= limit;
      if (inA) out.push_back(a);
      // An edge crossing the limit adds its crossing point: from -1 to 3 with limit 0, a quarter
      // of the way along. The ends lie on different sides, so the divisor is not zero.
      if (inA != inB) out.push_back(a + (b - a) * ((limit - a[axis]) / (b[axis] - a[axis])));
    }
    poly.swap(out);
  };
  cut(0, 0, false);
  cut(0, float(image.width), true);
  cut(1, 0, false);
  cut(1, float(image.height), true);
  double area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    area += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
  }
  // For reach 31 in a 64 by 64 sprite the polygon covers at most about 3344 of 4096 texels, under
  // the 85% limit, so it is kept.
  if (poly.size() < 3 || std::abs(area) > 0.85 * double(image.width) * image.height) return {};
  for (Vector2& p : poly) p = {p.x / float(image.width), p.y / float(image.height)};
  return poly;
}
// Leaves one unused texel on each side of a sprite, so that bilinear samples at its edge do not
// pick up a neighbour.
constexpr int kPadding = 2;

// Signed distance helpers, in pixels (negative inside).
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 pa = p - a, ba = b - a;
  // Finds the nearest point, held between the ends; `a` and `b` must differ, as their squared
  // distance is the divisor.
  const float h = Mathf::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h);
}

float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, v[j], v[i]));
    // Counts the edges crossed by a ray to the right; an odd number means inside, for concave
    // shapes too. The y test skips level edges, so the division is never by zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

float RoundedBoxDistance(Vector2 p, Vector2 centre, Vector2 half, float radius) {
  // `half` includes the rounded corners. With half 31 and radius 20, a point 31 to the right of
  // the centre gives q = (20, -11) and distance 20 - 20 = 0, right on the edge.
  const Vector2 q = glm::abs(p - centre) - half + Vector2(radius);
  return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float CircleDistance(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(90.0f + 36.0f * float(i));
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

// An image of `size` whose alpha covers where `distance` (y up, pixel centres) is negative.
Image Draw(int w, int h, const std::function<float(Vector2)>& distance) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(size_t(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Image rows run from the top but shapes are drawn y up, so row 0 is sampled at h - 0.5.
      const float d = distance({float(x) + 0.5f, float(h - y) - 0.5f});
      // The edge fades over one pixel: distance -0.5 is opaque, 0 gives 128 and 0.5 is clear.
      img.pixel(x, y)[3] = uint8_t(Mathf::Clamp01(0.5f - d) * 255.0f + 0.5f);
    }
  return img;
}

// Shapes are combined through their distances: min joins, max intersects, max with a negated
// distance cuts out, and abs(d) - t leaves a band 2t wide along the edge.
void DrawDefaults(UIAtlas& atlas) {
  Image white = Draw(8, 8, [](Vector2) { return -10.0f; });
  atlas.AddSprite("white", white, 3);
  const Vector2 c(32, 32);
  // The box is inset by 1, so its corners end 21 pixels in, within the 24 pixel border, and the
  // stretched middle is straight.
  atlas.AddSprite("rounded", Draw(64, 64, [&](Vector2 p) { return RoundedBoxDistance(p, c, {31, 31}, 20); }), 24);
  atlas.AddSprite("rounded_outline",
                  Draw(64, 64,
                       [&](Vector2 p) {
                         return std::abs(RoundedBoxDistance(p, c, {29, 29}, 18)) - 2.5f;
                       }),
                  24);
  atlas.AddSprite("circle", Draw(64, 64, [&](Vector2 p) { return CircleDistance(p, c, 31); }));
  atlas.AddSprite("ring", Draw(64, 64, [&](Vector2 p) { return std::abs(CircleDistance(p, c, 27)) - 4; }));
  // The centre sits at 30 because the star reaches 31 up but only about 25 down.
  const auto star = StarPoints({32, 30}, 31, 13);
  atlas.AddSprite("star", Draw(64, 64, [&](Vector2 p) { return PolygonDistance(p, star); }));
  atlas.AddSprite("star_outline", Draw(64, 64, [&](Vector2 p) { return std::abs(PolygonDistance(p, star)) - 2; }));
  atlas.AddSprite("heart", Draw(64, 64, [&](Vector2 p) {
                    const float lobes = std::min(CircleDistance(p, {20, 40}, 15), CircleDistance(p, {44, 40}, 15));
                    const float tip = PolygonDistance(p, {{6.5f, 35}, {32, 5}, {57.5f, 35}, {32, 44}});
                    return std::min(lobes, tip);
                  }));
  atlas.AddSprite("diamond", Draw(64, 64, [&](Vector2 p) {
                    return PolygonDistance(p, {{4, 40}, {16, 56}, {48, 56}, {60, 40}, {32, 6}});
                  }));
  atlas.AddSprite("coin", Draw(64, 64, [&](Vector2 p) {
                    const float outer = CircleDistance(p, c, 31);
                    const float groove = std::abs(CircleDistance(p, c, 22)) - 2;
                    return std::max(outer, -groove);
                  }));
  atlas.AddSprite("arrow_left", Draw(64, 64, [&](Vector2 p) {
                    return std::min(SegmentDistance(p, {42, 56}, {18, 32}), SegmentDistance(p, {18, 32}, {42, 8})) - 6;
                  }));
  atlas.AddSprite("arrow_right", Draw(64, 64, [&](Vector2 p) {
                    return std::min(SegmentDistance(p, {22, 56}, {46, 32}), SegmentDistance(p, {46, 32}, {22, 8})) - 6;
                  }));
  atlas.AddSprite("play", Draw(64, 64, [&](Vector2 p) { return PolygonDistance(p, {{14, 6}, {58, 32}, {14, 58}}); }));
  atlas.AddSprite(
      "pause", Draw(64, 64, [&](Vector2 p) {
        return std::min(RoundedBoxDistance(p, {20, 32}, {8, 26}, 3), RoundedBoxDistance(p, {44, 32}, {8, 26}, 3));
      }));
  atlas.AddSprite("check", Draw(64, 64, [&](Vector2 p) {
                    return std::min(SegmentDistance(p, {10, 32}, {26, 14}), SegmentDistance(p, {26, 14}, {56, 50})) - 5;
                  }));
  atlas.AddSprite("cross", Draw(64, 64, [&](Vector2 p) {
                    return std::min(SegmentDistance(p, {12, 12}, {52, 52}), SegmentDistance(p, {12, 52}, {52, 12})) - 5;
                  }));
  atlas.AddSprite("lock", Draw(64, 64, [&](Vector2 p) {
                    const float body = RoundedBoxDistance(p, {32, 20}, {22, 17}, 5);
                    // A ring band 9 to 17 from its centre, kept only above the body's top edge at
                    // 37. The legs, x 15 to 23 on the left, carry the band straight down into the
                    // body.
                    const float shackle = std::max(std::abs(CircleDistance(p, {32, 40}, 13)) - 4, 37.0f - p.y);
                    const float legs = std::min(RoundedBoxDistance(p, {19, 38}, {4, 4}, 0),
                                                RoundedBoxDistance(p, {45, 38}, {4, 4}, 0));
                    const float hole = CircleDistance(p, {32, 22}, 4);
                    return std::max(std::min({body, shackle, legs}), -hole);
                  }));
  atlas.AddSprite("bolt", Draw(64, 64, [&](Vector2 p) {
                    return PolygonDistance(p, {{36, 62}, {12, 28}, {30, 28}, {24, 2}, {52, 38}, {34, 38}});
                  }));
  atlas.AddSprite("plus", Draw(64, 64, [&](Vector2 p) {
                    return std::min(SegmentDistance(p, {32, 10}, {32, 54}), SegmentDistance(p, {10, 32}, {54, 32})) - 6;
                  }));
}
}  // namespace

UIAtlas::UIAtlas(std::string name, int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.assign(size_t(width) * height * 4, 0);
  texture_ = std::make_shared<Texture>(std::move(name), std::move(img));
}

std::shared_ptr<UIAtlas> UIAtlas::Default() {
  static std::shared_ptr<UIAtlas> atlas = [] {
    // The drawn sprites fill two rows; the atlas grows when more are added.
    auto a = std::make_shared<UIAtlas>("ui_atlas", 1024, 256);
    DrawDefaults(*a);
    return a;
  }();
  return atlas;
}

const UISpriteData* UIAtlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  // The pointer refers to the map's own entry: it stays valid as sprites are added and shows the
  // new data once that sprite is replaced.
  return it == sprites_.end() ? nullptr : &it->second;
}

bool UIAtlas::AddSprite(const std::string& name, const Image& image, int border) {
  if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4) {
    Log::Error("UIAtlas: empty image for sprite " + name);
    return false;
  }
  const int atlasW = texture_->width(), atlasH = texture_->height();
  UISpriteData data;
  auto existing = sprites_.find(name);
  // At the same size the old rectangle is reused and its coordinates stay; another size takes a
  // new place and the old one remains occupied.
  if (existing != sprites_.end() && existing->second.width == image.width && existing->second.height == image.height) {
    data = existing->second;
  } else {
    // Starts a new row when this one is full. In the default atlas the first row ends at 1000 of
    // 1024, too near the edge for another 66, so "lock" opens the second row at y 67.
    if (penX_ + image.width + kPadding > atlasW) {
      penX_ = 0;
      penY_ += rowHeight_ + kPadding;
      rowHeight_ = 0;
    }
    // A full atlas grows downwards (up to four times its width) when that makes room; sprites
    // keep their pixels, only their v coordinates change, and widgets compute those from the
    // size as they draw.
    const int need = penY_ + image.height + kPadding, limit = std::max(atlasH, atlasW * 4);
    if (image.width + kPadding <= atlasW && need > atlasH && need <= limit) {
      // Doubles until the sprite fits: 256 with a need of 300 becomes 512. The loop ends because
      // the need is within the limit.
      int height = atlasH;
      while (height < need) height = std::min(height * 2, limit);
      Image& img = texture_->EditImage();
      img.height = height;
      // Rows follow one another at an unchanged width, so new rows go at the end and old pixels
      // keep their offsets.
      img.rgba.resize(size_t(img.width) * size_t(height) * 4, 0);
    }
    if (image.width + kPadding > atlasW || penY_ + image.height + kPadding > texture_->height()) {
      Log::Error("UIAtlas: " + texture_->name() + " is full, sprite " + name + " not added");
      return false;
    }
    data.x = penX_ + 1;
    data.y = penY_ + 1;
    penX_ += image.width + kPadding;
    rowHeight_ = std::max(rowHeight_, image.height);
  }
  data.name = name;
  data.width = image.width;
  data.height = image.height;
  data.borderLeft = data.borderRight = data.borderTop = data.borderBottom = border;
  // A bordered sprite is stretched in slices, so an outline in fractions of its whole size would
  // not match the drawn shape.
  data.outline = border ? std::vector<Vector2>{} : RoundOutline(image);
  Image& dst = texture_->EditImage();
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.pixel(0, y), size_t(image.width) * 4, dst.pixel(data.x, data.y + y));
  // Stored last, so a failed call leaves the named sprites as they were.
  sprites_[name] = data;
  return true;
}

std::vector<std::string> UIAtlas::spriteNames() const {
  std::vector<std::string> names;
  for (const auto& [n, d] : sprites_) names.push_back(n);
  // An unordered map gives no dependable order, so the names are sorted to make the list
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}
