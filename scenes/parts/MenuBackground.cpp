#include "scenes/parts/MenuBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "scenes/parts/MenuLayout.h"
#include "screens/SetBGPic.h"

using namespace UIKit;
using MenuLayout::kListY;

UISprite* BuildMenuBackground(GameObject* ui) {
  // Background: the current song's cover, dimmed, with a glow that breathes with the music.
  // The shade over the cover is folded into the picture (cover * tint * (1 - a) + shade * a):
  // one full-screen layer instead of two. Where there is no picture (no cover yet, or a
  // window wider than it) the same shade over black lies under it.
  const Color tint{0.45f, 0.42f, 0.55f, 1}, shade{0.04f, 0.02f, 0.1f, 1};
  const float shadeAlpha = 0.62f, keep = 1 - shadeAlpha;
  UITexture* bg = Picture(ui, "BG", {0, 0}, {1280, 1280}, 0);
  bg->color = {tint.r * keep, tint.g * keep, tint.b * keep, 1};
  bg->addColor = {shade.r * shadeAlpha, shade.g * shadeAlpha, shade.b * shadeAlpha, 0};
  bg->gameObject()->AddComponent<SetBGPic>();
  Sprite(ui, "Shade", {0, 0}, {2400, 2400}, "white",
         {shade.r * shadeAlpha, shade.g * shadeAlpha, shade.b * shadeAlpha, 1}, -1);
  return Sprite(ui, "lightCenter1", {0, kListY + 50}, {620, 620}, "circle", UITheme::Current().menuGlow, 2);
}
