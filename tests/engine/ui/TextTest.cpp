/*
 * Exercises text from both ends: labels that measure, wrap, shrink and find links in their markup,
 * and the fonts that bake glyphs and outline rings into a growing atlas. Labels are measured
 * straight after a property is set, without a step, while the link test steps once before it taps.
 * The font tests name font files of the system by path and need the fallback for Chinese. Where a
 * font is made to grow, glyph data and pixels are copied first and compared afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "tests/engine/ui/UITestScene.h"

namespace {
// Leaves the overflow method at its default, under which the label takes the size of its text;
// tests that need a fixed width set both.
UILabel* MakeLabel(GameObject* parent, const std::string& text, int size = 30) {
  GameObject* go = GameObject::Create("label", parent);
  auto* l = go->AddComponent<UILabel>();
  l->text = text;
  l->fontSize = size;
  return l;
}
}  // namespace

TEST(UILabel, MeasuresTextAtItsFontSize) {
  UITestScene s;
  ASSERT_NE(UIFont::Default(), nullptr);
  UILabel* l = MakeLabel(s.root, "Score 1200");
  const Vector2 size = l->printedSize();
  EXPECT_FLOAT_EQ(size.y, 30.0f);
  EXPECT_GT(size.x, 100.0f);
  // Loose bounds, since the exact width depends on the font's advances.
  EXPECT_LT(size.x, 220.0f);
  EXPECT_EQ(l->width, std::ceil(size.x));  // ResizeFreely takes the printed size

  l->fontSize = 60;  // twice the size, twice the width
  EXPECT_NEAR(l->printedSize().x, 2 * size.x, 1.0f);
  l->text = "Score 1200\nCombo 7";
  EXPECT_EQ(l->lineCount(), 2);
  // Two lines at size 60. Height counts lines times font size, whatever the letters in them.
  EXPECT_FLOAT_EQ(l->printedSize().y, 120.0f);
  l->text = "";
  // An empty text has no line at all, not one blank line of the font's height.
  EXPECT_EQ(l->printedSize(), Vector2(0, 0));
  // Markup does not count; text the font lacks still takes room.
  l->fontSize = 30;
  l->text = "[ff0000]Score[-] 1200";
  const float marked = l->printedSize().x;
  l->text = "Score 1200";
  EXPECT_FLOAT_EQ(marked, l->printedSize().x);
  l->text = "简单";
  EXPECT_GT(l->printedSize().x, 20.0f);
}

TEST(UILabel, WrapsAtItsWidthAndShrinksOrClampsToFit) {
  UITestScene s;
  UILabel* l = MakeLabel(s.root, "the quick brown fox jumps over the lazy dog");
  // The width is now fixed and the height follows the wrapped lines, 30 for each.
  l->overflowMethod = UILabelOverflow::ResizeHeight;
  l->width = 200;
  const auto lines = l->printedLines();
  ASSERT_GE(lines.size(), 3u);
  // The space at which a line breaks is dropped, so it neither shows nor counts towards the width.
  for (const auto& line : lines) EXPECT_NE(line.back(), ' ');
  EXPECT_EQ(lines.front(), "the quick");
  EXPECT_LE(l->printedSize().x, 200.0f);
  EXPECT_FLOAT_EQ(l->height, float(lines.size()) * 30.0f);

  l->text = "Supercalifragilistic";  // a word longer than the line breaks inside it
  l->width = 100;
  EXPECT_GE(l->lineCount(), 2);
  EXPECT_LE(l->printedSize().x, 100.0f);

  l->text = "the quick brown fox jumps over the lazy dog";
  l->width = 200;
  // Room for two lines of 30. Clamping drops the lines that do not fit, while shrinking keeps the
  // text and lowers the font size until it fits both ways.
  l->height = 60;
  l->overflowMethod = UILabelOverflow::ClampContent;
  EXPECT_EQ(l->lineCount(), 2);
  l->overflowMethod = UILabelOverflow::ShrinkContent;
  EXPECT_LT(l->finalFontSize(), 30);
  EXPECT_LE(l->printedSize().y, 60.0f);
  EXPECT_LE(l->printedSize().x, 200.0f);
}

TEST(UILabel, ReportsTheClickedLink) {
  UITestScene s;
  UILabel* l = MakeLabel(s.root, "Read the [url=agreement]User Agreement[/url] and [url=privacy]Privacy[/url].");
  l->overflowMethod = UILabelOverflow::ResizeHeight;
  // Wide enough for a single line, which the sweep below relies on as it probes at y 0 alone.
  l->width = 600;
  l->gameObject()->AddComponent<UICollider>();
  std::vector<std::pair<std::string, std::string>> clicks;
  l->onClickLink.push_back([&](const std::string& id, const std::string& text) { clicks.emplace_back(id, text); });
  s.tw.Step();
  ASSERT_EQ(l->lineCount(), 1);
  EXPECT_EQ(l->printedLines()[0], "Read the User Agreement and Privacy.");

  // Find the links by sweeping the line: ids appear in order, plain text has none.
  const UIRectF r = l->localRect();
  std::vector<std::string> seen;
  float privacyX = 0;
  for (float x = r.xMin; x < r.xMax; x += 2) {
    const std::string id = l->GetUrlAtLocalPosition({x, 0});
    // An id is noted when it differs from the last one noted, so the many probes inside one link
    // count once and the gap between links adds nothing.
    if (!id.empty() && (seen.empty() || seen.back() != id)) seen.push_back(id);
    // Overwritten at each hit, so it ends up within 2 units of the link's right end.
    if (id == "privacy") privacyX = x;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"agreement", "privacy"}));
  EXPECT_EQ(l->GetUrlAtLocalPosition({r.xMin + 2, 0}), "");

  // The label sits at the root's origin, so its local x serves as the tap position too.
  s.Tap({privacyX, 0});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (std::pair<std::string, std::string>{"privacy", "Privacy"}));
  s.Tap({r.xMin + 2, 0});  // on plain text
  EXPECT_EQ(clicks.size(), 1u);
}

TEST(UIFont, ChineseComesFromTheFallbackAndLatinStaysDejaVu) {
  std::shared_ptr<UIFont> font = UIFont::Default();
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->hasFallback()) << "fonts-wqy-microhei is a dependency";
  // The same Latin font without a fallback. What it lacks but the default font has must come from
  // the fallback.
  std::shared_ptr<UIFont> dejavu = UIFont::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(dejavu, nullptr);
  struct Case {
    char32_t cp;
    bool fromDejaVu;
  };
  // Latin, a digit, CJK ideographs of the medal names, full-width punctuation.
  const Case cases[] = {{U'A', true}, {U'7', true}, {U'金', false}, {U'牌', false}, {U'复', false}, {U'！', false}};
  for (const Case& c : cases) {
    // Cast so that the trace prints a plain number for the code point.
    SCOPED_TRACE(uint32_t(c.cp));
    EXPECT_TRUE(font->HasGlyph(c.cp));
    EXPECT_EQ(dejavu->HasGlyph(c.cp), c.fromDejaVu);
    const UIGlyph& g = font->GetGlyph(c.cp);
    EXPECT_GT(g.pw, 0) << "drawn, not a missing-glyph box";
    if (c.fromDejaVu) {
      // Equal advances show that adding a fallback leaves Latin spacing as it was.
      EXPECT_FLOAT_EQ(g.advance, dejavu->GetGlyph(c.cp).advance);
    } else {
      EXPECT_GT(g.advance, font->bakeSize() * 0.8f) << "a full-width cell";
    }
  }
}

TEST(UIFont, UnreadableFilesGiveNoFontAndSayWhy) {
  const std::string dir = ::testing::TempDir() + "sb_font_files_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  // Closing at once leaves a file of no bytes, which opens but holds no font; the directory and
  // the missing path fail a step earlier.
  std::ofstream(dir + "/empty.ttf").close();
  std::ofstream(dir + "/text.ttf") << "not a font at all";
  struct Case {
    std::string path, line;
  };
  const Case cases[] = {{dir + "/missing.ttf", "UIFont: cannot open " + dir + "/missing.ttf"},
                        {dir, "UIFont: cannot open " + dir},
                        {dir + "/empty.ttf", "UIFont: not a TrueType font: " + dir + "/empty.ttf"},
                        {dir + "/text.ttf", "UIFont: not a TrueType font: " + dir + "/text.ttf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The log may already hold such lines, so the test looks for exactly one more.
    const int before = Log::Count(c.line);
    EXPECT_EQ(UIFont::Load(c.path), nullptr);
    EXPECT_EQ(Log::Count(c.line), before + 1);
  }
  std::filesystem::remove_all(dir);
}

TEST(UIFont, TheGlyphAtlasGrowsAndKeepsWhatItHolds) {
  std::shared_ptr<UIFont> font = UIFont::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->SetFallback("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
  const int startHeight = font->texture()->height();
  // Copied, not held by reference: its atlas position must still be at hand after hundreds of
  // other glyphs have been added.
  const UIGlyph a = font->GetGlyph(U'A');
  ASSERT_GT(a.pw, 0);
  // The alpha bytes of 'A' in row order. Reading the same rectangle again after the growth catches
  // both a glyph that moved and one whose pixels were lost.
  std::vector<uint8_t> before;
  for (int y = 0; y < a.ph; ++y)
    for (int x = 0; x < a.pw; ++x) before.push_back(font->texture()->image().pixel(a.px + x, a.py + y)[3]);
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp) font->GetGlyph(cp);  // 300 ideographs
  EXPECT_GT(font->texture()->height(), startHeight);
  std::vector<uint8_t> after;
  for (int y = 0; y < a.ph; ++y)
    for (int x = 0; x < a.pw; ++x) after.push_back(font->texture()->image().pixel(a.px + x, a.py + y)[3]);
  EXPECT_EQ(after, before);
  const UIGlyph& last = font->GetGlyph(0x4E00 + 299);
  EXPECT_GT(last.pw, 0);
  // The newest glyph has to lie within the grown texture, or its quad would sample past the
  // bottom.
  EXPECT_LE(last.py + last.ph, font->texture()->height());
}

// An outlined label's rings are atlas entries of their own: one quad per glyph for a black
// outline (the glyph is in it), a ring and a glyph for another colour. They grow the atlas
// as glyphs do, without moving what it holds; once it is full the label draws the shifted
// copies again rather than nothing.
TEST(UIFont, OutlineRingsAreAtlasEntriesThatGrowItAndFallBackWhenItIsFull) {
  UITestScene s;
  std::shared_ptr<UIFont> font = UIFont::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->SetFallback("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
  UILabel* label = MakeLabel(s.root, "AB\xe6\xad\x8c", 30);  // two Latin glyphs and one from the fallback
  label->font = font;
  label->effectStyle = UILabelEffect::Outline;
  // Counts what the label would draw, at four vertices to a quad, without going through a scene
  // step.
  auto quads = [&] {
    UIGeometry g;
    label->Fill(g, 1.0f);
    return g.vertices.size() / 4;
  };
  EXPECT_EQ(quads(), 3u);
  label->effectColor = {0.2f, 0.4f, 1.0f, 1.0f};
  // Three rings and three glyphs. A ring is baked in one piece, so eight directions below cost no
  // more quads than four.
  EXPECT_EQ(quads(), 6u);
  label->effectStyle = UILabelEffect::Outline8;
  EXPECT_EQ(quads(), 6u);

  // The ring of 'I' reaches past the glyph on every side and covers the stem.
  const UIGlyph i = font->GetGlyph(U'I');
  const UIGlyph* ring = font->GetOutlineGlyph(U'I', 2.0f, 2.0f, false, 1.0f);
  ASSERT_NE(ring, nullptr);
  // The ring is asked to reach 2 units out; 1.5 leaves some slack for rounding to texels.
  EXPECT_LT(ring->x0, i.x0 - 1.5f);
  EXPECT_GT(ring->y1, i.y1 + 1.5f);
  EXPECT_EQ(font->GetOutlineGlyph(U'I', 2.0f, 2.0f, false, 1.0f), ring);  // baked once
  const Image& img = font->texture()->image();
  // The middle of the stem, measured from the ring's left edge, gives the column inside the ring's
  // entry. With a stem from 3 to 5 and a ring starting at 1, that is 3 texels in.
  const int cx = int(float(ring->px) + (float(i.x0 + i.x1) * 0.5f - ring->x0)), cy = ring->py + ring->ph / 2;
  EXPECT_GT(img.pixel(cx, cy)[3], 200);
  EXPECT_EQ(img.pixel(ring->px, ring->py)[3], 0);  // a clear corner: no square halo
  const UIGlyph a = font->GetGlyph(U'A');

  std::vector<uint8_t> before;
  for (int y = 0; y < a.ph; ++y)
    for (int x = 0; x < a.pw; ++x) before.push_back(img.pixel(a.px + x, a.py + y)[3]);
  const int startHeight = font->texture()->height();
  // Sixteen distances from 1 to 2.875 times 26 letters ask for 416 separate rings. Steps of 0.125
  // are exact in binary, so the count does not drift.
  for (float d = 1; d < 3; d += 0.125f)
    for (char32_t cp = 'a'; cp <= 'z'; ++cp) ASSERT_NE(font->GetOutlineGlyph(cp, d, d, false, 1.0f), nullptr);
  EXPECT_GT(font->texture()->height(), startHeight);
  std::vector<uint8_t> after;
  for (int y = 0; y < a.ph; ++y)
    for (int x = 0; x < a.pw; ++x) after.push_back(font->texture()->image().pixel(a.px + x, a.py + y)[3]);
  EXPECT_EQ(after, before);

  // Fill the atlas with ideographs: new rings are refused and the label draws copies.
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 6000 && font->texture()->height() < 4096; ++cp) font->GetGlyph(cp);
  // The loop above stops as soon as the height reaches 4096, when the last row may still have
  // room; these glyphs use up what is left.
  for (char32_t cp = 0x5E00; cp < 0x5E00 + 3000; ++cp) font->GetGlyph(cp);
  EXPECT_EQ(font->GetOutlineGlyph(U'Q', 1.5f, 1.5f, false, 1.0f), nullptr);
  // Capitals at this distance have no ring yet, as the loop over distances baked small letters
  // alone. A ring already in the atlas would still be found and hide the fallback.
  label->text = "AB";
  label->effectStyle = UILabelEffect::Outline;
  label->effectColor = Color::black();
  label->effectDistance = {2.5f, 2.5f};
  EXPECT_EQ(quads(), 2u * 5u);  // four copies and the glyph, each
}
