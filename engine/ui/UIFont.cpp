/*
 * Turns font outlines into pixels of one texture on demand and hands out quads that refer to it. A
 * request goes through a cache keyed by code point (for outlines, by shape as well); a miss picks
 * the main or the fallback font, reserves a rectangle and writes coverage into the alpha channel.
 * Outlines are built from glyph pixels already in the atlas, so the glyph is baked first. Both
 * kinds share the pen and its rows, which only move forward, so no rectangle is reused and growing
 * the atlas changes its height alone.
 */
#include "engine/ui/UIFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"
#include "engine/core/Resources.h"


namespace {
constexpr int kAtlasWidth = 1024;
// Room for the Latin letters, digits and some dozens of CJK glyphs at the default bake
// size; the atlas doubles in height when more are needed.
constexpr int kAtlasStartHeight = 256;
// An empty pixel between neighbours, so that bilinear filtering at a glyph's edge picks up nothing
// from the next one.
constexpr int kPad = 1;
}  // namespace

// The font files are mapped, not read: the CJK fallback is a file of several megabytes of
// which a play uses a few glyphs.
struct UIFont::Impl {
  // Each stbtt_fontinfo points into the mapped bytes beside it, so a mapping must live as long as
  // its info is used.
  MappedFile data;
  stbtt_fontinfo info{};
  MappedFile fallbackData;
  stbtt_fontinfo fallback{};
  bool hasFallback = false;
  float fallbackScale = 1;
};

namespace {
// Offset -1 stands for an empty mapping, which keeps stb from reading it. Index 0 takes the first
// font of a collection.
bool ReadFontFile(const std::string& path, MappedFile& data, stbtt_fontinfo& info) {
  data = MappedFile(path);
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  return offset >= 0 && stbtt_InitFont(&info, data.data(), offset);
}
}  // namespace

UIFont::~UIFont() = default;

std::shared_ptr<UIFont> UIFont::Load(const std::string& path, float bakeSize) {
  MappedFile file(path);
  std::error_code ec;
  // An empty mapping alone is not reported as unopenable: a regular file that maps to nothing goes
  // on to the TrueType error below.
  if (file.empty() && !std::filesystem::is_regular_file(path, ec)) {
    Log::Error("UIFont: cannot open " + path);
    return nullptr;
  }
  auto font = std::shared_ptr<UIFont>(new UIFont());
  font->impl_ = std::make_unique<Impl>();
  // The mapping moves to its final owner before stb is initialised, because the info keeps
  // pointers into these bytes.
  font->impl_->data = std::move(file);
  const MappedFile& d = font->impl_->data;
  const int offset = d.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d.data(), offset)) {
    Log::Error("UIFont: not a TrueType font: " + path);
    return nullptr;
  }
  font->bakeSize_ = bakeSize;
  // The scale makes ascent minus descent equal bakeSize: with 1800 and -600 font units at 40
  // pixels it is 1/60, giving an ascent of 30 and a descent of -10.
  font->scale_ = stbtt_ScaleForPixelHeight(&font->impl_->info, bakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &asc, &desc, &gap);
  font->ascent_ = float(asc) * font->scale_;
  font->descent_ = float(desc) * font->scale_;
  font->lineGap_ = float(gap) * font->scale_;
  Image img;
  img.width = kAtlasWidth;
  img.height = kAtlasStartHeight;
  img.rgba.assign(size_t(img.width) * img.height * 4, 0);
  // White with zero alpha: baking then writes alpha only, and filtering at an edge blends in no
  // dark fringe.
  for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
  font->texture_ =
      std::make_shared<Texture>("glyphs:" + std::filesystem::path(path).filename().string(), std::move(img));
  return font;
}

// Both statics are set up once, on the first call, and a null result is kept too, so nothing is
// retried. The first candidate that exists is the one loaded. The fallback is attached before the
// font is returned, so no glyph has been cached without it.
std::shared_ptr<UIFont> UIFont::Default() {
  static std::shared_ptr<UIFont> font = [] {
    const std::string candidates[] = {Resources::Root() + "/fonts/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const auto& path : candidates) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) return Load(path);
    }
    Log::Error("UIFont: DejaVuSans.ttf not found; labels draw nothing");
    return std::shared_ptr<UIFont>();
  }();
  static const bool withFallback = [] {
    if (!font) return false;
    const std::string candidates[] = {Resources::Root() + "/fonts/wqy-microhei.ttc",
                                      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    for (const auto& path : candidates) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) return font->SetFallback(path);
    }
    Log::Warning("UIFont: wqy-microhei.ttc not found; Chinese text draws as boxes");
    return false;
  }();
  (void)withFallback;
  return font;
}

