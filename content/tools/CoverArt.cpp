// Song covers. Each style has its own visual language (shapes, palette, layout) and each song
// its own composition, drawn from its seed: where the shapes sit, how many, how large, which
// colours. Shapes are large and contrasted so that a cover still reads at the song list's size.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/Song.h"
#include "content/SongCatalog.h"
#include "content/tools/ArtPainter.h"

namespace {

constexpr float kPi = 3.14159265f;

// A xorshift generator whose whole state is s_. Each draw moves the state on, so adding, removing
// or reordering a draw in a scene changes everything drawn after it, and with it the covers of
// existing songs.
class Rand {
 public:
  // Xorshift would stay at 0 for ever once its state is 0; the added 7 gives seed 0 a usable
  // start.
  explicit Rand(uint64_t s) : s_(s * 0x9E3779B97F4A7C15ull + 7) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    // Keeps 24 bits, as many as a float holds exactly, and divides by 2^24, so the result can be 0
    // but stays below 1.
    return static_cast<float>((s_ >> 11) & 0xFFFFFF) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  // Both ends are included: Int(5, 8) with a draw of 0.5 gives 5 + int(0.5 * 4) = 7. The min
  // guards the upper end should the float product round up.
  int Int(int lo, int hi) { return std::min(hi, lo + static_cast<int>(Next() * static_cast<float>(hi - lo + 1))); }

