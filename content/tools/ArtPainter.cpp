/*
 * Draws icons, grade letters, medals and interface pieces as layered shapes on a Canvas that each
 * painter method creates, fills and returns. A shape drawn later covers what lies under it, so the
 * order of calls within a method is its layering. Medal and Ui choose a picture by name, and
 * MedalSprites and UiSprites list the names to ask them for. Glyph, Arc and Smooth produce point
 * lists in drawing order, which DrawText and the painters pass to Stroke. Coordinates are pixels
 * with y growing downwards, and the calls share no state.
 */
#include "content/tools/ArtPainter.h"

#include <cmath>
#include <cstdint>

#include "content/Song.h"
#include "content/SongCatalog.h"

namespace {

constexpr float kPi = 3.14159265f;

class Rand {
 public:
  explicit Rand(uint64_t s) : s_(s * 0x9E3779B97F4A7C15ull + 1) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return static_cast<float>((s_ >> 11) & 0xFFFFFF) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint64_t s_;
};

// Runs a Catmull-Rom curve through the points of p, with steps samples per segment, so the result
// passes through each given point. For example, 11 points with 6 steps give 10 * 6 + 1 = 61
// points. The list p must not be empty, because its last point is read at the end.
Points Smooth(const Points& p, int steps) {
  Points out;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    // The first and last segments lack an outer neighbour, so their own end point is used twice.
    auto p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
    for (int s = 0; s < steps; ++s) {
      float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
      auto cr = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({cr(p0.first, p1.first, p2.first, p3.first), cr(p0.second, p1.second, p2.second, p3.second)});
    }
  }
  // Each segment stops short of t = 1, where the next one begins, so the final point has to be
  // added by hand.
  out.push_back(p.back());
  return out;
}

