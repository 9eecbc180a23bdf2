/*
 * Builds small UI scenes, steps the world and inspects the draw list that comes out: its batches,
 * vertices, clip rectangles and coordinate mapping. Other tests follow the pixels behind it, from
 * a picture file through a texture that can drop and re-read them, to an atlas that packs sprites
 * and outlines round ones. A change to a widget shows in the list after the next step, so the
 * scene tests step before they look. Tests that load pictures swap the shared resource root and
 * restore it at the end.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/ui/UITestScene.h"

TEST(UIDrawList, BatchesByTextureInDepthOrderAndAppliesAlpha) {
  UITestScene s;
  GameObject* panelGo = GameObject::Create("panel", s.root);
  auto* panel = panelGo->AddComponent<UIPanel>();
  panel->alpha = 0.5f;
  for (int i = 0; i < 10; ++i) {
    // Centres run from y -500 to 400 in steps of 100 and a button is 80 high, so neighbours do not
    // overlap.
    GameObject* b = s.Sprite("button" + std::to_string(i), {0, i * 100.0f - 500}, {300, 80}, 1, panelGo);
    b->GetComponent<UISprite>()->spriteName = "rounded";
    b->GetComponent<UISprite>()->type = UISpriteType::Sliced;
    GameObject* t = GameObject::Create("text", b);
    auto* l = t->AddComponent<UILabel>();
    l->text = "Button";
    // Above the buttons' depth of 1. Sorted by depth, the ten sprites come first and the ten
    // labels after them, so the texture changes once although sprites and labels alternate in the
    // hierarchy.
    l->depth = 2;
  }
  s.tw.Step();
  const UIDrawList& dl = s.ui->drawList();
  ASSERT_EQ(dl.commands.size(), 2u);  // every sprite, then every label
  EXPECT_EQ(dl.commands[0].texture, UIAtlas::Default()->texture());
  EXPECT_EQ(dl.commands[1].texture, UIFont::Default()->texture());
  EXPECT_EQ(dl.commands[0].indexCount, 10u * 9u * 6u);  // nine slices each
  // Half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(dl.vertices[dl.indices[0]].a, 128);         // panel alpha times widget alpha
  EXPECT_FLOAT_EQ(dl.virtualHeight, 1280.0f);
  EXPECT_EQ(s.ui->drawnWidgetCount(), 20);

  panel->SetEnabled(false);
  s.tw.Step();
  EXPECT_TRUE(s.ui->drawList().commands.empty());
}

TEST(UIDrawList, ClipsCullsAndFollowsTheWindow) {
  UITestScene s;
  GameObject* panelGo = GameObject::Create("list", s.root);
  auto* panel = panelGo->AddComponent<UIPanel>();
  panel->clipping = true;
  // Centre and size, not corners: 400 wide around 0 gives the left edge of -200 expected below.
  panel->clipRange = {0, 0, 400, 400};
  s.Sprite("inside", {0, 0}, {100, 100}, 0, panelGo);
  s.Sprite("outside", {1000, 0}, {100, 100}, 0, panelGo);
  // Parented outside the panel, so it is not clipped. It shares the atlas texture with "inside",
  // yet the differing clip state needs a second command.
  GameObject* free = s.Sprite("free", {0, 500}, {10, 10}, 0);
  free->GetComponent<UISprite>()->color = Color(1, 0, 0, 1);
  s.tw.Step();
  const UIDrawList& dl = s.ui->drawList();
  ASSERT_EQ(dl.commands.size(), 2u);
  EXPECT_TRUE(dl.commands[1].clipped);
  EXPECT_FLOAT_EQ(dl.commands[1].clip.xMin, -200.0f);
  EXPECT_EQ(s.ui->drawnWidgetCount(), 2);  // "outside" is culled
  // This sprite is drawn first, and its first vertex is the lower left corner: half of 10 taken
  // from (0, 500) gives (-5, 495).
  EXPECT_FLOAT_EQ(dl.vertices[0].x, -5.0f);
  EXPECT_FLOAT_EQ(dl.vertices[0].y, 495.0f);

  // A landscape window shows more virtual pixels sideways; the screen stays 2 units high.
  s.ui->SetScreenSize(1280, 720);
  s.tw.Step();
  EXPECT_FLOAT_EQ(s.ui->drawList().virtualHeight, 1280.0f);
  // The height stays at 1280 and the width follows the window's shape: 1280 * 1280 / 720 is about
  // 2275.6.
  EXPECT_NEAR(s.ui->drawList().virtualWidth, 1280.0f * 1280.0f / 720.0f, 0.01f);
  // 1280 virtual pixels span 2 world units, which makes 640 to the unit, so y 500 lands at
  // 0.78125.
  EXPECT_NEAR(free->transform().position().y, 500.0f / 640.0f, 1e-5);
  // Screen pixels map to virtual pixels around the centre.
  EXPECT_NEAR(s.ui->ScreenToUI({640, 360 + 0.5625f * 100}).y, 100.0f, 1e-3);
}

TEST(UITexture, MissingResourceShowsNothing) {
  UITestScene s;
  GameObject* go = GameObject::Create("icon", s.root);
  auto* tex = go->AddComponent<UITexture>();
  EXPECT_FALSE(tex->Load("icon/99-not-there"));
  EXPECT_EQ(tex->mainTexture(), nullptr);
  Image img;
  img.width = img.height = 2;
  img.rgba.assign(16, 255);
  // A failed load does not spoil the widget: a texture made in code can still be put in and drawn.
  tex->SetTexture(std::make_shared<Texture>("made", img));
  s.tw.Step();
  ASSERT_EQ(s.ui->drawList().commands.size(), 1u);
  EXPECT_EQ(s.ui->drawList().commands[0].texture, tex->mainTexture());
}

TEST(UITexture, LoadsAPictureResourceByPath) {
  UITestScene s;
  const std::string saved = Resources::Root();
  const auto dir = std::filesystem::temp_directory_path() / ("ui_tex_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "icon");
  // Red, green and blue opaque, then white at alpha 128. The one odd alpha sits at (1, 1), so
  // reading it back there shows that alpha survives and that rows and columns are in place.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  ASSERT_NE(stbi_write_png((dir / "icon/03.png").c_str(), 2, 2, 4, pixels, 8), 0);
  Resources::SetRoot(dir.string());
  GameObject* go = GameObject::Create("texIcon", s.root);
  auto* tex = go->AddComponent<UITexture>();
  EXPECT_TRUE(tex->Load("icon/03"));
  ASSERT_NE(tex->mainTexture(), nullptr);
  EXPECT_EQ(tex->mainTexture()->width(), 2);
  EXPECT_EQ(tex->mainTexture()->image().pixel(1, 1)[3], 128);
  EXPECT_EQ(UITexture::LoadTexture("icon/03").get(), tex->mainTexture());  // shared while held
  Resources::SetRoot(saved);
  std::filesystem::remove_all(dir);
}

// Two 30-wide sprites fill a 64-wide row, and a third needs a new one. Two rows of 12 do not fit
// in 16, so the height doubles to 32.
TEST(UIAtlas, GrowsDownwardsKeepingItsSpritesUntilFourTimesItsWidth) {
  UIAtlas atlas("grow", 64, 16);
  Image red{30, 12, std::vector<uint8_t>(30 * 12 * 4, 0)};
  for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
  ASSERT_TRUE(atlas.AddSprite("a", red));
  // A copy, so that it still holds the old position after the atlas has been changed by later
  // additions.
  const UISpriteData first = *atlas.GetSprite("a");
  ASSERT_TRUE(atlas.AddSprite("b", red));
  ASSERT_TRUE(atlas.AddSprite("c", red));  // a second row: the atlas grows
  EXPECT_EQ(atlas.texture()->height(), 32);
  EXPECT_EQ(atlas.texture()->width(), 64);
  const UISpriteData* a = atlas.GetSprite("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->y, first.y);
  // The far corner of the 30 by 12 sprite; a copy cut short while growing would show here.
  EXPECT_EQ(atlas.texture()->image().pixel(a->x + 29, a->y + 11)[0], 255);  // its pixels stayed
  const UISpriteData* c = atlas.GetSprite("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(atlas.texture()->image().pixel(c->x, c->y)[3], 255);
  EXPECT_EQ(atlas.texture()->image().pixel(c->x + 31, c->y)[3], 0);  // the new rows are clear

  // No room in either row: the first has 60 of its 64 columns taken, and from the second, at row
  // 12 or lower, 250 more rows would pass 256.
  Image tall{8, 250, std::vector<uint8_t>(8 * 250 * 4, 255)};
  EXPECT_FALSE(atlas.AddSprite("tall", tall));  // 256 is as high as it goes
  EXPECT_EQ(atlas.GetSprite("tall"), nullptr);
  EXPECT_EQ(atlas.texture()->height(), 32);  // nor grew for nothing
}

TEST(UITexture, PixelsGivenUpAfterUploadAreDecodedAgainFromTheFile) {
  UITestScene s;
  const std::string saved = Resources::Root();
  const std::string dir = ::testing::TempDir() + "sb_uitexture_release_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  // The first texel is given and the rest are zero, so a green of 20 at (0, 0) has to come from
  // the file.
  const uint8_t px[4 * 4 * 4] = {10, 20, 30, 255};
  ASSERT_TRUE(stbi_write_png((dir + "/pic.png").c_str(), 4, 4, 4, px, 16));
  Resources::SetRoot(dir);
  std::shared_ptr<Texture> tex = UITexture::LoadTexture("pic");
  ASSERT_NE(tex, nullptr);
  ASSERT_TRUE(tex->hasSource());
  tex->ReleasePixels();  // what the renderer does once the driver holds them
  EXPECT_FALSE(tex->holdsPixels());
  EXPECT_EQ(tex->width(), 4);
  // Asking for the image is what brings the pixels back; the size was known without them.
  EXPECT_EQ(tex->image().pixel(0, 0)[1], 20);
  EXPECT_TRUE(tex->holdsPixels());
  // A file gone by then leaves the texture transparent at its size, never short of pixels.
  tex->ReleasePixels();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(tex->image().rgba.size(), 4u * 4u * 4u);
  EXPECT_EQ(tex->image().pixel(0, 0)[3], 0);
  // An edited texture keeps its pixels from then on.
  tex->EditImage().pixel(1, 1)[0] = 99;
  // The file no longer matches an edited picture, so there is nothing to decode again and the
  // release below has to leave the pixels alone.
  EXPECT_FALSE(tex->hasSource());
  tex->ReleasePixels();
  EXPECT_EQ(tex->image().pixel(1, 1)[0], 99);
  Resources::SetRoot(saved);
}

TEST(UIAtlas, ARoundSpriteDrawnLargeFillsOnlyThePolygonRoundWhatShows) {
  // Every bilinear sample of the sprite with any alpha lies inside its outline, so the fan
  // fills every pixel the quad would have shown; a large one is drawn as the fan, a small one
  // as its quad.
  const UIAtlas& atlas = *UIAtlas::Default();
  const Image& img = atlas.texture()->image();
  int round = 0;
  for (const std::string& name : atlas.spriteNames()) {
    SCOPED_TRACE(name);
    const UISpriteData& s = *atlas.GetSprite(name);
    if (s.outline.empty()) continue;
    ++round;
    // The point is inside when it lies on the same side of each edge, told by the sign of the
    // cross product. A point exactly on an edge's line gives 0 and does not decide. Outline
    // corners are fractions of the sprite's size, so callers divide texels by width and height
    // first.
    auto inside = [&](float fx, float fy) {  // convex, either winding
      int sign = 0;
      for (size_t i = 0; i < s.outline.size(); ++i) {
        const Vector2 a = s.outline[i], b = s.outline[(i + 1) % s.outline.size()];
        const float cross = (b.x - a.x) * (fy - a.y) - (b.y - a.y) * (fx - a.x);
        if (cross == 0) continue;
        if (sign == 0) sign = cross > 0 ? 1 : -1;
        if ((cross > 0 ? 1 : -1) != sign) return false;
      }
      return true;
    };
    // Held to the sprite's own rectangle, so that an edge sample repeats the border texel and does
    // not pick up a neighbour in the atlas.
    auto alphaAt = [&](int x, int y) {
      x = std::clamp(x, 0, s.width - 1), y = std::clamp(y, 0, s.height - 1);
      return img.pixel(s.x + x, s.y + y)[3];
    };
    for (int sy = 0; sy < s.height * 4; ++sy)
      for (int sx = 0; sx < s.width * 4; ++sx) {
        // A sample point in texels, and the four texel centres a bilinear read mixes.
        const float px = (float(sx) + 0.5f) / 4, py = (float(sy) + 0.5f) / 4;
        // Texel centres lie at halves, hence the shift. The first sample, 0.125, gives -0.375, and
        // floor makes that -1 where a plain cast would make it 0.
        const int tx = int(std::floor(px - 0.5f)), ty = int(std::floor(py - 0.5f));
        const bool seen = alphaAt(tx, ty) || alphaAt(tx + 1, ty) || alphaAt(tx, ty + 1) || alphaAt(tx + 1, ty + 1);
        if (seen && !inside(px / float(s.width), py / float(s.height)))
          FAIL() << "visible sample outside the outline at " << px << ", " << py;
      }
  }
  EXPECT_GE(round, 2);  // the disc and the ring at least
  ASSERT_FALSE(atlas.GetSprite("circle")->outline.empty());
  ASSERT_TRUE(atlas.GetSprite("rounded")->outline.empty());

  UITestScene scene;
  GameObject* big = scene.Sprite("glow", {0, 0}, {620, 620}, 1);
  big->GetComponent<UISprite>()->spriteName = "circle";
  GameObject* small = scene.Sprite("dot", {0, 0}, {40, 40}, 2);
  small->GetComponent<UISprite>()->spriteName = "circle";
  scene.tw.Step();
  const UIDrawList& dl = scene.ui->drawList();
  ASSERT_EQ(dl.commands.size(), 1u);
  const size_t fan = atlas.GetSprite("circle")->outline.size();
  // The large sprite's outline corners, then four for the small quad. A fan of n corners has n - 2
  // triangles: eight corners would give 18 indices, plus 6 for the quad.
  EXPECT_EQ(dl.vertices.size(), fan + 4);
  EXPECT_EQ(dl.indices.size(), (fan - 2) * 3 + 6);
  for (size_t i = 0; i < fan; ++i) {
    // The large sprite has the lower depth, so its vertices come first; half of 620 bounds them.
    EXPECT_LE(std::abs(dl.vertices[i].x), 310.0f);
    EXPECT_LE(std::abs(dl.vertices[i].y), 310.0f);
  }
}