bool UIFont::SetFallback(const std::string& path) {
  Impl& impl = *impl_;
  // Cleared first because the read overwrites the old mapping and info; after a failure the font
  // simply has no fallback. Glyphs already cached are not baked again.
  impl.hasFallback = false;
  if (!ReadFontFile(path, impl.fallbackData, impl.fallback)) {
    Log::Warning("UIFont: cannot read the fallback font " + path);
    return false;
  }
  impl.fallbackScale = stbtt_ScaleForPixelHeight(&impl.fallback, bakeSize_);
  impl.hasFallback = true;
  return true;
}

bool UIFont::hasFallback() const { return impl_->hasFallback; }

bool UIFont::HasGlyph(char32_t cp) const {
  return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0 ||
         (impl_->hasFallback && stbtt_FindGlyphIndex(&impl_->fallback, int(cp)) != 0);
}

float UIFont::Kerning(char32_t left, char32_t right) const {
  if (left < 32 || right < 32) return 0;
  // No kerning across fonts.
  if (!stbtt_FindGlyphIndex(&impl_->info, int(left)) || !stbtt_FindGlyphIndex(&impl_->info, int(right))) return 0;
  return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * scale_;
}

// The glyph index, font info and scale passed to Bake must belong to the same font. Index 0 is the
// missing-glyph box, used when neither font has the code point. Map nodes do not move on a rehash,
// which keeps returned references valid.
const UIGlyph& UIFont::GetGlyph(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  const int index = stbtt_FindGlyphIndex(&impl_->info, int(cp));
  if (index == 0 && impl_->hasFallback && cp >= 32) {
    const int other = stbtt_FindGlyphIndex(&impl_->fallback, int(cp));
    if (other != 0) return glyphs_.emplace(cp, Bake(cp, &impl_->fallback, impl_->fallbackScale, other)).first->second;
  }
  return glyphs_.emplace(cp, Bake(cp, &impl_->info, scale_, index)).first->second;
}

const UIGlyph* UIFont::GetOutlineGlyph(char32_t cp, float dx, float dy, bool eight, float alpha, bool withGlyph) {
  // Offsets are rounded to sixteenths and alpha to 64ths, so nearly equal requests share an entry:
  // dx 1.53 gives 24, drawn as 1.5. Offsets stop at 255, just under 16 pixels.
  const int qx = std::clamp(int(std::lround(std::fabs(dx) * 16.0f)), 0, 255);
  const int qy = std::clamp(int(std::lround(std::fabs(dy) * 16.0f)), 0, 255);
  const int qa = std::clamp(int(std::lround(alpha * 64.0f)), 0, 64);
  // The fields must not overlap: 21 bits hold any Unicode code point, 8 each offset, 7 the alpha
  // (0 to 64), then one bit for each flag.
  const uint64_t key = uint64_t(cp) | uint64_t(qx) << 21 | uint64_t(qy) << 29 | uint64_t(qa) << 37 |
                       uint64_t(eight ? 1 : 0) << 44 | uint64_t(withGlyph ? 1 : 0) << 45;
  auto it = outlines_.find(key);
  if (it != outlines_.end()) return it->second.pw > 0 ? &it->second : nullptr;

  // Inserted before the work, so each early return below leaves an entry with pw 0, and later
  // calls for the same key return null at once.
  UIGlyph& out = outlines_[key];
  const UIGlyph base = GetGlyph(cp);
  if (base.pw <= 0) return nullptr;
  // The glyph's own coverage, read back from the atlas so the ring hugs exactly what is drawn.
  const int w = base.pw, h = base.ph;
  std::vector<float> src(size_t(w) * h);
  {
    const Image& img = texture_->image();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) src[size_t(y) * w + x] = float(img.pixel(base.px + x, base.py + y)[3]) / 255.0f;
  }
  // Bilinear, as the GPU samples a shifted copy; nothing outside the glyph's pixels.
  auto sample = [&](float fx, float fy) {
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const int x0 = int(x0f), y0 = int(y0f);
    const float tx = fx - x0f, ty = fy - y0f;
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : src[size_t(y) * w + x]; };
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
           (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
  };
  const float ox = float(qx) / 16.0f, oy = float(qy) / 16.0f, a = float(qa) / 64.0f;
  std::vector<std::pair<float, float>> offsets = {{ox, oy}, {-ox, oy}, {ox, -oy}, {-ox, -oy}};
  if (eight) offsets.insert(offsets.end(), {{ox, 0.0f}, {-ox, 0.0f}, {0.0f, oy}, {0.0f, -oy}});
  // The extra pixel leaves an empty border round the furthest copy. An offset of 2.5 gives a pad
  // of 4, so a 10 by 12 glyph takes 18 by 20.
  const int pad = int(std::ceil(std::max(ox, oy))) + 1;
  const int ow = w + 2 * pad, oh = h + 2 * pad;
  int px = 0, py = 0;
  if (!Reserve(ow, oh, px, py)) {
    if (!outlineAtlasFullLogged_) Log::Warning("UIFont: glyph atlas full; outlines drawn as copies");
    outlineAtlasFullLogged_ = true;
    return nullptr;
  }
  Image& img = texture_->EditImage();
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      // Atlas rows grow downwards: a copy moved up by dy reads the glyph dy rows lower.
      float clear = 1.0f;
      // Multiplies what each copy lets through: two full copies at alpha 0.5 leave 0.25 clear, so
      // the ring covers 0.75.
      for (auto [sx, sy] : offsets) clear *= 1.0f - a * sample(float(x - pad) - sx, float(y - pad) + sy);
      uint8_t* p = img.pixel(px + x, py + y);
      if (!withGlyph) {
        p[3] = uint8_t(std::lround((1.0f - clear) * 255.0f));
        continue;
      }
      const int gx = x - pad, gy = y - pad;
      const float g = gx < 0 || gy < 0 || gx >= w || gy >= h ? 0.0f : src[size_t(gy) * w + gx];
      // The glyph lies over the ring. With g 0.5 and clear 0.5, both is 0.75 and the share 170 of
      // 255; share times alpha gives back the glyph's own 0.5.
      const float both = 1.0f - clear * (1.0f - g);
      // Empty pixels are black too, so filtering at the ring's edge blends no white in.
      const uint8_t share = both > 0 ? uint8_t(std::lround(std::min(1.0f, g / both) * 255.0f)) : 0;
      p[0] = p[1] = p[2] = share;
      p[3] = uint8_t(std::lround(both * 255.0f));
    }
  out.advance = base.advance;
  out.px = px, out.py = py, out.pw = ow, out.ph = oh;
  out.x0 = base.x0 - float(pad);
  out.x1 = base.x1 + float(pad);
  out.y0 = base.y0 - float(pad);
  out.y1 = base.y1 + float(pad);
  return &out;
}

