// Outlined labels drawn offscreen and read back, against the same text drawn the long way:
// the effect colour's copies at the four (or eight) offsets, then the text on top.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

constexpr int kW = 720, kH = 1280;

struct Case {
  const char* text;
  int fontSize;
  UILabelEffect style;
  Color effect;
  Color color;
  Vector2 distance;
};

struct OutlineScene {
  UITestScene s;
  std::shared_ptr<Renderer> renderer;
  OutlineScene() {
    RendererOptions o;
    o.mode = RenderMode::Offscreen;
    o.width = kW;
    o.height = kH;
    renderer = Renderer::Install(s.tw.world(), o);
    s.tw.world().SetService<UIDrawList>(
        std::shared_ptr<UIDrawList>(std::shared_ptr<void>(), const_cast<UIDrawList*>(&s.ui->drawList())));
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color(0.2f, 0.6f, 0.4f);
  }
  UILabel* Label(const Case& c, Vector2 at, int depth) {
    GameObject* go = GameObject::Create("label", s.root);
    go->transform().localPosition = {at.x, at.y, 0};
    auto* l = go->AddComponent<UILabel>();
    l->text = c.text;
    l->fontSize = c.fontSize;
    l->color = c.color;
    l->depth = depth;
    return l;
  }
  Image Frame() {
    s.tw.Step(1);
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img));
    return img;
  }
};

int Diff(const uint8_t* a, const uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

}  // namespace

// Small and large text, the menu's translucent black, an opaque coloured outline, eight
// directions, colour runs and a Chinese glyph from the fallback font, at fractional positions.
TEST(UILabelOutline, LooksAsTheShiftedCopiesUnderTheTextDid) {
  const Color black75{0, 0, 0, 0.75f}, red{0.9f, 0.1f, 0.1f, 1};
  const Case cases[] = {
      {"PLAY Kite 0.00 %", 30, UILabelEffect::Outline, black75, Color::white(), {1.5f, 1.5f}},
      {"swipe or use the arrow keys \xe6\xad\x8c",
       18,
       UILabelEffect::Outline,
       Color::black(),
       Color(1, 0.9f, 0.4f),
       {1.5f, 1.5f}},
      {"Quiet [40c0ff]Kite[-]", 56, UILabelEffect::Outline, black75, Color::white(), {1.5f, 1.5f}},
      {"AWV 20/20", 24, UILabelEffect::Outline8, Color::black(), Color::white(), {2, 2}},
      {"EASY \xe6\xad\x8c", 26, UILabelEffect::Outline, red, Color::white(), {1.5f, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Vector2 at{-200.3f, 10.6f};
    Image drawn, reference;
    {
      OutlineScene o;
      if (!o.renderer->hasContext()) GTEST_SKIP() << "no GL context";
      UILabel* l = o.Label(c, at, 1);
      l->effectStyle = c.style;
      l->effectColor = c.effect;
      l->effectDistance = c.distance;
      drawn = o.Frame();
    }
    {
      OutlineScene o;
      const float ex = c.distance.x, ey = c.distance.y;
      std::vector<Vector2> offsets = {{ex, ey}, {-ex, ey}, {ex, -ey}, {-ex, -ey}};
      if (c.style == UILabelEffect::Outline8) offsets.insert(offsets.end(), {{ex, 0}, {-ex, 0}, {0, ey}, {0, -ey}});
      for (Vector2 d : offsets) {
        Case copy = c;
        copy.color = c.effect;
        UILabel* l = o.Label(copy, {at.x + d.x, at.y + d.y}, 0);
        // The copies are plain shapes in the effect colour: colour runs do not tint them.
        std::string plain = c.text;
        for (size_t p; (p = plain.find("[40c0ff]")) != std::string::npos;) plain.erase(p, 8);
        for (size_t p; (p = plain.find("[-]")) != std::string::npos;) plain.erase(p, 3);
        l->text = plain;
      }
      o.Label(c, at, 1);
      reference = o.Frame();
    }
    ASSERT_EQ(drawn.width, reference.width);
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const float a = c.effect.a;
    const Color bg{0.2f, 0.6f, 0.4f};
    const uint8_t ringColor[3] = {uint8_t(byte(c.effect.r * a + bg.r * (1 - a))),
                                  uint8_t(byte(c.effect.g * a + bg.g * (1 - a))),
                                  uint8_t(byte(c.effect.b * a + bg.b * (1 - a)))};
    const uint8_t textColor[3] = {uint8_t(byte(c.color.r)), uint8_t(byte(c.color.g)), uint8_t(byte(c.color.b))};
    long ring = 0, ringKept = 0, text = 0, textKept = 0, touched = 0, off = 0;
    int worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t* d = drawn.pixel(x, y);
        const uint8_t* r = reference.pixel(x, y);
        const int diff = Diff(d, r);
        worst = std::max(worst, diff);
        off += diff > 40;
        // Where the copies left the outline colour, and where the text is in its colour.
        if (Diff(r, ringColor) < 24) ++ring, ringKept += Diff(d, ringColor) < 40;
        if (Diff(r, textColor) < 24) ++text, textKept += Diff(d, textColor) < 40;
        touched += Diff(r, drawn.pixel(0, 0)) > 8;
      }
    EXPECT_GT(ring, 200);
    EXPECT_GT(text, 200);
    EXPECT_GT(ringKept, ring * 9 / 10);
    EXPECT_GT(textKept, text * 9 / 10);
    // Edges differ by a little here and there (the ring is filtered twice); no halo, no gap.
    EXPECT_LT(off, touched / 20) << touched << " pixels drawn";
    EXPECT_LT(worst, 170) << off << " of " << touched << " pixels off; outline kept " << ringKept << " of " << ring;
  }
}
