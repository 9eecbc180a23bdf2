#pragma once
// A TrueType font whose glyphs are rasterised into a shared atlas texture the first time a
// label uses them, at one bake size, and scaled to each label's size. Any code point the font
// has can be drawn; one it lacks is drawn as the font's missing-glyph box (and laid out with
// its advance). Text is laid out left to
// right with no shaping, so joined scripts (Arabic, Indic) show their isolated forms.
//
// A font may have a fallback font: a code point the font lacks is drawn from the fallback
// (baked into the same atlas, at the same pixel height) when the fallback has it.
//
// The default font is DejaVu Sans, shipped in assets/fonts and copied into the resource folder
// ("fonts/DejaVuSans.ttf") by the build; it covers Latin, Greek, Cyrillic and many symbols, and
// falls back to WenQuanYi Micro Hei (Debian's fonts-wqy-microhei) for Chinese, Japanese and
// Korean. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

struct UIGlyph {
  float advance = 0;                     // pixels at the bake size
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y up
  int px = 0, py = 0, pw = 0, ph = 0;    // atlas pixels (y from the top); pw 0: nothing drawn
};

class UIFont {
 public:
  ~UIFont();
  // A font from a .ttf file; null (and an error line) when it cannot be read.
  static std::shared_ptr<UIFont> Load(const std::string& path, float bakeSize = 40.0f);
  // DejaVu Sans, found under the resource folder, the source tree's assets or the system
  // fonts, in that order; null with an error line (once) when none exists.
  static std::shared_ptr<UIFont> Default();

  float bakeSize() const { return bakeSize_; }
  // Pixels at the bake size; descent is negative.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

  // Draws the code points this font lacks from the font at `path` (a .ttf, or the first font
  // of a .ttc). False (and a warning) when it cannot be read.
  bool SetFallback(const std::string& path);
  bool hasFallback() const;

  // Whether the font or its fallback has the code point.
  bool HasGlyph(char32_t cp) const;
  // The glyph (baked now if new). The reference stays valid until the font is destroyed.
  const UIGlyph& GetGlyph(char32_t cp);
  float Kerning(char32_t left, char32_t right) const;

  // The pixels that copies of the glyph drawn at (+-dx, +-dy) (and, with `eight`, at (+-dx, 0)
  // and (0, +-dy)) cover together, each copy at `alpha`, baked once as one atlas entry: an
  // outline ring drawn as one quad under the glyph instead of four or eight copies. dx and dy
  // are bake-size pixels, y up, and are kept to a sixteenth of a pixel; the entry's quad is
  // relative to the same pen as the glyph's. Null when the glyph draws nothing or the atlas
  // is full (draw the copies then). The pointer stays valid until the font is destroyed.
  //
  // With `withGlyph` the glyph itself is folded in over a black ring: the entry's alpha is
  // what glyph and ring cover together and its colour the glyph's share of that, so one quad
  // in the glyph's colour draws the glyph over its black outline, as the copies and the glyph
  // drawn in turn would.
  const UIGlyph* GetOutlineGlyph(char32_t cp, float dx, float dy, bool eight, float alpha, bool withGlyph = false);

  Texture* texture() const { return texture_.get(); }
  // Raised whenever the atlas is rebuilt larger (cached layouts must be redone).
  int generation() const { return generation_; }

 private:
  UIFont() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float bakeSize_ = 40;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::shared_ptr<Texture> texture_;
  std::unordered_map<char32_t, UIGlyph> glyphs_;
  std::unordered_map<uint64_t, UIGlyph> outlines_;  // by code point, offsets, copies and alpha
  bool outlineAtlasFullLogged_ = false;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  int generation_ = 0;

  UIGlyph Bake(char32_t cp, const void* info, float scale, int glyphIndex);
  bool Reserve(int w, int h, int& x, int& y);
};
