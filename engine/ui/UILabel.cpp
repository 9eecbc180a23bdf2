/*
 * Turns marked-up text into positioned glyph quads, keeps them in Layout, and draws them with
 * their effects. EnsureLayout() compares the label's fields with those of the last layout and
 * rebuilds only on a difference: markup becomes characters, characters become lines, and lines
 * become quads and link boxes. The size queries, drawing and link lookups call it first, so fields
 * may be set freely in between. In the resizing modes it also writes `width` and `height`, so even
 * a query can change the widget's size. Fill() draws effects before glyphs and has EnsureRing()
 * prepare outlines from the same quads.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/Utf8.h"

namespace {
struct Char {
  char32_t cp;
  int color = -1;  // index into the colour table, -1: the widget's colour
  // Index into Layout::links, or -1 outside a link.
  int link = -1;
};

struct Link {
  std::string id;
  std::string text;
};

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}

// False when the tag would run past the end of the text, so callers need no length check.
bool Matches(const std::vector<char32_t>& s, size_t i, const char* tag) {
  for (size_t k = 0; tag[k]; ++k)
    if (i + k >= s.size() || s[i + k] != char32_t(tag[k])) return false;
  return true;
}

// A break is allowed after a space and on either side of an ideograph.
bool IsWide(char32_t c) { return c >= 0x2E80; }
}  // namespace

struct UILabel::Layout {
  // Inputs it was made from.
  std::string text;
  // Differs from a new label's font size, so the first call always builds the layout.
  int fontSize = -1;
  float width = -1, height = -1;
  UILabelOverflow overflow{};
  UILabelAlignment alignment{};
  UIPivot pivot{};
  float spacingX = 0, spacingY = 0;
  int maxLines = 0;
  bool encoding = true;
  const UIFont* font = nullptr;
  int generation = -1;

  // Results.
  struct Quad {
    float x0, y0, x1, y1;
    // The glyph's box in the font's atlas, in pixels.
    int px, py, pw, ph;
    int color;
    char32_t cp;
    // The pen position is kept because an outline glyph has a box of its own, placed from the pen
    // and not from this quad's corners.
    float penX, baseline;
  };
  std::vector<Quad> quads;
  float scale = 1;  // virtual pixels per bake-size pixel

  // Outline rings, one quad per glyph (made on first draw for the effect they were made for).
  struct Ring {
    UILabelEffect style = UILabelEffect::None;
    float dx = 0, dy = 0, alpha = 0;
    bool withGlyph = false;  // black rings: each quad draws its glyph too
    bool made = false;
    std::vector<Quad> quads;
    std::vector<size_t> copies;  // glyphs with no ring (a full atlas): drawn as shifted copies
  } ring;
  // One box per linked character, so a link that wraps over several lines needs no special case.
  struct LinkBox {
    UIRectF rect;
    int link;
  };
  std::vector<LinkBox> linkBoxes;
  std::vector<Link> links;
  std::vector<Color> colors;
  std::vector<std::string> lines;
  Vector2 printed{0, 0};
  int finalSize = 0;
};

UILabel::UILabel() : layout_(std::make_unique<Layout>()) {}
UILabel::~UILabel() = default;

Texture* UILabel::mainTexture() const {
  const UIFont* f = font ? font.get() : UIFont::Default().get();
  return f ? f->texture() : nullptr;
}

Vector2 UILabel::printedSize() {
  EnsureLayout();
  return layout_->printed;
}

int UILabel::lineCount() {
  EnsureLayout();
  return int(layout_->lines.size());
}

std::vector<std::string> UILabel::printedLines() {
  EnsureLayout();
  return layout_->lines;
}

int UILabel::finalFontSize() {
  EnsureLayout();
  return layout_->finalSize;
}

void UILabel::EnsureLayout() {
  UIFont* f = font ? font.get() : UIFont::Default().get();
  Layout& L = *layout_;
  // `width` and `height` are compared with the values left by the last layout, so overwriting the
  // size of a resizing label lays it out again. The quads hold atlas pixels, so a new font
  // generation rebuilds them too.
  if (L.text == text && L.fontSize == fontSize && L.width == width && L.height == height &&
      L.overflow == overflowMethod && L.alignment == alignment && L.pivot == pivot && L.spacingX == spacingX &&
      L.spacingY == spacingY && L.maxLines == maxLineCount && L.encoding == supportEncoding && L.font == f &&
      L.generation == (f ? f->generation() : 0))
    return;

  // Markup to characters.
  const std::vector<char32_t> cps = Utf8::Decode(text);
  std::vector<Char> chars;
  chars.reserve(cps.size());
  L.links.clear();
  L.colors.clear();
  std::vector<int> colorStack;
  int link = -1;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (supportEncoding && cps[i] == '[') {
      // "[FF8000]" gives red 255/255, green 128/255 and blue 0. With a bad digit the text falls
      // through to the other tags and, matching none, is printed as it stands.
      if (i + 7 < cps.size() && cps[i + 7] == ']') {
        int v[6], ok = 1;
        for (int k = 0; k < 6; ++k) ok &= (v[k] = HexDigit(cps[i + 1 + k])) >= 0;
        if (ok) {
          L.colors.push_back(Color(float(v[0] * 16 + v[1]) / 255.0f, float(v[2] * 16 + v[3]) / 255.0f,
                                   float(v[4] * 16 + v[5]) / 255.0f));
          colorStack.push_back(int(L.colors.size()) - 1);
          // Only seven, as the loop's own step passes the closing bracket; the other tags count
          // the same way.
          i += 7;
          continue;
        }
      }
      if (Matches(cps, i, "[-]")) {
        // Returns to the enclosing colour, so runs nest; a stray [-] is swallowed without effect.
        if (!colorStack.empty()) colorStack.pop_back();
        i += 2;
        continue;
      }
      if (Matches(cps, i, "[url=")) {
        size_t end = i + 5;
        while (end < cps.size() && cps[end] != ']') ++end;
        // With no closing bracket this is no tag, and the characters are printed.
        if (end < cps.size()) {
          L.links.push_back(
              {Utf8::Encode(std::vector<char32_t>(cps.begin() + long(i) + 5, cps.begin() + long(end))), ""});
          link = int(L.links.size()) - 1;
          i = end;
          continue;
        }
      }
      if (Matches(cps, i, "[/url]")) {
        // Links do not nest: a second [url=] replaces the first, and one [/url] ends linking
        // altogether.
        link = -1;
        i += 5;
        continue;
      }
      bool skipped = false;
      // These style tags are removed from the text but change nothing in how it is drawn.
      for (const char* tag : {"[b]", "[/b]", "[i]", "[/i]", "[u]", "[/u]", "[s]", "[/s]"})
        if (Matches(cps, i, tag)) {
          i += std::char_traits<char>::length(tag) - 1;
          skipped = true;
          break;
        }
      if (skipped) continue;
    }
    chars.push_back({cps[i], colorStack.empty() ? -1 : colorStack.back(), link});
    if (link >= 0) Utf8::Append(L.links[size_t(link)].text, cps[i]);
  }

  const bool wrap = overflowMethod != UILabelOverflow::ResizeFreely;
  struct Placed {
    size_t index;
    float x;
    const UIGlyph* glyph;
  };
  struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
  };
  std::vector<Line> lines;
  int size = std::max(1, fontSize);

  // Lays the characters out at one size; returns the lines.
  auto layoutAt = [&](int px) {
    // Begins with one line, so the result is never empty, even without a font or characters.
    std::vector<Line> out(1);
    if (!f) return out;
    const float s = float(px) / f->bakeSize();
    auto advanceOf = [&](const Placed& p) { return p.glyph->advance * s; };
    // When wrapping, trailing spaces are removed so that they do not shift centred or
    // right-aligned lines. The width ends at the last glyph's advance, without the spacingX that
    // would follow it.
    auto finish = [&](Line& line) {
      if (wrap)
        while (!line.glyphs.empty() && chars[line.glyphs.back().index].cp == ' ') line.glyphs.pop_back();
      line.width = line.glyphs.empty() ? 0 : line.glyphs.back().x + advanceOf(line.glyphs.back());
    };
    float x = 0;
    long lastBreak = -1;  // glyph index in the line after which a break is allowed
    char32_t prev = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      const char32_t c = chars[i].cp;
      if (c == '\n') {
        finish(out.back());
        out.emplace_back();
        x = 0, lastBreak = -1, prev = 0;
        continue;
      }
      const UIGlyph& g = f->GetGlyph(c);
      const float adv = g.advance * s;
      float kern = prev ? f->Kerning(prev, c) * s : 0.0f;
      // A space never starts a new line; it may hang over the edge and is trimmed later. The first
      // glyph of a line is always accepted, so a width narrower than one glyph still makes
      // progress. With width 100, x at 90 and an advance of 12, 102 exceeds 100.01 and the line
      // breaks; the 0.01 absorbs rounding.
      if (wrap && width > 0 && !out.back().glyphs.empty() && c != ' ' && x + kern + adv > width + 0.01f) {
        // Break at the last opportunity; a word longer than the line breaks before this character.
        std::vector<Placed> carry;
        Line& line = out.back();
        // In "ab cde" overflowing at 'e', lastBreak is 2, the space: 'c' and 'd' are carried down
        // and "ab " stays, trimmed to "ab". An ideograph may itself start a line, so nothing is
        // carried for it.
        if (!IsWide(c) && lastBreak >= 0) {
          carry.assign(line.glyphs.begin() + lastBreak + 1, line.glyphs.end());
          line.glyphs.resize(size_t(lastBreak) + 1);
        }
        // Has to come before emplace_back(), which may move the lines and leave `line` dangling.
        finish(line);
        out.emplace_back();
        x = 0;
        prev = 0;
        // Carried glyphs are placed again from x = 0, and the first loses its kerning against the
        // glyph left on the line above.
        for (Placed p : carry) {
          const float k = prev ? f->Kerning(prev, chars[p.index].cp) * s : 0.0f;
          p.x = x + k;
          x = p.x + advanceOf(p) + spacingX;
          prev = chars[p.index].cp;
          out.back().glyphs.push_back(p);
        }
        // Everything carried came after the last break, so the new line holds no break opportunity
        // yet.
        lastBreak = -1;
        // The previous character has changed, so the kerning worked out above no longer applies;
        // it is 0 if nothing was carried.
        kern = prev ? f->Kerning(prev, c) * s : 0.0f;
      }
      out.back().glyphs.push_back({i, x + kern, &g});
      x += kern + adv + spacingX;
      if (c == ' ' || IsWide(c)) lastBreak = long(out.back().glyphs.size()) - 1;
      prev = c;
    }
    finish(out.back());
    // Cut here, before the fit tests, so ShrinkContent only has to fit the lines that are kept.
    if (maxLineCount > 0 && int(out.size()) > maxLineCount) out.resize(size_t(maxLineCount));
    return out;
  };
  // Spacing lies only between lines: 3 lines at size 30 with spacingY 4 are 3 * 30 + 2 * 4 = 98
  // high.
  auto blockHeight = [&](size_t n, int px) { return n == 0 ? 0.0f : float(n) * float(px) + float(n - 1) * spacingY; };
  auto blockWidth = [&](const std::vector<Line>& ls) {
    float w = 0;
    for (const auto& l : ls) w = std::max(w, l.width);
    return w;
  };

  lines = layoutAt(size);
  if (chars.empty()) lines.clear();  // nothing printed, no empty line
  // Shrinking wraps the text anew at each smaller size, as the breaks move, and stops at 1 even if
  // it still does not fit. ClampContent keeps the first line even when that is taller than the
  // rectangle.
  if (overflowMethod == UILabelOverflow::ShrinkContent) {
    while (size > 1 && (blockHeight(lines.size(), size) > height + 0.01f || blockWidth(lines) > width + 0.01f)) {
      --size;
      lines = layoutAt(size);
    }
  } else if (overflowMethod == UILabelOverflow::ClampContent) {
    while (lines.size() > 1 && blockHeight(lines.size(), size) > height + 0.01f) lines.pop_back();
  }
  const float bw = blockWidth(lines), bh = blockHeight(lines.size(), size);
  // Rounded up so the text is never larger than its widget, and done before localRect() so that
  // the block is placed in the new size.
  if (overflowMethod == UILabelOverflow::ResizeFreely) {
    width = std::ceil(bw);
    height = std::ceil(bh);
  } else if (overflowMethod == UILabelOverflow::ResizeHeight) {
    height = std::ceil(bh);
  }

  // Place the block in the rectangle.
  const UIRectF r = localRect();
  // Y runs upward, so this is the block's upper edge. For a middle pivot, a rectangle from -50 to
  // 50 and a block 60 high give 0 + 30 = 30.
  float top = r.yMax;
  if (pivot == UIPivot::Left || pivot == UIPivot::Center || pivot == UIPivot::Right)
    top = (r.yMin + r.yMax) * 0.5f + bh * 0.5f;
  else if (pivot == UIPivot::BottomLeft || pivot == UIPivot::Bottom || pivot == UIPivot::BottomRight)
    top = r.yMin + bh;
  UILabelAlignment align = alignment;
  if (align == UILabelAlignment::Automatic) {
    if (pivot == UIPivot::TopLeft || pivot == UIPivot::Left || pivot == UIPivot::BottomLeft)
      align = UILabelAlignment::Left;
    else if (pivot == UIPivot::TopRight || pivot == UIPivot::Right || pivot == UIPivot::BottomRight)
      align = UILabelAlignment::Right;
    else
      align = UILabelAlignment::Center;
  }

  L.quads.clear();
  L.linkBoxes.clear();
  L.lines.clear();
  if (f) {
    const float s = float(size) / f->bakeSize();
    const float ascent = f->ascent() * s, descent = f->descent() * s;
    const float em = ascent - descent;
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      float x0 = r.xMin;
      if (align == UILabelAlignment::Center) x0 = (r.xMin + r.xMax) * 0.5f - line.width * 0.5f;
      if (align == UILabelAlignment::Right) x0 = r.xMax - line.width;
      const float lineTop = top - float(li) * (float(size) + spacingY);
      // Centres the font's ascent-to-descent span in the line height. With size 30, ascent 22 and
      // descent -6 the span is 28, so 1 is left above and below, and the baseline lies 1 + 22 = 23
      // under the line's top.
      const float baseline = lineTop - (float(size) - em) * 0.5f - ascent;
      std::string lineText;
      for (const Placed& p : line.glyphs) {
        const Char& ch = chars[p.index];
        Utf8::Append(lineText, ch.cp);
        const UIGlyph& g = *p.glyph;
        const float gx = x0 + p.x;
        // A glyph without pixels gets no quad but still counts in the line's text and in its link.
        if (g.pw > 0)
          L.quads.push_back({gx + g.x0 * s, baseline + g.y0 * s, gx + g.x1 * s, baseline + g.y1 * s, g.px, g.py, g.pw,
                             g.ph, ch.color, ch.cp, gx, baseline});
        // The box spans the full line height and the advance plus spacingX, not the glyph's ink,
        // so gaps between letters react to clicks too.
        if (ch.link >= 0)
          L.linkBoxes.push_back({{gx, lineTop - float(size), gx + g.advance * s + spacingX, lineTop}, ch.link});
      }
      L.lines.push_back(std::move(lineText));
    }
  }
  L.scale = f ? float(size) / f->bakeSize() : 1.0f;
  // The ring's entries were made from the old quads, so the next outlined draw has to build them
  // again.
  L.ring.made = false;
  L.printed = {bw, bh};
  L.finalSize = size;
  // The inputs are stored last, after the resizing modes have written `width` and `height`;
  // otherwise their own writes would look like a change on the next call.
  L.text = text;
  L.fontSize = fontSize;
  L.width = width;
  L.height = height;
  L.overflow = overflowMethod;
  L.alignment = alignment;
  L.pivot = pivot;
  L.spacingX = spacingX;
  L.spacingY = spacingY;
  L.maxLines = maxLineCount;
  L.encoding = supportEncoding;
  L.font = f;
  L.generation = f ? f->generation() : 0;
}

void UILabel::Fill(UIGeometry& geometry, float finalAlpha) {
  EnsureLayout();
  UIFont* f = font ? font.get() : UIFont::Default().get();
  const Texture* tex = mainTexture();
  if (!f || !tex || layout_->quads.empty()) return;
  const bool outline = effectStyle == UILabelEffect::Outline || effectStyle == UILabelEffect::Outline8;
  if (outline) EnsureRing(*f);  // may grow the atlas: texture coordinates are taken after
  const float iw = 1.0f / float(tex->width()), ih = 1.0f / float(tex->height());
  auto quad = [&](const Layout::Quad& q, float dx, float dy, const Color& c) {
    // Atlas rows run downward while local y runs upward, so the quad's lower edge takes py + ph
    // and its upper edge py.
    geometry.AddQuad(q.x0 + dx, q.y0 + dy, q.x1 + dx, q.y1 + dy, float(q.px) * iw, float(q.py + q.ph) * ih,
                     float(q.px + q.pw) * iw, float(q.py) * ih, c);
  };
  const Color shade{effectColor.r, effectColor.g, effectColor.b, effectColor.a * finalAlpha};
  auto copies = [&](float dx, float dy) {
    for (size_t i : layout_->ring.copies) quad(layout_->quads[i], dx, dy, shade);
  };
  // A markup colour multiplies the widget's colour, so on a white label it shows unchanged and on
  // a black one it stays black.
  auto glyphColor = [&](const Layout::Quad& q) {
    const Color c = q.color >= 0 ? layout_->colors[size_t(q.color)] : Color::white();
    // The colour's alpha is in finalAlpha already.
    return Color{c.r * color.r, c.g * color.g, c.b * color.b, finalAlpha};
  };
  const Layout::Ring& ring = layout_->ring;
  const float ex = effectDistance.x, ey = effectDistance.y;
  switch (effectStyle) {
    case UILabelEffect::None:
      break;
    case UILabelEffect::Shadow:
      // effectDistance.y points down and local y up, hence the minus sign.
      for (const auto& q : layout_->quads) quad(q, ex, -ey, shade);
      break;
    case UILabelEffect::Outline:
    case UILabelEffect::Outline8: {
      // The ring's coverage holds the effect colour's alpha already.
      const Color ringColor{effectColor.r, effectColor.g, effectColor.b, finalAlpha};
      for (const auto& q : ring.quads) quad(q, 0, 0, ring.withGlyph ? glyphColor(q) : ringColor);
      for (auto [dx, dy] : {std::pair{ex, ey}, {-ex, ey}, {ex, -ey}, {-ex, -ey}}) copies(dx, dy);
      if (effectStyle == UILabelEffect::Outline8)
        for (auto [dx, dy] : {std::pair{ex, 0.0f}, {-ex, 0.0f}, {0.0f, ey}, {0.0f, -ey}}) copies(dx, dy);
      if (ring.withGlyph) {
        // Glyph and ring are drawn as one; only the glyphs with no ring are left.
        for (size_t i : ring.copies) quad(layout_->quads[i], 0, 0, glyphColor(layout_->quads[i]));
        return;
      }
      break;
    }
  }
  for (const auto& q : layout_->quads) quad(q, 0, 0, glyphColor(q));
}

void UILabel::EnsureRing(UIFont& f) {
  Layout::Ring& R = layout_->ring;
  const float s = layout_->scale;
  // Only for black can ring and glyph share one quad: tinting it with the glyph's colour leaves
  // the black part black.
  const bool withGlyph = effectColor.r <= 0 && effectColor.g <= 0 && effectColor.b <= 0;
  // The effect's colour is not compared beyond black or not, since Fill() applies it while
  // drawing; only its alpha goes into the ring.
  if (R.made && R.style == effectStyle && R.dx == effectDistance.x && R.dy == effectDistance.y &&
      R.alpha == effectColor.a && R.withGlyph == withGlyph)
    return;
  R.made = true;
  R.withGlyph = withGlyph;
  R.style = effectStyle;
  R.dx = effectDistance.x, R.dy = effectDistance.y, R.alpha = effectColor.a;
  R.quads.clear();
  R.copies.clear();
  const bool eight = effectStyle == UILabelEffect::Outline8;
  for (size_t i = 0; i < layout_->quads.size(); ++i) {
    const Layout::Quad& q = layout_->quads[i];
    // Distances are turned from virtual pixels into bake-size ones: at scale 0.5 a distance of 1.5
    // asks for 3.
    const UIGlyph* g = f.GetOutlineGlyph(q.cp, R.dx / s, R.dy / s, eight, R.alpha, withGlyph);
    if (!g) {
      R.copies.push_back(i);
      continue;
    }
    R.quads.push_back({q.penX + g->x0 * s, q.baseline + g->y0 * s, q.penX + g->x1 * s, q.baseline + g->y1 * s, g->px,
                       g->py, g->pw, g->ph, q.color, q.cp, q.penX, q.baseline});
  }
}

std::string UILabel::GetUrlAtLocalPosition(Vector2 local) {
  EnsureLayout();
  for (const auto& b : layout_->linkBoxes)
    if (b.rect.Contains(local)) return layout_->links[size_t(b.link)].id;
  return {};
}

std::string UILabel::GetUrlAtPosition(Vector2 uiPoint) {
  return GetUrlAtLocalPosition(UIToLocal(gameObject(), uiPoint));
}

void UILabel::OnClick(const UIPointerEvent& e) {
  EnsureLayout();
  const Vector2 local = UIToLocal(gameObject(), e.position);
  for (const auto& b : layout_->linkBoxes)
    if (b.rect.Contains(local)) {
      // The link and the handler list are copied because a handler may set new text or edit the
      // list, and a new layout clears the links.
      const Link link = layout_->links[size_t(b.link)];
      auto handlers = onClickLink;
      for (auto& h : handlers)
        if (h) h(link.id, link.text);
      return;
    }
}