// Returns n + 1 points with both end angles included; n must be at least 1. As y grows downwards,
// rising angles run clockwise on screen: kPi to 2 * kPi is the upper half of an ellipse and 0 to
// kPi the lower half.
Points Arc(float cx, float cy, float rx, float ry, float a0, float a1, int n) {
  Points out;
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

// Letter strokes in a unit box (x right, y down).
std::vector<Points> Glyph(char c) {
  // A letter may need several strokes, each a separate polyline. A character without a case yields
  // no strokes, but DrawText still advances past it, which leaves a gap.
  switch (c) {
    case 'A': return {{{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}, {{0.22f, 0.64f}, {0.78f, 0.64f}}};
    case 'B': {
      Points top = {{0.0f, 0.0f}, {0.5f, 0.0f}};
      // The arc starts at the top, bulges right to x = 0.88 and ends at y = 0.49, where the lower
      // bowl begins. The lower bowl reaches further, to x = 0.97.
      for (auto& p : Arc(0.5f, 0.245f, 0.38f, 0.245f, -kPi / 2, kPi / 2, 12)) top.push_back(p);
      top.push_back({0.0f, 0.49f});
      Points bottom = {{0.0f, 0.49f}, {0.52f, 0.49f}};
      for (auto& p : Arc(0.52f, 0.745f, 0.45f, 0.255f, -kPi / 2, kPi / 2, 12)) bottom.push_back(p);
      bottom.push_back({0.0f, 1.0f});
      return {{{0.0f, 0.0f}, {0.0f, 1.0f}}, top, bottom};
    }
    // Goes from the lower right round the left side to the upper right, leaving a quarter turn
    // open on the right.
    case 'C': return {Arc(0.55f, 0.5f, 0.5f, 0.5f, kPi * 0.25f, kPi * 1.75f, 24)};
    case 'D': {
      Points p = {{0.0f, 0.0f}, {0.35f, 0.0f}};
      for (auto& q : Arc(0.35f, 0.5f, 0.62f, 0.5f, -kPi / 2, kPi / 2, 20)) p.push_back(q);
      p.push_back({0.0f, 1.0f});
      p.push_back({0.0f, 0.0f});
      return {p};
    }
    case 'S':
      return {Smooth({{0.92f, 0.14f}, {0.62f, 0.0f}, {0.3f, 0.02f}, {0.08f, 0.2f}, {0.2f, 0.42f}, {0.5f, 0.5f},
                      {0.82f, 0.6f}, {0.94f, 0.8f}, {0.72f, 0.98f}, {0.38f, 1.0f}, {0.06f, 0.86f}},
                     6)};
    case 'W': return {{{0.0f, 0.0f}, {0.23f, 1.0f}, {0.5f, 0.3f}, {0.77f, 1.0f}, {1.0f, 0.0f}}};
    default: return {};
  }
}

// Draws the text centred on (cx, cy) in two passes, first the outlines of all letters and then all
// fills. In a single pass, the wide outline of one letter could cover the fill of the letter
// before it.
void DrawText(Canvas& c, const std::string& text, float cx, float cy, float h, float stroke, const Rgba& fill,
              const Rgba& outline) {
  const float w = h * 0.62f, gap = h * 0.2f;
  // There is one gap fewer than there are letters. For "SSS" at h = 84, w is 52.08 and gap 16.8,
  // so total is 156.24 + 33.6 = 189.84 and x starts 94.92 left of cx.
  const float total = text.size() * w + (text.size() - 1) * gap;
  float x = cx - total * 0.5f;
  for (char ch : text) {
    for (const Points& s : Glyph(ch)) {
      Points p;
      // Scales the unit box to w by h and centres it vertically: with cy = 64 and h = 84, the
      // letter spans y = 22 to 106.
      for (auto& q : s) p.push_back({x + q.first * w, cy - h * 0.5f + q.second * h});
      c.Stroke(p, stroke * 1.8f, outline);
    }
    x += w + gap;
  }
  // The second pass must start from the same x as the first, or the fills would not sit on their
  // outlines.
  x = cx - total * 0.5f;
  for (char ch : text) {
    for (const Points& s : Glyph(ch)) {
      Points p;
      for (auto& q : s) p.push_back({x + q.first * w, cy - h * 0.5f + q.second * h});
      c.Stroke(p, stroke, fill);
    }
    x += w + gap;
  }
}

struct Metal {
  Rgba light, dark;
};
// Gives the two shades of a medal. A code that is not listed falls through to gold, which is how
// "995", "998" and "100" get their colour.
Metal MetalOf(const std::string& code) {
  if (code == "3") return {{0.93f, 0.62f, 0.38f, 1}, {0.55f, 0.3f, 0.15f, 1}};
  if (code == "2") return {{0.93f, 0.95f, 1.0f, 1}, {0.5f, 0.55f, 0.65f, 1}};
  if (code == "None") return {{0.45f, 0.47f, 0.52f, 1}, {0.22f, 0.23f, 0.27f, 1}};
  return {{1.0f, 0.9f, 0.4f, 1}, {0.75f, 0.45f, 0.05f, 1}};
}

// Builds a pair of mirrored wings with three feathers a side, or five when twoLayers is set. Each
// further feather is 9 shorter, turned 0.28 radians higher and painted over the one before it.
Canvas Wing(bool twoLayers) {
  Canvas c(192, 96);
  Rgba gold = {1.0f, 0.85f, 0.35f, 1}, deep = {0.8f, 0.5f, 0.1f, 1};
  for (int side = 0; side < 2; ++side) {
    float dir = side == 0 ? -1.0f : 1.0f;
    for (int f = 0; f < (twoLayers ? 5 : 3); ++f) {
      // A negative angle points the tip down: feather 0 has length 70 at -0.5, so its tip lies
      // near y = 86, while feather 4 has length 34 at 0.62 and its tip lies near y = 32.
      float len = 70.0f - f * 9.0f, ang = -0.5f + f * 0.28f;
      float bx = 96 + dir * 26, by = 58;
      Points feather = {{bx, by - 6}, {bx + dir * len * std::cos(ang), by - len * std::sin(ang) - 6},
                        {bx + dir * (len - 10) * std::cos(ang - 0.1f), by - (len - 10) * std::sin(ang - 0.1f) + 6},
                        {bx, by + 8}};
      c.Polygon(feather, f % 2 ? deep : gold);
    }
  }
  return c;
}

}  // namespace

// ArtPainter::Cover is in CoverArt.cpp.

Canvas ArtPainter::Icon(int number) {
  Canvas c(128, 128);
  // Icons 1..13 spread over the colour wheel; 14 and 15 came later and sit between two
  // of them whose faces differ from theirs.
  const float hue = (number == 14 ? 3.5f : number == 15 ? 9.5f : float(number - 1)) / 13.0f;
  // The darker circle is 6 larger in radius than the one drawn over it, and what stays visible
  // forms the rim.
  c.Circle(64, 64, 62, Hsv(hue, 0.55f, 0.35f));
  c.Circle(64, 64, 56, Hsv(hue, 0.5f, 0.75f));
  // Half a turn away on the colour wheel, so the face stands out against the badge.
  const Rgba face = Hsv(hue + 0.5f, 0.25f, 1.0f);
  const Rgba dark = {0.1f, 0.1f, 0.16f, 1};
  // The three remainders together differ for each number from 1 to 15, so no two icons share a
  // face. For example, 7 gives ears 3, eyes 0 and mouth 2: no ears, round eyes and a straight
  // mouth.
  const int ears = number % 4, eyes = (number / 2) % 3, mouth = (number / 3) % 3;
  // The ears come before the head so that the head circle hides their lower ends. With ears == 3
  // nothing is drawn.
  if (ears == 0) {
    c.Polygon({{34, 50}, {40, 18}, {58, 40}}, face);
    c.Polygon({{94, 50}, {88, 18}, {70, 40}}, face);
  } else if (ears == 1) {
    c.Circle(38, 36, 14, face);
    c.Circle(90, 36, 14, face);
  } else if (ears == 2) {
    c.Stroke({{64, 34}, {64, 14}}, 4, face);
    c.Circle(64, 12, 6, Hsv(hue + 0.1f, 0.8f, 1.0f));
  }
  c.Circle(64, 70, 34, face);
  if (eyes == 0) {
    c.Circle(52, 64, 5.5f, dark);
    c.Circle(76, 64, 5.5f, dark);
  } else if (eyes == 1) {
    // The upper halves of two small ellipses give eyes that arch upwards.
    c.Stroke(Arc(52, 66, 6, 5, kPi, 2 * kPi, 8), 3.5f, dark);
    c.Stroke(Arc(76, 66, 6, 5, kPi, 2 * kPi, 8), 3.5f, dark);
  } else {
    c.RoundRect(42, 57, 86, 71, 7, dark);
    c.RoundRect(47, 60, 60, 64, 2, Hsv(hue, 0.6f, 1.0f));
  }
  if (mouth == 0) c.Stroke(Arc(64, 78, 10, 8, 0.2f, kPi - 0.2f, 10), 3.5f, dark);
  else if (mouth == 1) c.Circle(64, 84, 5, dark);
  else c.Stroke({{56, 84}, {72, 84}}, 3.5f, dark);
  // The cheeks are partly transparent and drawn last, so they tint the face instead of hiding it.
  c.Circle(46, 80, 5, {1.0f, 0.5f, 0.55f, 0.45f});
  c.Circle(82, 80, 5, {1.0f, 0.5f, 0.55f, 0.45f});
  return c;
}

// The chain compares whole strings, so the order of its tests does not matter. Letters it does not
// name, "W" among them, get the pale fill with alpha 0.55 and the weakest glow.
Canvas ArtPainter::Grade(const std::string& letters) {
  Canvas c(256, 128);
  Rgba fill, glow;
  if (letters == "SSS") fill = {1.0f, 0.92f, 0.45f, 1}, glow = {1.0f, 0.4f, 0.9f, 0.6f};
  else if (letters == "SS") fill = {1.0f, 0.85f, 0.35f, 1}, glow = {1.0f, 0.6f, 0.2f, 0.5f};
  else if (letters == "S") fill = {1.0f, 0.75f, 0.3f, 1}, glow = {1.0f, 0.5f, 0.1f, 0.4f};
  else if (letters == "A") fill = {1.0f, 0.45f, 0.55f, 1}, glow = {1.0f, 0.2f, 0.4f, 0.35f};
  else if (letters == "B") fill = {0.45f, 0.7f, 1.0f, 1}, glow = {0.2f, 0.4f, 1.0f, 0.3f};
  else if (letters == "C") fill = {0.5f, 0.95f, 0.6f, 1}, glow = {0.1f, 0.7f, 0.3f, 0.3f};
  else if (letters == "D") fill = {0.75f, 0.75f, 0.8f, 1}, glow = {0.4f, 0.4f, 0.5f, 0.3f};
  else fill = {0.85f, 0.87f, 0.92f, 0.55f}, glow = {0.5f, 0.5f, 0.6f, 0.2f};
  c.Clear({0, 0, 0, 0});
  c.RadialGlow(128, 64, 120, glow);
  DrawText(c, letters, 128, 64, 84, 13, fill, {0.08f, 0.05f, 0.15f, 0.9f});
  return c;
}

// Each name here needs a matching case in Medal. A new "HZ_" code that MetalOf does not know would
// be painted in gold without any warning.
std::vector<std::string> ArtPainter::MedalSprites() {
  return {"HZ_None", "HZ_3",   "HZ_2",     "HZ_995",   "HZ_998", "HZ_100", "HZ_3_2", "HZ_2_2",
          "HZ_995_2", "HZ_998_2", "HZ_100_2", "c_Yin",  "c_GLOD", "wing1",  "wing2"};
}

Canvas ArtPainter::Medal(const std::string& sprite) {
  // The wings are handled first because they use a canvas of 192 x 96, while the other sprites are
  // 128 x 128.
  if (sprite == "wing1") return Wing(false);
  if (sprite == "wing2") return Wing(true);
  Canvas c(128, 128);
  c.Clear({0, 0, 0, 0});
  if (sprite == "c_Yin" || sprite == "c_GLOD") {
    Metal m = MetalOf(sprite == "c_Yin" ? "2" : "995");
    // The wide dark ring shows on both sides of the narrow light one as its edging.
    c.Ring(64, 64, 56, 8, m.dark);
    c.Ring(64, 64, 56, 4, m.light);
    return c;
  }
  const bool expert = sprite.size() > 2 && sprite.compare(sprite.size() - 2, 2, "_2") == 0;
  std::string code = sprite.substr(3, sprite.size() - 3 - (expert ? 2 : 0));
  Metal m = MetalOf(code);
  // This picture has neither ribbon nor disc, so it returns before they are drawn.
  if (code == "None") {
    c.Ring(64, 64, 44, 5, {0.5f, 0.52f, 0.58f, 0.8f});
    c.Star(64, 64, 20, 9, 5, 0, {0.5f, 0.52f, 0.58f, 0.5f});
    return c;
  }
  // Ribbon.
  c.Polygon({{44, 4}, {60, 4}, {56, 50}, {38, 44}}, Hsv(expert ? 0.75f : 0.58f, 0.7f, 0.8f));
  c.Polygon({{84, 4}, {68, 4}, {72, 50}, {90, 44}}, Hsv(expert ? 0.75f : 0.58f, 0.7f, 0.6f));
  if (expert) {
    Points hex;
    // The 30 degree offset puts one corner straight up and one straight down.
    for (int i = 0; i < 6; ++i) hex.push_back({64 + 44 * std::cos(i * kPi / 3 + kPi / 6), 74 + 44 * std::sin(i * kPi / 3 + kPi / 6)});
    c.Polygon(hex, m.dark);
    Points inner;
    // Shrinks the hexagon about its centre (64, 74). Its radius goes from 44 to about 37, the same
    // rim as on the round medal.
    for (auto& p : hex) inner.push_back({64 + (p.first - 64) * 0.84f, 74 + (p.second - 74) * 0.84f});
    c.Polygon(inner, m.light);
    c.Stroke({{44, 96}, {84, 52}}, 6, m.dark);  // the sword
    c.Stroke({{46, 82}, {58, 94}}, 5, m.dark);
  } else {
    c.Circle(64, 74, 44, m.dark);
    c.Circle(64, 74, 37, m.light);
  }
  c.Star(64, 74, 20, 9, 5, 0, m.dark);
  // "998" gets one small star at x = 40 and "100" a second one at x = 88.
  int extra = code == "998" ? 1 : code == "100" ? 2 : 0;
  for (int i = 0; i < extra; ++i) c.Star(40 + i * 48, 40, 8, 3.5f, 5, 0, {1, 1, 1, 0.95f});
  if (code == "100") c.Ring(64, 74, 48, 2.5f, {1.0f, 0.95f, 0.7f, 0.9f});
  return c;
}

// Keep this list in step with the branches of Ui: a name without a branch yields an empty
// transparent 128 x 128 picture.
std::vector<std::string> ArtPainter::UiSprites() {
  return {"star_on", "star_off", "lock",   "diamond", "energy", "heart",         "button_green",
          "button_blue", "button_orange", "button_grey", "panel", "panel_header", "disc", "play",
          "pause",   "close",    "arrow_left", "arrow_right", "video", "gold_box"};
}

Canvas ArtPainter::Ui(const std::string& name) {
  auto button = [](Rgba top, Rgba bottom) {
    Canvas c(256, 96);
    c.Clear({0, 0, 0, 0});
    // The shadow reaches 6 lower than the face drawn over it, so it shows as a dark lower edge.
    c.RoundRect(4, 8, 252, 92, 30, {0, 0, 0, 0.35f});
    c.RoundRectGradient(4, 4, 252, 86, 30, top, bottom);
    c.RoundRect(20, 10, 236, 30, 10, {1, 1, 1, 0.18f});
    return c;
  };
  if (name == "button_green") return button({0.45f, 0.95f, 0.5f, 1}, {0.1f, 0.6f, 0.3f, 1});
  if (name == "button_blue") return button({0.45f, 0.75f, 1.0f, 1}, {0.15f, 0.35f, 0.85f, 1});
  if (name == "button_orange") return button({1.0f, 0.8f, 0.4f, 1}, {0.9f, 0.4f, 0.1f, 1});
  if (name == "button_grey") return button({0.7f, 0.72f, 0.78f, 1}, {0.4f, 0.42f, 0.48f, 1});
  if (name == "panel" || name == "panel_header") {
    const bool header = name == "panel_header";
    Canvas c(512, header ? 128 : 512);
    c.Clear({0, 0, 0, 0});
    float h = static_cast<float>(c.Height());
    if (header) c.RoundRectGradient(2, 2, 510, h - 2, 28, {0.55f, 0.35f, 0.95f, 1}, {0.3f, 0.15f, 0.6f, 1});
    else c.RoundRectGradient(2, 2, 510, h - 2, 36, {0.12f, 0.1f, 0.25f, 0.94f}, {0.05f, 0.04f, 0.12f, 0.94f});
    c.RoundRect(6, 6, 506, 10, 2, {1, 1, 1, 0.12f});
    return c;
  }
  Canvas c(128, 128);
  c.Clear({0, 0, 0, 0});
  const Rgba dark = {0.08f, 0.06f, 0.16f, 1};
  if (name == "star_on") {
    // The larger dark star stays visible round the smaller bright one as an outline.
    c.Star(64, 68, 58, 24, 5, 0, {0.8f, 0.45f, 0.05f, 1});
    c.Star(64, 68, 50, 20, 5, 0, {1.0f, 0.85f, 0.3f, 1});
  } else if (name == "star_off") {
    c.Star(64, 68, 58, 24, 5, 0, {0.25f, 0.25f, 0.32f, 1});
    c.Star(64, 68, 50, 20, 5, 0, {0.42f, 0.42f, 0.5f, 1});
  } else if (name == "lock") {
    // The arc ends at x = 40 and x = 88, where two short legs carry it down to y = 62. The body
    // starts at y = 60 and is drawn afterwards, so it hides the ends.
    c.Stroke(Arc(64, 56, 24, 26, kPi, 2 * kPi, 16), 10, {0.75f, 0.78f, 0.85f, 1});
    c.Stroke({{40, 56}, {40, 62}}, 10, {0.75f, 0.78f, 0.85f, 1});
    c.Stroke({{88, 56}, {88, 62}}, 10, {0.75f, 0.78f, 0.85f, 1});
    c.RoundRectGradient(26, 60, 102, 118, 10, {1.0f, 0.8f, 0.35f, 1}, {0.8f, 0.5f, 0.1f, 1});
    c.Circle(64, 84, 8, dark);
    c.Stroke({{64, 86}, {64, 102}}, 6, dark);
  } else if (name == "diamond") {
    // Paints the full silhouette first, then lighter facets on top of it, the brightest last.
    c.Polygon({{64, 118}, {10, 50}, {34, 16}, {94, 16}, {118, 50}}, {0.2f, 0.6f, 0.95f, 1});
    c.Polygon({{64, 118}, {34, 50}, {94, 50}}, {0.5f, 0.85f, 1.0f, 1});
    c.Polygon({{34, 16}, {94, 16}, {94, 50}, {34, 50}}, {0.65f, 0.92f, 1.0f, 1});
    c.Polygon({{34, 16}, {64, 50}, {94, 16}}, {0.85f, 0.97f, 1.0f, 1});
  } else if (name == "energy") {
    c.Polygon({{74, 6}, {26, 72}, {60, 72}, {50, 122}, {102, 50}, {68, 50}}, {1.0f, 0.85f, 0.2f, 1});
  } else if (name == "heart") {
    c.Circle(44, 48, 28, {0.95f, 0.25f, 0.4f, 1});
    c.Circle(84, 48, 28, {0.95f, 0.25f, 0.4f, 1});
    c.Polygon({{18, 58}, {110, 58}, {64, 116}}, {0.95f, 0.25f, 0.4f, 1});
    c.Circle(40, 40, 8, {1, 1, 1, 0.5f});
  } else if (name == "disc") {
    c.Circle(64, 64, 62, {0.06f, 0.06f, 0.08f, 1});
    // The grooves lie at radii 28 to 55.5, between the label of radius 22 and the edge at 62.
    for (int i = 0; i < 6; ++i) c.Ring(64, 64, 28.0f + i * 5.5f, 1.0f, {0.3f, 0.3f, 0.36f, 0.6f});
    c.Circle(64, 64, 22, {0.9f, 0.3f, 0.5f, 1});
    c.Circle(64, 64, 4, {0, 0, 0, 1});
  } else if (name == "play") {
    c.Circle(64, 64, 60, {0.2f, 0.75f, 0.45f, 1});
    c.Polygon({{50, 36}, {50, 92}, {96, 64}}, {1, 1, 1, 1});
  } else if (name == "pause") {
    c.Circle(64, 64, 60, {0.3f, 0.35f, 0.6f, 1});
    c.RoundRect(42, 36, 56, 92, 4, {1, 1, 1, 1});
    c.RoundRect(72, 36, 86, 92, 4, {1, 1, 1, 1});
  } else if (name == "close") {
    c.Circle(64, 64, 56, {0.85f, 0.25f, 0.3f, 1});
    c.Stroke({{44, 44}, {84, 84}}, 12, {1, 1, 1, 1});
    c.Stroke({{84, 44}, {44, 84}}, 12, {1, 1, 1, 1});
  } else if (name == "arrow_left" || name == "arrow_right") {
    float d = name == "arrow_left" ? -1.0f : 1.0f;
    // The sign d mirrors the triangle: the tip is at x = 24 for the left arrow and at x = 104 for
    // the right one.
    c.Polygon({{64 + d * 40, 64}, {64 - d * 24, 20}, {64 - d * 24, 108}}, {1, 1, 1, 0.9f});
  } else if (name == "video") {
    c.RoundRectGradient(8, 24, 120, 104, 18, {1.0f, 0.5f, 0.45f, 1}, {0.8f, 0.15f, 0.2f, 1});
    c.Polygon({{52, 44}, {52, 84}, {84, 64}}, {1, 1, 1, 1});
  } else if (name == "gold_box") {
    c.RoundRectGradient(14, 48, 114, 118, 8, {1.0f, 0.8f, 0.3f, 1}, {0.75f, 0.45f, 0.05f, 1});
    // The lid is wider than the box and overlaps its top, and the red band is drawn last so that
    // it crosses both.
    c.RoundRectGradient(8, 30, 120, 56, 6, {1.0f, 0.9f, 0.45f, 1}, {0.85f, 0.55f, 0.1f, 1});
    c.RoundRect(56, 30, 72, 118, 2, {0.9f, 0.2f, 0.3f, 1});
  }
  return c;
}
