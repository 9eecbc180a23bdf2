// app_icon: draws the game's icon for the desktop menus, one PNG per size.
// Usage: app_icon <folder> <size>...   writes <folder>/slashbeat-<size>.png
//
// The picture is the game in one glance: two lanes running into the distance on a night
// sky, a block on each, and the bright slash that cuts them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/tools/Canvas.h"

namespace {

bool DrawIcon(int size, const std::string& path) {
  const float s = static_cast<float>(size);
  Canvas c(size, size);
  c.Clear({0, 0, 0, 0});
  const float pad = s * 0.04f;
  c.RoundRectGradient(pad, pad, s - pad, s - pad, s * 0.2f, Hsv(0.72f, 0.75f, 0.34f), Hsv(0.86f, 0.8f, 0.16f));
  c.RadialGlow(s * 0.5f, s * 0.36f, s * 0.42f, Hsv(0.58f, 0.6f, 1.0f, 0.35f));

  // The track: a road from the horizon to the bottom edge, two lanes split by a dashed line.
  const float hy = s * 0.3f, bottom = s - pad * 2.2f;
  c.Stroke({{pad * 2, hy}, {s - pad * 2, hy}}, s * 0.012f, Hsv(0.55f, 0.4f, 1.0f, 0.6f));
  const Points road = {{s * 0.43f, hy}, {s * 0.57f, hy}, {s * 0.9f, bottom}, {s * 0.1f, bottom}};
  c.Polygon(road, Hsv(0.68f, 0.6f, 0.12f, 0.9f));
  const Rgba edge = Hsv(0.55f, 0.55f, 1.0f, 0.9f);
  const float w = s * 0.03f;
  c.Stroke({{s * 0.43f, hy}, {s * 0.1f, bottom}}, w, edge);
  c.Stroke({{s * 0.57f, hy}, {s * 0.9f, bottom}}, w, edge);
  for (int i = 0; i < 4; ++i) {
    const float t0 = (i + 0.15f) / 4.0f, t1 = (i + 0.6f) / 4.0f;
    const float y0 = hy + (bottom - hy) * t0 * t0, y1 = hy + (bottom - hy) * t1 * t1;
    c.Stroke({{s * 0.5f, y0}, {s * 0.5f, y1}}, w * (0.3f + 0.5f * t1), Hsv(0.55f, 0.3f, 1.0f, 0.6f));
  }

  // A block on each lane, the near one larger.
  c.RoundRect(s * 0.24f, s * 0.66f, s * 0.44f, s * 0.8f, s * 0.025f, Hsv(0.95f, 0.75f, 1.0f));
  c.RoundRect(s * 0.54f, s * 0.43f, s * 0.62f, s * 0.49f, s * 0.015f, Hsv(0.13f, 0.8f, 1.0f));

  // The slash: a wide soft stroke under a thin white one.
  const Points slash = {{s * 0.16f, s * 0.80f}, {s * 0.84f, s * 0.30f}};
  c.Stroke(slash, s * 0.09f, Hsv(0.52f, 0.7f, 1.0f, 0.35f));
  c.Stroke(slash, s * 0.028f, {1, 1, 1, 1});
  c.Star(s * 0.84f, s * 0.30f, s * 0.07f, s * 0.02f, 4, 0.0f, {1, 1, 1, 1});
  return c.SavePng(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: app_icon <folder> <size>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "app_icon: size %s out of 8..1024\n", argv[i]);
      return 2;
    }
    const std::string path = std::string(argv[1]) + "/slashbeat-" + std::to_string(size) + ".png";
    if (!DrawIcon(size, path)) {
      std::fprintf(stderr, "app_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
