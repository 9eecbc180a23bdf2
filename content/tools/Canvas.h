#pragma once
// A float RGBA picture with anti-aliased shapes, for the content generator's art. Shapes are
// drawn by signed distance: coverage is how far a pixel centre lies inside the edge.
#include <string>
#include <utility>
#include <vector>

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba Hsv(float h, float s, float v, float a = 1.0f);  // h in turns (0..1)
Rgba Mix(const Rgba& x, const Rgba& y, float t);

using Points = std::vector<std::pair<float, float>>;

class Canvas {
 public:
  Canvas(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }

  void Clear(const Rgba& c);
  void VerticalGradient(const Rgba& top, const Rgba& bottom);
  void RadialGlow(float cx, float cy, float radius, const Rgba& c);
  void Circle(float cx, float cy, float r, const Rgba& c);
  void Ring(float cx, float cy, float r, float width, const Rgba& c);
  void RoundRect(float x0, float y0, float x1, float y1, float radius, const Rgba& c);
  // Vertical gradient inside a rounded rectangle.
  void RoundRectGradient(float x0, float y0, float x1, float y1, float radius, const Rgba& top, const Rgba& bottom);
  void Polygon(const Points& pts, const Rgba& c);
  void Stroke(const Points& pts, float width, const Rgba& c);
  void Star(float cx, float cy, float outer, float inner, int points, float rotation, const Rgba& c);

  // Writes an 8-bit RGBA PNG. False on failure.
  bool SavePng(const std::string& path) const;

 private:
  void Blend(int x, int y, const Rgba& c, float coverage);
  template <typename Dist>
  void Shape(float x0, float y0, float x1, float y1, const Rgba& c, Dist dist);
  int w_, h_;
  std::vector<float> px_;
};
