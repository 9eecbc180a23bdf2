/*
 * Paints the puzzle pictures: five fixed scenes, one of which is chosen by number, sized from the
 * puzzle's width and height and finished with a light frame. Each scene makes its own canvas and
 * its own generator with a constant seed, so scenes share no state and one can change without
 * touching the others. Inside a scene, order matters twice: later shapes cover earlier ones, so
 * painting goes from sky to foreground, and an added random draw shifts the values of the draws
 * after it. Large shapes scale with the picture, while many small details have fixed pixel sizes.
 */
#include "content/tools/PuzzleArt.h"

#include <cmath>
#include <cstdint>

#include "content/PuzzleContent.h"

namespace {

constexpr float kPi = 3.14159265f;

// The generator's own repeatable random numbers.
struct Rng {
  uint32_t s;
  float Next() {
    // A linear congruential step; the unsigned product wraps modulo 2^32, which is well defined
    // and part of the method.
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat soonest in such a generator. The 24 left fit a float
    // exactly, so the result lies from 0 up to, but not including, 1.
    return float(s >> 8) / float(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A band of hills: a polygon under y = base + sum of waves, down to the bottom.
void Hills(Canvas& c, float base, float amp, float freq, float phase, const Rgba& col) {
  Points pts;
  const float w = float(c.Width()), h = float(c.Height());
  pts.push_back({0, h});
  // 65 points span the full width whatever the picture's size. freq is the number of long waves
  // across it; the second wave is 2.15 times as fast, which keeps the hills from looking regular.
  for (int i = 0; i <= 64; ++i) {
    const float x = w * float(i) / 64.0f;
    const float u = x / w;
    pts.push_back({x, base + amp * (std::sin(u * freq * 2 * kPi + phase) * 0.6f +
                                    std::sin(u * freq * 4.3f * kPi + phase * 1.7f) * 0.4f)});
  }
  pts.push_back({w, h});
  c.Polygon(pts, col);
}

// Takes four numbers from r for each star, so a different n also changes whatever the scene draws
// from r afterwards.
void Stars(Canvas& c, Rng& r, int n, float maxY) {
  for (int i = 0; i < n; ++i)
    c.Circle(r.Range(0, float(c.Width())), r.Range(0, maxY), r.Range(0.8f, 2.2f), {1, 1, 0.95f, r.Range(0.4f, 1)});
}

Canvas Harbour(int w, int h) {
  Canvas c(w, h);
  Rng r{11};
  c.VerticalGradient({0.05f, 0.03f, 0.16f, 1}, {0.35f, 0.1f, 0.45f, 1});
  Stars(c, r, 90, h * 0.45f);
  c.RadialGlow(w * 0.78f, h * 0.18f, w * 0.2f, {1, 0.85f, 0.6f, 0.35f});
  c.Circle(w * 0.78f, h * 0.18f, w * 0.07f, {1, 0.93f, 0.75f, 1});
  // Skyline with lit windows.
  const float water = h * 0.6f;
  for (int i = 0; i < 14; ++i) {
    // Each house fills 70 to 100 percent of its slot, a fourteenth of the width, which leaves
    // uneven gaps.
    const float x0 = w * (i / 14.0f), bw = w / 14.0f * r.Range(0.7f, 1.0f);
    const float top = water - h * r.Range(0.08f, 0.3f);
    c.RoundRect(x0, top, x0 + bw, water, 3, Hsv(0.7f + 0.05f * r.Next(), 0.6f, 0.18f + 0.1f * r.Next()));
    // The loop limits keep each 5 by 7 window inside its house. Spacing is in pixels, so a larger
    // picture gets more windows, not larger ones.
    for (float y = top + 8; y < water - 8; y += 14)
      for (float x = x0 + 5; x < x0 + bw - 6; x += 11)
        if (r.Next() < 0.45f) c.RoundRect(x, y, x + 5, y + 7, 1, Hsv(0.1f + 0.5f * r.Next(), 0.7f, 1, 0.9f));
  }
  // Water with the neon reflections.
  c.RoundRect(0, water, float(w), float(h), 0, {0.06f, 0.05f, 0.22f, 1});
  for (int i = 0; i < 40; ++i) {
    const float y = water + r.Range(4, h - water - 4), x = r.Range(0, float(w));
    c.RoundRect(x, y, x + r.Range(20, 70), y + 3, 1.5f, Hsv(0.55f + 0.4f * r.Next(), 0.8f, 1, 0.45f));
  }
  // The moon's path on the water.
  for (int i = 0; i < 12; ++i) {
    // The strips widen towards the viewer, from 0.02 to 0.086 of the width on each side, while
    // their opacity falls from 0.55 to 0.22. They share the moon's centre at 0.78 of the width.
    const float y = water + 8 + i * (h - water) / 12.0f, half = w * (0.02f + 0.006f * i);
    c.RoundRect(w * 0.78f - half, y, w * 0.78f + half, y + 4, 2, {1, 0.9f, 0.6f, 0.55f - 0.03f * i});
  }
  // Two boats and a lighthouse.
  for (int b = 0; b < 2; ++b) {
    // The second boat sits further right and lower and is smaller: 0.11 of the width against 0.14.
    // Hull, mast and sail are all measured from s, so they scale together.
    const float bx = w * (0.15f + 0.42f * b), by = water + h * (0.12f + 0.12f * b), s = w * (0.14f - 0.03f * b);
    c.Polygon({{bx - s, by}, {bx + s, by}, {bx + s * 0.7f, by + s * 0.3f}, {bx - s * 0.7f, by + s * 0.3f}},
              b ? Rgba{0.95f, 0.3f, 0.45f, 1} : Rgba{0.2f, 0.85f, 0.9f, 1});
    c.Stroke({{bx, by}, {bx, by - s * 1.2f}}, 4, {0.9f, 0.9f, 0.95f, 1});
    c.Polygon({{bx + 3, by - s * 1.15f}, {bx + s * 0.8f, by - s * 0.2f}, {bx + 3, by - s * 0.2f}},
              {1, 0.95f, 0.8f, 0.95f});
  }
  c.RoundRect(w * 0.9f, water - h * 0.32f, w * 0.95f, water, 4, {0.92f, 0.92f, 0.95f, 1});
  c.RoundRect(w * 0.9f, water - h * 0.25f, w * 0.95f, water - h * 0.21f, 0, {0.9f, 0.2f, 0.3f, 1});
  // Centred on the tower, between 0.9 and 0.95 of the width, and slightly above its top.
  c.RadialGlow(w * 0.925f, water - h * 0.34f, w * 0.12f, {1, 1, 0.6f, 0.7f});
  return c;
}

Canvas Dunes(int w, int h) {
  Canvas c(w, h);
  Rng r{23};
  c.VerticalGradient({0.98f, 0.55f, 0.3f, 1}, {0.55f, 0.15f, 0.4f, 1});
  c.RadialGlow(w * 0.3f, h * 0.42f, w * 0.35f, {1, 0.85f, 0.4f, 0.5f});
  c.Circle(w * 0.3f, h * 0.42f, h * 0.14f, {1, 0.9f, 0.55f, 1});
  // Six bars from 0.38 to 0.53 of the height cross the sun, which spans 0.28 to 0.56. They reach
  // 0.2 h to each side against its radius of 0.14 h, so they stick out as haze.
  for (int i = 0; i < 6; ++i)
    c.RoundRect(w * 0.3f - h * 0.2f, h * (0.38f + 0.03f * i), w * 0.3f + h * 0.2f, h * (0.385f + 0.03f * i) + 3, 1,
                {0.95f, 0.45f, 0.35f, 0.6f});
  // Birds.
  for (int i = 0; i < 7; ++i) {
    const float x = w * r.Range(0.5f, 0.95f), y = h * r.Range(0.08f, 0.35f), s = r.Range(6, 14);
    c.Stroke({{x - s, y - s * 0.4f}, {x, y}, {x + s, y - s * 0.4f}}, 2.5f, {0.3f, 0.08f, 0.25f, 0.9f});
  }
  // Painted from far to near: each band fills down to the bottom edge and is covered by the next,
  // lower and darker one. In another order the far bands would hide the near ones.
  Hills(c, h * 0.55f, h * 0.05f, 1.3f, 0.5f, {0.85f, 0.42f, 0.3f, 1});
  Hills(c, h * 0.66f, h * 0.06f, 0.9f, 2.1f, {0.72f, 0.3f, 0.28f, 1});
  Hills(c, h * 0.78f, h * 0.05f, 1.6f, 4.0f, {0.55f, 0.2f, 0.27f, 1});
  Hills(c, h * 0.9f, h * 0.04f, 2.2f, 1.0f, {0.38f, 0.12f, 0.24f, 1});
  // A caravan of camels along the middle ridge, and cacti.
  for (int i = 0; i < 4; ++i) {
    // The camels stand at a set height near the second ridge, whose base is 0.66 h. They do not
    // follow its curve, so moving that ridge means moving them too.
    const float x = w * (0.55f + 0.08f * i), y = h * 0.64f;
    c.RoundRect(x - 16, y - 18, x + 14, y - 6, 6, {0.25f, 0.07f, 0.18f, 1});
    c.Circle(x - 4, y - 22, 7, {0.25f, 0.07f, 0.18f, 1});
    c.Stroke({{x + 12, y - 12}, {x + 20, y - 26}}, 4, {0.25f, 0.07f, 0.18f, 1});
    for (float lx : {-12.0f, -4.0f, 6.0f, 12.0f})
      c.Stroke({{x + lx, y - 8}, {x + lx, y + 6}}, 2.5f, {0.25f, 0.07f, 0.18f, 1});
  }
  for (int i = 0; i < 3; ++i) {
    // Cacti further right stand higher and are smaller, s being 26, 21 and 16, so they seem
    // further away.
    const float x = w * (0.08f + 0.12f * i), y = h * (0.95f - 0.05f * i), s = 26 - 5 * i;
    c.RoundRect(x - 5, y - s * 2.5f, x + 5, y, 5, {0.2f, 0.45f, 0.3f, 1});
    // The arm's upright part; the next piece joins its foot to the trunk.
    c.RoundRect(x - s * 0.8f, y - s * 1.8f, x - s * 0.5f, y - s * 0.8f, 4, {0.2f, 0.45f, 0.3f, 1});
    c.RoundRect(x - s * 0.8f, y - s * 1.0f, x, y - s * 0.7f, 3, {0.2f, 0.45f, 0.3f, 1});
  }
  return c;
}

Canvas Forest(int w, int h) {
  Canvas c(w, h);
  Rng r{37};
  c.VerticalGradient({0.02f, 0.08f, 0.2f, 1}, {0.05f, 0.35f, 0.4f, 1});
  Stars(c, r, 120, h * 0.5f);
  // Aurora ribbons.
  for (int k = 0; k < 3; ++k) {
    Points band;
    for (int i = 0; i <= 40; ++i) {
      const float x = w * i / 40.0f;
      // The phase term k * 1.9 shifts each ribbon so that they do not run parallel.
      band.push_back({x, h * (0.16f + 0.08f * k) + h * 0.06f * std::sin(i * 0.3f + k * 1.9f)});
    }
    c.Stroke(band, h * 0.05f, Hsv(0.35f + 0.12f * k, 0.7f, 1, 0.3f));
  }
  c.Circle(w * 0.12f, h * 0.14f, h * 0.06f, {0.85f, 0.95f, 1, 1});
  // Rows of crystal trees, darker towards the back.
  for (int row = 0; row < 3; ++row) {
    // Nearer rows stand lower and hold fewer, larger and brighter trees: 9, 7 and 5 of them, with
    // bases at 0.62, 0.79 and 0.96 of the height.
    const float base = h * (0.62f + 0.17f * row), size = h * (0.14f + 0.06f * row);
    const int n = 9 - 2 * row;
    for (int i = 0; i < n; ++i) {
      // A tree moves at most a quarter of its slot from the middle, so the trees keep their order
      // and do not bunch up.
      const float x = w * (i + 0.5f + r.Range(-0.25f, 0.25f)) / n;
      const Rgba col = Hsv(0.45f + 0.3f * r.Next(), 0.55f, 0.35f + 0.25f * row);
      c.Polygon({{x, base - size * 1.6f}, {x + size * 0.45f, base}, {x - size * 0.45f, base}}, col);
      // Repaints the right half in a lighter tone, which makes the flat triangle look like a facet
      // catching light.
      c.Polygon({{x, base - size * 1.6f}, {x + size * 0.45f, base}, {x, base}}, Mix(col, {1, 1, 1, 1}, 0.3f));
      c.RadialGlow(x, base - size * 1.6f, size * 0.3f, Hsv(0.5f + 0.3f * r.Next(), 0.5f, 1, 0.6f));
    }
    // The ground comes after its own trees and before the next row, whose tips rise in front of
    // it.
    c.RoundRect(0, base - 2, float(w), float(h), 0, Hsv(0.5f, 0.5f, 0.12f + 0.08f * row, 1));
  }
  // Fireflies.
  for (int i = 0; i < 40; ++i) c.RadialGlow(r.Range(0, float(w)), r.Range(h * 0.5f, float(h)), 6, {1, 1, 0.5f, 0.9f});
  return c;
}

Canvas Lanterns(int w, int h) {
  Canvas c(w, h);
  Rng r{53};
  c.VerticalGradient({0.08f, 0.02f, 0.2f, 1}, {0.6f, 0.2f, 0.35f, 1});
  Stars(c, r, 70, h * 0.4f);
  Hills(c, h * 0.7f, h * 0.12f, 1.1f, 0.3f, {0.22f, 0.08f, 0.25f, 1});
  Hills(c, h * 0.82f, h * 0.07f, 1.8f, 2.3f, {0.14f, 0.05f, 0.18f, 1});
  // A pagoda on the near hill.
  const float px = w * 0.2f, py = h * 0.84f;
  for (int f = 0; f < 4; ++f) {
    // Each storey is 0.055 h above the last and narrower, from 0.07 of the width down to 0.034.
    // The roof is drawn wider than the walls so that its eaves overhang.
    const float y = py - f * h * 0.055f, s = w * (0.07f - 0.012f * f);
    c.Polygon({{px - s * 1.3f, y - h * 0.03f},
               {px + s * 1.3f, y - h * 0.03f},
               {px + s, y - h * 0.05f},
               {px - s, y - h * 0.05f}},
              {0.5f, 0.12f, 0.15f, 1});
    c.RoundRect(px - s * 0.8f, y - h * 0.03f, px + s * 0.8f, y, 0, {0.25f, 0.07f, 0.12f, 1});
    c.RoundRect(px - 4, y - h * 0.025f, px + 4, y - 3, 1, {1, 0.8f, 0.4f, 1});
  }
  // Lanterns rising, larger nearer.
  for (int i = 0; i < 36; ++i) {
    // Size grows with y: the factor is 0.45 at the highest position and 1.25 at the lowest, so low
    // lanterns look near. y has to be declared before s for this.
    const float x = r.Range(0, float(w)), y = r.Range(h * 0.05f, h * 0.85f), s = r.Range(6, 20) * (0.4f + y / h);
    const Rgba glow = Hsv(0.05f + 0.07f * r.Next(), 0.8f, 1, 0.5f);
    c.RadialGlow(x, y, s * 2.5f, glow);
    c.RoundRect(x - s * 0.6f, y - s, x + s * 0.6f, y + s, s * 0.4f, Hsv(0.06f + 0.05f * r.Next(), 0.75f, 1));
    c.RoundRect(x - s * 0.5f, y + s * 0.7f, x + s * 0.5f, y + s, 2, {0.5f, 0.15f, 0.1f, 1});
  }
  // A lake with the lanterns' glow.
  c.RoundRect(w * 0.45f, h * 0.9f, float(w), float(h), 0, {0.2f, 0.08f, 0.3f, 1});
  for (int i = 0; i < 20; ++i) {
    const float x = r.Range(w * 0.45f, float(w)), y = r.Range(h * 0.91f, h * 0.99f);
    c.RoundRect(x, y, x + r.Range(10, 40), y + 2, 1, {1, 0.6f, 0.3f, 0.5f});
  }
  return c;
}

Canvas Reef(int w, int h) {
  Canvas c(w, h);
  Rng r{71};
  c.VerticalGradient({0.1f, 0.6f, 0.75f, 1}, {0.02f, 0.12f, 0.3f, 1});
  for (int i = 0; i < 6; ++i) {
    const float x = w * (0.1f + 0.17f * i);
    // Each shaft of light leans right and widens from 0.06 to 0.07 of the width on its way down;
    // the last one runs past the right edge.
    c.Polygon({{x, 0}, {x + w * 0.06f, 0}, {x + w * 0.15f, h * 0.7f}, {x + w * 0.08f, h * 0.7f}}, {1, 1, 1, 0.07f});
  }
  // Sand and corals.
  Hills(c, h * 0.85f, h * 0.04f, 1.5f, 1.2f, {0.85f, 0.7f, 0.45f, 1});
  for (int i = 0; i < 12; ++i) {
    // Corals are painted after the sand, with feet at 0.88 h, near its surface.
    const float x = w * (i + 0.5f) / 12.0f, base = h * 0.88f, s = h * r.Range(0.1f, 0.22f);
    const Rgba col = Hsv(r.Range(0.85f, 1.1f), 0.7f, 0.95f);
    // The three shapes take turns, four of each: a fan of branches, a ball with a lighter core,
    // and a leaning stack of discs.
    if (i % 3 == 0) {
      for (int b = -2; b <= 2; ++b)
        c.Stroke({{x, base}, {x + b * s * 0.25f, base - s * (0.7f + 0.1f * std::abs(b))}}, 7, col);
    } else if (i % 3 == 1) {
      c.Circle(x, base - s * 0.3f, s * 0.35f, col);
      c.Circle(x, base - s * 0.3f, s * 0.2f, Mix(col, {1, 1, 1, 1}, 0.35f));
    } else {
      for (int b = 0; b < 5; ++b) c.Circle(x + (b - 2) * 9, base - b * s * 0.18f, 8, Hsv(0.15f + 0.05f * b, 0.8f, 1));
    }
  }
  // Fish in schools, each school its own colour, swimming across.
  for (int sIdx = 0; sIdx < 5; ++sIdx) {
    const float cx = w * r.Range(0.1f, 0.9f), cy = h * r.Range(0.12f, 0.7f);
    const Rgba col = Hsv(0.08f + 0.2f * sIdx, 0.85f, 1);
    // Even schools swim left, odd ones right. The tail is placed against dir and the eye along it:
    // with dir = 1 and s = 10 the tail spans x - 8 to x - 18 and the eye sits at x + 4.5.
    const float dir = sIdx % 2 ? 1.0f : -1.0f;
    for (int f = 0; f < 5; ++f) {
      const float x = cx + r.Range(-60, 60), y = cy + r.Range(-30, 30), s = r.Range(9, 16);
      c.Circle(x, y, s, col);
      c.Polygon({{x - dir * s * 0.8f, y}, {x - dir * s * 1.8f, y - s * 0.7f}, {x - dir * s * 1.8f, y + s * 0.7f}}, col);
      c.Circle(x + dir * s * 0.45f, y - s * 0.2f, 2.5f, {0.05f, 0.05f, 0.1f, 1});
    }
  }
  // A turtle and bubbles.
  c.Circle(w * 0.72f, h * 0.3f, h * 0.07f, {0.3f, 0.6f, 0.35f, 1});
  c.Ring(w * 0.72f, h * 0.3f, h * 0.05f, 3, {0.2f, 0.4f, 0.25f, 1});
  // The head pokes out on the right, its centre 0.085 h from that of the shell, whose radius is
  // 0.07 h.
  c.Circle(w * 0.72f + h * 0.085f, h * 0.29f, h * 0.025f, {0.55f, 0.75f, 0.5f, 1});
  for (int i = 0; i < 30; ++i) c.Ring(r.Range(0, float(w)), r.Range(0, h * 0.8f), r.Range(2, 7), 1.5f, {1, 1, 1, 0.6f});
  return c;
}

// A thin light frame, so that the edge pieces read as edges.
void Frame(Canvas& c) {
  const float w = float(c.Width()), h = float(c.Height());
  // A width of 4 centred 2 pixels inside the edge stays wholly within the picture.
  c.Stroke({{2, 2}, {w - 2, 2}, {w - 2, h - 2}, {2, h - 2}, {2, 2}}, 4, {1, 1, 1, 0.35f});
}

}  // namespace

// Only the chosen scene is painted. Any number other than 1 to 4 gives the reef, so a new puzzle
// needs its own branch here. The frame goes on last, over the finished scene.
Canvas PuzzleArt::Picture(int puzzle) {
  const int w = PuzzleContent::PictureWidth(puzzle), h = PuzzleContent::PictureHeight(puzzle);
  Canvas c = puzzle == 1   ? Harbour(w, h)
             : puzzle == 2 ? Dunes(w, h)
             : puzzle == 3 ? Forest(w, h)
             : puzzle == 4 ? Lanterns(w, h)
                           : Reef(w, h);
  Frame(c);
  return c;
}