 private:
  uint64_t s_;
};

Rgba Alpha(Rgba c, float a) {
  c.a = a;
  return c;
}

// Corners lie on a circle of radius r, the first at angle rot. The first corner is not repeated at
// the end, so a caller that strokes the outline has to close it.
Points Regular(float cx, float cy, float r, int sides, float rot) {
  Points p;
  for (int i = 0; i < sides; ++i) {
    const float a = rot + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// Synthpop: flat pastel ground with bold geometric shapes, dots and a zigzag.
void Synthpop(Canvas& c, Rand& r) {
  // The other colours are offsets from this hue and can pass 1, as 0.9 + 0.6 = 1.5 does, so the
  // palette counts on Hsv accepting such hues.
  const float hue = r.Next();
  c.Clear(Hsv(hue, 0.22f, 0.96f));
  const Rgba ink = Hsv(hue + 0.6f, 0.55f, 0.25f);
  const Rgba a = Hsv(hue + 0.5f, 0.7f, 0.95f), b = Hsv(hue + 0.15f, 0.75f, 1.0f), d = Hsv(hue + 0.82f, 0.6f, 0.9f);
  // Dot field in one corner.
  const float dx = r.Next() < 0.5f ? 20 : 150, dy = r.Next() < 0.5f ? 20 : 150;
  // The field is 75 pixels wide between its outer centres, so it covers 20 to 95 or 150 to 225 on
  // each axis and stays inside the 256 pixel cover.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) c.Circle(dx + x * 15.f, dy + y * 15.f, 2.6f, Alpha(ink, 0.7f));
  // One big disc, one big triangle, a square turned.
  const float cx = r.Range(70, 186), cy = r.Range(70, 186), rad = r.Range(48, 78);
  // Drawn before the coloured disc and 6 pixels down and right, so that only a crescent of it
  // shows as a hard shadow.
  c.Circle(cx + 6, cy + 6, rad, Alpha(ink, 0.9f));
  c.Circle(cx, cy, rad, a);
  const float tx = r.Range(40, 216), ty = r.Range(40, 216), ts = r.Range(40, 64);
  Points tri = Regular(tx, ty, ts, 3, r.Range(0, 2 * kPi));
  c.Polygon(tri, b);
  c.Stroke({tri[0], tri[1], tri[2], tri[0]}, 3.f, ink);
  c.Polygon(Regular(r.Range(40, 216), r.Range(40, 216), r.Range(22, 36), 4, r.Range(0, kPi)), d);
  // Zigzag across.
  Points zig;
  const float zy = r.Range(60, 200), amp = r.Range(8, 16);
  // Eleven points 23.6 apart run from x = 10 to x = 246, with odd points above zy and even ones
  // below.
  for (int i = 0; i <= 10; ++i) zig.push_back({10.f + i * 23.6f, zy + (i % 2 ? -amp : amp)});
  c.Stroke(zig, 6.f, ink);
}

// House: a record spinning off the edge, its label, and the level meter of the mixer.
void House(Canvas& c, Rand& r) {
  // Six covers in ten or so keep a warm hue of 0 to 0.15; the rest move half way round the colour
  // wheel, to 0.5 to 0.65.
  const float hue = r.Range(0.0f, 0.15f) + (r.Next() < 0.4f ? 0.5f : 0.f);
  c.VerticalGradient(Hsv(hue, 0.6f, 0.22f), Hsv(hue + 0.05f, 0.7f, 0.1f));
  const float side = r.Next() < 0.5f ? -1.f : 1.f;
  // With side = 1 the centre lies at 158 to 198, and a radius of 95 to 120 takes the rim to
  // between 253 and 318, mostly past the right edge. Side -1 mirrors this on the left.
  const float cx = 128 + side * r.Range(30, 70), cy = r.Range(90, 140), rad = r.Range(95, 120);
  c.Circle(cx, cy, rad, {0.04f, 0.04f, 0.05f, 1});
  for (float g = 22; g < rad - 4; g += 7.f) c.Ring(cx, cy, g, 1.f, {1, 1, 1, 0.07f});
  c.Ring(cx, cy, rad * 0.72f, 6.f, Alpha(Hsv(hue + 0.5f, 0.3f, 1.f), 0.12f));
  c.Circle(cx, cy, rad * 0.3f, Hsv(hue + 0.08f, 0.8f, 0.95f));
  c.Circle(cx, cy, rad * 0.3f * 0.55f, Hsv(hue + 0.58f, 0.7f, 0.9f));
  c.Circle(cx, cy, 4, {0.05f, 0.05f, 0.05f, 1});
  // Meter bars on the other side.
  const int bars = r.Int(5, 8);
  // The meter takes the side the record leaves free. On the right its start depends on the number
  // of bars: 8 bars start at 130, and the last one ends at 238.
  const float x0 = side > 0 ? 14.f : 256.f - 14.f - bars * 14.f;
  for (int i = 0; i < bars; ++i) {
    const float h = r.Range(40, 150);
    for (float y = 240; y > 240 - h; y -= 10) {
      // t is the height as a share of the tallest possible bar, so the hue falls from 0.33, green,
      // at the foot towards 0, red, at 150 pixels. Short bars therefore never reach red.
      const float t = (240 - y) / 150.f;
      c.RoundRect(x0 + i * 14.f, y - 7, x0 + i * 14.f + 10, y, 1.5f, Hsv(0.33f - 0.33f * t, 0.85f, 1.0f));
    }
  }
}

// Breaks: a dark wall split by shards from one point of impact, with a lightning stroke.
void Breaks(Canvas& c, Rand& r) {
  const float hue = r.Next();
  c.VerticalGradient({0.12f, 0.12f, 0.14f, 1}, {0.05f, 0.05f, 0.06f, 1});
  const float ix = r.Range(60, 196), iy = r.Range(60, 196);
  const int shards = r.Int(5, 8);
  float a = r.Range(0, 2 * kPi);
  for (int i = 0; i < shards; ++i) {
    const float w = r.Range(0.25f, 0.6f), len = r.Range(140, 260);
    const Rgba col =
        i % 3 == 0 ? Hsv(hue, 0.85f, 1.0f) : (i % 3 == 1 ? Hsv(hue + 0.12f, 0.2f, 0.85f) : Hsv(hue + 0.5f, 0.7f, 0.6f));
    c.Polygon({{ix, iy},
               {ix + len * std::cos(a), iy + len * std::sin(a)},
               {ix + len * std::cos(a + w), iy + len * std::sin(a + w)}},
              Alpha(col, 0.85f));
    // The next shard starts after this one's width plus a gap, so neighbours do not touch. Eight
    // shards at the largest values need 8.8 radians, more than a full turn, so the last ones can
    // lie over the first.
    a += w + r.Range(0.15f, 0.5f);
  }
  // Covers the point where the tips of all shards meet.
  c.Circle(ix, iy, 10, {0.05f, 0.05f, 0.06f, 1});
  Points bolt;
  float x = r.Range(20, 80), y = 10;
  // Each step goes down by at least 25, which ends the loop after 10 points at the latest.
  while (y < 246) {
    bolt.push_back({x, y});
    x += r.Range(-30, 40);
    y += r.Range(25, 45);
  }
  // The same line is stroked wide and dark, then narrow and bright, which leaves a dark rim 2
  // pixels wide on each side.
  c.Stroke(bolt, 7.f, {0.05f, 0.05f, 0.06f, 1});
  c.Stroke(bolt, 3.f, Hsv(hue + 0.5f, 0.4f, 1.0f));
}

// Chip: a pixel world: blocky skyline, a pixel sun, and a creature of its own.
void Chip(Canvas& c, Rand& r) {
  const float hue = r.Range(0.55f, 0.8f);
  c.VerticalGradient(Hsv(hue, 0.7f, 0.18f), Hsv(hue - 0.05f, 0.6f, 0.45f));
  // Cells of 8 pixels make a grid of 32 by 32, the range that the cell coordinates below use. The
  // cell helper leaves one pixel free on the right and bottom, so the blocks stay apart.
  const float px = 8;
  auto cell = [&](int x, int y, const Rgba& col) {
    c.RoundRect(x * px, y * px, x * px + px - 1, y * px + px - 1, 1, col);
  };
  for (int i = 0; i < 14; ++i) cell(r.Int(0, 31), r.Int(0, 14), {1, 1, 1, 0.6f});
  // Sun.
  const int sx = r.Int(3, 26), sy = r.Int(3, 9);
  // The limit of 5 drops just the four corners of the 5 by 5 block, where x * x + y * y is 8, and
  // so rounds the sun to 21 cells.
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x)
      if (x * x + y * y <= 5) cell(sx + x, sy + y, Hsv(r.Next() < 0.5f ? 0.13f : 0.02f, 0.8f, 1.0f));
  // Skyline.
  const Rgba land = Hsv(hue + 0.35f, 0.7f, 0.55f);
  int h = r.Int(4, 9);
  for (int x = 0; x < 32; ++x) {
    // The height changes once every three columns and moves by at most 3, which gives flat blocks
    // in place of spikes; the clamp keeps the land between 3 and 12 cells high.
    if (x % 3 == 0) h = std::clamp(h + r.Int(-3, 3), 3, 12);
    for (int y = 32 - h; y < 32; ++y) cell(x, y, y == 32 - h ? Hsv(hue + 0.35f, 0.6f, 0.8f) : land);
  }
  // Creature, mirrored, standing on the land.
  const int cells = r.Int(5, 7), size = r.Int(2, 3);
  const int ox = r.Int(2, 30 - cells * size), oy = 32 - h - cells * size - 1;
  const Rgba body = Hsv(hue + 0.5f + r.Range(-0.1f, 0.1f), 0.8f, 1.0f);
  // Random cells are chosen for the left half alone and each is copied to column cells - 1 - x.
  // With 7 columns, x = 3 maps to itself, so the middle column is painted twice in the same place.
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < (cells + 1) / 2; ++x)
      if (r.Next() < 0.6f)
        for (int m : {x, cells - 1 - x})
          for (int yy = 0; yy < size; ++yy)
            for (int xx = 0; xx < size; ++xx) cell(ox + m * size + xx, oy + y * size + yy, body);
}

// Lofi, second scene: a worn tape on a soft ground, its reels and label.
void Tape(Canvas& c, Rand& r) {
  const float hue = r.Next();
  c.VerticalGradient(Hsv(hue, 0.25f, 0.75f), Hsv(hue + 0.08f, 0.3f, 0.55f));
  for (int i = 0; i < 40; ++i) c.Circle(r.Range(0, 256), r.Range(0, 256), r.Range(1, 3), {1, 1, 1, 0.12f});
  // tilt is added equally to top and bottom, at most 4.2 pixels, so it shifts the tape up or down
  // and leaves it level.
  const float tilt = r.Range(-14, 14), cy = r.Range(110, 146);
  const float x0 = 30, x1 = 226, y0 = cy - 62 + tilt * 0.3f, y1 = cy + 62 + tilt * 0.3f;
  c.RoundRect(x0 + 5, y0 + 6, x1 + 5, y1 + 6, 12, {0, 0, 0, 0.25f});
  c.RoundRect(x0, y0, x1, y1, 12, Hsv(hue + 0.5f, 0.35f, 0.3f));
  c.RoundRect(x0 + 14, y0 + 12, x1 - 14, y0 + 58, 6, Hsv(hue + 0.1f, 0.2f, 0.95f));
  c.RoundRect(x0 + 14, y0 + 30, x1 - 14, y0 + 36, 2, Hsv(hue + 0.55f, 0.6f, 0.7f));
  c.RoundRect(x0 + 50, y0 + 66, x1 - 50, y1 - 16, 10, {0.1f, 0.08f, 0.08f, 1});
  for (float rx : {x0 + 74, x1 - 74}) {
    // Each reel gets its own amount of wound tape, so the two usually differ in size.
    const float wound = r.Range(8, 20);
    c.Circle(rx, y0 + 88, wound + 6, {0.25f, 0.18f, 0.14f, 1});
    c.Circle(rx, y0 + 88, 8, {0.92f, 0.92f, 0.9f, 1});
    for (int k = 0; k < 6; ++k) {
      // Six teeth, 60 degrees apart at radius 5, sit inside the hub of radius 8.
      const float a = k * kPi / 3;
      c.Circle(rx + 5 * std::cos(a), y0 + 88 + 5 * std::sin(a), 1.2f, {0.1f, 0.08f, 0.08f, 1});
    }
  }
}

// Lofi: a window at night: the moon in some phase, soft hills, a plant on the sill.
void Lofi(Canvas& c, Rand& r) {
  // This draw is spent before Tape runs, and Tape goes on with the same generator. It paints the
  // whole ground itself, so nothing of the window scene is needed first.
  if (r.Next() < 0.4f) {
    Tape(c, r);
    return;
  }
  const float hue = r.Range(0.02f, 0.12f);
  const Rgba wall = Hsv(hue, 0.35f, 0.55f), sky0 = Hsv(0.62f + r.Range(-0.05f, 0.05f), 0.5f, 0.2f),
             sky1 = Hsv(0.9f + r.Range(-0.05f, 0.05f), 0.35f, 0.45f);
  c.Clear(wall);
  const float x0 = r.Range(24, 48), x1 = 256 - r.Range(24, 48), y0 = r.Range(18, 34), y1 = r.Range(170, 196);
  c.RoundRectGradient(x0, y0, x1, y1, 10, sky0, sky1);
  const float mx = r.Range(x0 + 40, x1 - 40), my = r.Range(y0 + 35, y0 + 70), mr = r.Range(18, 28);
  c.RadialGlow(mx, my, mr * 3, {1, 0.95f, 0.8f, 0.25f});
  c.Circle(mx, my, mr, {1.0f, 0.95f, 0.82f, 1});
  // A second disc in the colour of the sky hides part of the moon; a small offset leaves a thin
  // crescent, a large one a fuller moon. Its colour is mixed for the moon's height, so with y0 =
  // 20, y1 = 180 and my = 60 it lies a quarter of the way from sky0 to sky1.
  c.Circle(mx + mr * r.Range(0.3f, 0.9f), my - mr * 0.2f, mr * 0.95f, Mix(sky0, sky1, (my - y0) / (y1 - y0)));
  for (int i = 0; i < 3; ++i) {
    Points hill = {{x0, y1}};
    // Each hill starts 14 pixels lower than the one before and is brighter, so it is painted over
    // it as the nearer one. The front hill can dip 2 pixels under y1, which the frame and sill
    // cover afterwards.
    const float base = y1 - 40 + i * 14, ph = r.Range(0, 6);
    for (float x = x0; x <= x1; x += 8) hill.push_back({x, base - 14 * std::sin(x * 0.03f + ph)});
    hill.push_back({x1, y1});
    c.Polygon(hill, Hsv(0.7f - i * 0.06f, 0.35f, 0.18f + i * 0.07f));
  }
  // Frame, sill and a plant.
  c.Stroke({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, 7, Hsv(hue, 0.4f, 0.3f));
  c.Stroke({{(x0 + x1) / 2, y0}, {(x0 + x1) / 2, y1}}, 5, Hsv(hue, 0.4f, 0.3f));
  c.RoundRect(x0 - 14, y1, x1 + 14, y1 + 12, 3, Hsv(hue, 0.45f, 0.35f));
  const float pot = r.Next() < 0.5f ? x0 + 30 : x1 - 30;
  for (int i = 0; i < 5; ++i) {
    // Angles run from 0.9 radians left of straight up to 0.9 right of it; up is negative because y
    // grows downwards. The pot is painted after the leaves and hides where they start.
    const float ang = -kPi / 2 + (i - 2) * 0.45f, len = r.Range(26, 44);
    c.Stroke({{pot, y1 - 14}, {pot + len * std::cos(ang), y1 - 14 + len * std::sin(ang)}}, 7, Hsv(0.3f, 0.5f, 0.45f));
  }
  c.RoundRect(pot - 14, y1 - 18, pot + 14, y1, 4, Hsv(0.05f, 0.6f, 0.6f));
}

// Trance: light and distance, in one of three scenes: the track running into a glowing horizon,
// a tunnel of light, or an aurora over peaks.
void Trance(Canvas& c, Rand& r) {
  const float hue = r.Range(0.5f, 0.85f);
  c.VerticalGradient(Hsv(hue, 0.8f, 0.12f), Hsv(hue + 0.1f, 0.7f, 0.4f));
  const float vx = r.Range(70, 186), vy = r.Range(70, 130);
  // hue, vx and vy are drawn before the scene is chosen and mean the same in all three.
  const int scene = r.Int(0, 2);
  if (scene == 0) {
    const int beams = r.Int(5, 11);
    for (int i = 0; i < beams; ++i) {
      // The beams share out the upper half circle from 0.1 to 0.9 pi: with 5 of them the first
      // points at -0.18 pi and the last at -0.82 pi. A length of 400 exceeds the cover's diagonal
      // of about 362, so no beam ends in view.
      const float a = -kPi * (0.1f + 0.8f * (i + 0.5f) / beams), w = 0.05f;
      c.Polygon({{vx, vy},
                 {vx + 400 * std::cos(a - w), vy + 400 * std::sin(a - w)},
                 {vx + 400 * std::cos(a + w), vy + 400 * std::sin(a + w)}},
                Alpha(Hsv(hue + 0.1f * (i % 3), 0.4f, 1.0f), 0.22f));
    }
    c.RadialGlow(vx, vy, 90, Alpha(Hsv(hue + 0.15f, 0.3f, 1.0f), 0.8f));
    const Rgba edge = Hsv(hue + 0.5f, 0.7f, 1.0f);
    const float l = r.Range(0, 40), rr = 256 - r.Range(0, 40);
    c.Polygon({{vx - 4, vy}, {vx + 4, vy}, {rr, 256}, {l, 256}}, {0.02f, 0.02f, 0.06f, 0.85f});
    c.Stroke({{vx - 4, vy}, {l, 256}}, 3, edge);
    c.Stroke({{vx + 4, vy}, {rr, 256}}, 3, edge);
    c.Star(vx, vy, 16, 5, 4, 0, {1, 1, 1, 0.95f});
  } else if (scene == 1) {
    // Frames of a tunnel, each a little turned, shrinking into the distance.
    const int frames = r.Int(7, 11);
    const float turn = r.Range(-0.12f, 0.12f);
    // Runs from the nearest frame to the farthest. At k = 1 the frame is centred on the cover with
    // radius 220; at k = 0.5 it is half way to the vanishing point with radius 70.
    for (int i = frames; i >= 1; --i) {
      const float k = static_cast<float>(i) / frames, size = 20 + 200 * k * k;
      const float fx = vx + (128 - vx) * k, fy = vy + (128 - vy) * k;
      Points q = Regular(fx, fy, size, r.Next() < 0.3f ? 6 : 4, kPi / 4 + turn * i);
      // Repeats the first corner so that the stroke closes.
      q.push_back(q.front());
      c.Stroke(q, 2.f + 5.f * k, Alpha(Hsv(hue + 0.06f * i, 0.6f, 1.0f), 0.25f + 0.6f * k));
    }
    c.RadialGlow(vx, vy, 60, Alpha(Hsv(hue + 0.2f, 0.2f, 1.0f), 0.9f));
  } else {
    // Aurora ribbons over a ridge of peaks.
    for (int band = 0; band < 3; ++band) {
      const float y0 = r.Range(50, 120), amp = r.Range(12, 28), ph = r.Range(0, 6);
      // Upright strokes 3 apart and 3.5 wide overlap into one curtain, while their random lengths
      // fray its lower edge.
      for (float x = 0; x < 256; x += 3) {
        const float y = y0 + amp * std::sin(x * 0.025f + ph);
        c.Stroke({{x, y}, {x, y + r.Range(30, 60)}}, 3.5f, Alpha(Hsv(0.35f + 0.12f * band, 0.6f, 1.0f), 0.18f));
      }
    }
    Points ridge = {{0, 256}};
    float y = r.Range(170, 200);
    // The random step seldom lands on 256, so the ridge gets a last point at the right edge after
    // the loop, then the bottom corner to close the polygon.
    for (float x = 0; x <= 256; x += r.Range(18, 40)) {
      ridge.push_back({x, y});
      y = std::clamp(y + r.Range(-45, 45), 140.f, 225.f);
    }
    ridge.push_back({256, y});
    ridge.push_back({256, 256});
    c.Polygon(ridge, Hsv(hue, 0.6f, 0.08f));
    c.Star(vx, r.Range(25, 60), 12, 3, 4, 0, {1, 1, 1, 0.95f});
  }
}

// Disco: a mirror ball throwing beams over a lit dance floor.
void Disco(Canvas& c, Rand& r) {
  const float hue = r.Range(0.75f, 1.0f);
  c.VerticalGradient(Hsv(hue, 0.7f, 0.12f), Hsv(hue - 0.1f, 0.6f, 0.25f));
  const float cx = r.Range(70, 186), cy = r.Range(50, 90), rad = r.Range(30, 46);
  for (int i = 0; i < 7; ++i) {
    // Positive angles point down here, so the beams fall towards the floor, between 0.15 and 0.85
    // pi.
    const float a = kPi * (0.15f + 0.7f * r.Next()), w = 0.04f;
    c.Polygon({{cx, cy},
               {cx + 360 * std::cos(a - w), cy + 360 * std::sin(a - w)},
               {cx + 360 * std::cos(a + w), cy + 360 * std::sin(a + w)}},
              Alpha(Hsv(r.Next(), 0.6f, 1.0f), 0.3f));
  }
  // Floor: a perspective grid of lit tiles.
  const float top = r.Range(165, 190);
  for (int row = 0; row < 4; ++row) {
    // Squaring the row fraction makes tiles deeper towards the viewer: with top = 176 the row
    // borders are 176, 181, 196, 221 and 256.
    const float y0 = top + (256 - top) * (row / 4.f) * (row / 4.f),
                y1 = top + (256 - top) * ((row + 1) / 4.f) * ((row + 1) / 4.f);
    const int cols = 6;
    for (int col = 0; col < cols; ++col) {
      auto xAt = [&](float y, int k) {
        // Columns are 0.4 of full width at the top of the floor and full width at the bottom,
        // where the outer borders at -28 and 284 lie beyond the cover.
        const float s = 0.4f + 0.6f * (y - top) / (256 - top);
        return 128 + (k - cols / 2.f) * 52 * s;
      };
      const bool lit = r.Next() < 0.45f;
      c.Polygon({{xAt(y0, col), y0}, {xAt(y0, col + 1), y0}, {xAt(y1, col + 1), y1}, {xAt(y1, col), y1}},
                lit ? Hsv(r.Next(), 0.7f, 1.0f, 0.9f) : Hsv(hue, 0.5f, 0.2f, 0.9f));
    }
  }
  c.Stroke({{cx, 0}, {cx, cy - rad}}, 2, {0.8f, 0.8f, 0.8f, 1});
  c.RadialGlow(cx, cy, rad * 2.2f, Hsv(hue, 0.3f, 1.0f, 0.4f));
  const float tile = std::max(6.f, rad / 5.f);
  for (float y = -rad; y <= rad; y += tile)
    for (float x = -rad; x <= rad; x += tile) {
      // Leaves out tiles whose centre is too near the rim, which turns the square grid into a
      // round ball.
      if (std::hypot(x, y) > rad - tile * 0.3f) continue;
      c.RoundRect(cx + x - tile * 0.45f, cy + y - tile * 0.45f, cx + x + tile * 0.45f, cy + y + tile * 0.45f, 1.f,
                  Hsv(hue + 0.5f * r.Next(), 0.25f, 0.55f + 0.45f * r.Next()));
    }
}

}  // namespace

// The seed fixes the composition and the song's style picks the scene; nothing else of the song is
// used. A style outside 0 to 5 is painted as Disco.
Canvas ArtPainter::Cover(const SongInfo& info, const Song& song) {
  Canvas c(256, 256);
  Rand r(info.seed ^ 0xC0FEull);
  switch (song.style) {
    case 0:
      Synthpop(c, r);
      break;
    case 1:
      House(c, r);
      break;
    case 2:
      Breaks(c, r);
      break;
    case 3:
      Chip(c, r);
      break;
    case 4:
      Lofi(c, r);
      break;
    case 5:
      Trance(c, r);
      break;
    default:
      Disco(c, r);
      break;
  }
  // Painted last so that no scene covers it. Its centre line is 1.5 pixels inside the edge, which
  // keeps the full width of 3 on the canvas.
  c.Stroke({{1.5f, 1.5f}, {254.5f, 1.5f}, {254.5f, 254.5f}, {1.5f, 254.5f}, {1.5f, 1.5f}}, 3.0f, {1, 1, 1, 0.22f});
  return c;
}