// Places rectangles left to right in rows as high as their tallest member, and gives the top left
// pixel inside the padding. Growing resizes the pixel store, so take pixel pointers only after
// this returns.
bool UIFont::Reserve(int w, int h, int& x, int& y) {
  if (penX_ + w + kPad > kAtlasWidth) {
    penX_ = 0;
    penY_ += rowHeight_ + kPad;
    rowHeight_ = 0;
  }
  if (w + kPad > kAtlasWidth) return false;
  // Doubles until the rectangle fits: with the pen at 240 and a height of 30, 271 exceeds 256, so
  // the atlas becomes 512 high. It stops at 4096.
  while (penY_ + h + kPad > texture_->height()) {
    if (texture_->height() >= 4096) return false;
    // Grow downwards; existing glyph pixels keep their place, only the v scale changes.
    Image& img = texture_->EditImage();
    const size_t old = img.rgba.size();
    img.height *= 2;
    img.rgba.resize(size_t(img.width) * img.height * 4, 0);
    for (size_t i = old; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    ++generation_;
  }
  x = penX_ + kPad;
  y = penY_ + kPad;
  penX_ += w + kPad;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

// Returns a glyph with its advance alone when there is nothing to draw or no room, so the text is
// still laid out. GetGlyph caches that result as well, so a full atlas is reported once per code
// point.
UIGlyph UIFont::Bake(char32_t cp, const void* fontInfo, float scale, int glyphIndex) {
  const stbtt_fontinfo* info = static_cast<const stbtt_fontinfo*>(fontInfo);
  UIGlyph g;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info, glyphIndex, &adv, &lsb);
  g.advance = float(adv) * scale;
  if (cp < 32 || cp == ' ' || cp == 0x3000) return g;  // controls and spaces draw nothing
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return g;
  int px = 0, py = 0;
  if (!Reserve(w, h, px, py)) {
    Log::Error("UIFont: glyph atlas full");
    return g;
  }
  std::vector<unsigned char> bitmap(size_t(w) * h);
  stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, scale, scale, glyphIndex);
  Image& img = texture_->EditImage();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixel(px + x, py + y)[3] = bitmap[size_t(y) * w + x];
  g.px = px, g.py = py, g.pw = w, g.ph = h;
  g.x0 = float(x0);
  g.x1 = float(x1);
  // The flip also swaps top and bottom: a box from -20 to 5 in stb's terms becomes y0 -5 and y1
  // 20.
  g.y0 = float(-y1);  // stb's y grows downwards
  g.y1 = float(-y0);
  return g;
}
