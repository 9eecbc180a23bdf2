#include "engine/ui/UISprite.h"

#include <algorithm>

#include "engine/ui/UIAtlas.h"

namespace {
const UIAtlas& AtlasOf(const std::shared_ptr<UIAtlas>& a) { return a ? *a : *UIAtlas::Default(); }
}  // namespace

const UISpriteData* UISprite::sprite() const { return AtlasOf(atlas).GetSprite(spriteName); }

void UISprite::MakePixelPerfect() {
  if (const UISpriteData* s = sprite()) SetDimensions(float(s->width), float(s->height));
}

Texture* UISprite::mainTexture() const { return AtlasOf(atlas).texture(); }

void UISprite::Fill(UIGeometry& geometry, float finalAlpha) {
  const UISpriteData* s = sprite();
  const Texture* tex = mainTexture();
  if (!s || !tex) return;
  Color c = color;
  c.a = finalAlpha;
  const float iw = 1.0f / float(tex->width()), ih = 1.0f / float(tex->height());
  // Texture coordinates: v grows downwards with the atlas rows.
  const float u0 = float(s->x) * iw, u1 = float(s->x + s->width) * iw;
  const float vTop = float(s->y) * ih, vBottom = float(s->y + s->height) * ih;
  UIRectF r = localRect();

  if (type == UISpriteType::Sliced && s->hasBorder()) {
    // A sprite smaller than its borders shrinks all four by one factor, so rounded corners stay
    // round (a thin bar gets semicircular ends, not pointed ones).
    const float across = float(s->borderLeft + s->borderRight), up = float(s->borderBottom + s->borderTop);
    float k = 1;
    if (across > 0) k = std::min(k, r.width() / across);
    if (up > 0) k = std::min(k, r.height() / up);
    const float bl = float(s->borderLeft) * k, br = float(s->borderRight) * k;
    const float bb = float(s->borderBottom) * k, bt = float(s->borderTop) * k;
    const float xs[4] = {r.xMin, r.xMin + bl, r.xMax - br, r.xMax};
    const float ys[4] = {r.yMin, r.yMin + bb, r.yMax - bt, r.yMax};
    const float us[4] = {u0, u0 + float(s->borderLeft) * iw, u1 - float(s->borderRight) * iw, u1};
    const float vs[4] = {vBottom, vBottom - float(s->borderBottom) * ih, vTop + float(s->borderTop) * ih, vTop};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
        geometry.AddQuad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1], c);
      }
    return;
  }

  float qu0 = u0, qu1 = u1, qvb = vBottom, qvt = vTop;
  if (type == UISpriteType::Filled) {
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillDirection == UIFillDirection::Horizontal) {
      if (!invert) {
        r.xMax = r.xMin + r.width() * f;
        qu1 = u0 + (u1 - u0) * f;
      } else {
        r.xMin = r.xMax - r.width() * f;
        qu0 = u1 - (u1 - u0) * f;
      }
    } else {
      if (!invert) {
        r.yMax = r.yMin + r.height() * f;
        qvt = vBottom + (vTop - vBottom) * f;
      } else {
        r.yMin = r.yMax - r.height() * f;
        qvb = vTop - (vTop - vBottom) * f;
      }
    }
  }
  // A large round sprite drawn whole: only the polygon round its visible part, with the
  // quad's own positions and texture coordinates, so the pixels it fills look the same. A
  // small one stays a quad: its few spared pixels cost less than the extra triangles.
  constexpr float kFanArea = 128 * 128;
  if (type == UISpriteType::Simple && !s->outline.empty() && r.width() * r.height() >= kFanArea) {
    std::vector<UIVertex> fan;
    fan.reserve(s->outline.size());
    const uint8_t cr = UIGeometry::ToByte(c.r), cg = UIGeometry::ToByte(c.g), cb = UIGeometry::ToByte(c.b),
                  ca = UIGeometry::ToByte(c.a);
    for (const Vector2& p : s->outline)
      fan.push_back({r.xMin + p.x * r.width(), r.yMax - p.y * r.height(), u0 + p.x * (u1 - u0),
                     vTop + p.y * (vBottom - vTop), cr, cg, cb, ca});
    geometry.AddFan(fan);
    return;
  }
  geometry.AddQuad(r.xMin, r.yMin, r.xMax, r.yMax, qu0, qvb, qu1, qvt, c);
}
