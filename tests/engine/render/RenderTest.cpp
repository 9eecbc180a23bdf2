// Frames drawn offscreen (SDL's offscreen driver, EGL) and read back: where things land on
// screen, what colour they come out, and the screenshot file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "tests/support/TestWorld.h"

namespace {

struct Rgb {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kW = 360, kH = 640;

  void SetUp() override {
    Random::InitState(1);
    RendererOptions o;
    o.mode = RenderMode::Offscreen;
    o.width = kW;
    o.height = kH;
    renderer_ = Renderer::Install(tw_.world(), o);
    if (!renderer_->hasContext()) GTEST_SKIP() << "no GL context";
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    camera_ = go->AddComponent<Camera>();
    camera_->backgroundColor = Color::black();
    camera_->farClipPlane = 500;
  }

  MeshRenderer* AddBox(const Vector3& pos, Color color, float size = 1, MaterialKind kind = MaterialKind::Opaque) {
    GameObject* go = GameObject::Create("box");
    go->transform().localPosition = pos;
    return go->AddComponent<MeshRenderer>(Mesh::Box({size, size, size}), std::make_shared<Material>(kind, color));
  }

  Image Frame() {
    tw_.Step(1);
    Image img;
    EXPECT_TRUE(renderer_->ReadPixels(img));
    return img;
  }
  static Rgb At(const Image& img, int x, int yFromTop) {
    const uint8_t* p = img.pixel(x, yFromTop);
    return {p[0], p[1], p[2]};
  }
  // Centre (x, y from the top) of the pixels whose red channel is over half.
  static Vector2 RedCentroid(const Image& img) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.pixel(x, y)[0] > 128) {
          sx += x;
          sy += y;
          ++n;
        }
    return n ? Vector2(float(sx / n), float(sy / n)) : Vector2(-1, -1);
  }

  TestWorld tw_;
  std::shared_ptr<Renderer> renderer_;
  Camera* camera_ = nullptr;
};

// Appends a quad over (x0, y0)-(x1, y1) in virtual pixels, one command of its own, with the
// whole of `t` (none: flat colour) in colour (r, g, b, a).
void AddQuad(UIDrawList& list, float x0, float y0, float x1, float y1, Texture* t, uint8_t r, uint8_t g, uint8_t b,
             uint8_t a) {
  const uint32_t base = uint32_t(list.vertices.size());
  for (auto [x, y, u, v] : {std::array<float, 4>{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x1, y1, 1, 0}, {x0, y1, 0, 0}})
    list.vertices.push_back({x, y, u, v, r, g, b, a});
  UIDrawCommand cmd;
  cmd.texture = t;
  cmd.firstIndex = uint32_t(list.indices.size());
  cmd.indexCount = 6;
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  list.commands.push_back(cmd);
}

void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

}  // namespace

TEST_F(RenderTest, BendMovesFarObjectsAndLeavesNearOnesAlone) {
  AddBox({0, 0, 60}, {1, 0, 0, 1}, 2);
  const Vector2 straight = RedCentroid(Frame());
  const Vector3 projected = camera_->WorldToScreenPoint({0, 0, 60});
  EXPECT_NEAR(straight.x, projected.x, 1.5f);
  EXPECT_NEAR(straight.y, kH - projected.y, 1.5f);

  CurvedTrack::Current().verticalBend = 2;     // lifts by 2 * 0.001 * 60^2 = 7.2 units at depth 60
  CurvedTrack::Current().horizontalBend = -1;  // and moves 3.6 units left
  const Vector2 bent = RedCentroid(Frame());
  const Vector2 offset = CurvedTrack::Current().BendOffset(60);
  const Vector3 expected = camera_->WorldToScreenPoint(Vector3(offset, 60));
  EXPECT_NEAR(bent.x, expected.x, 2.0f);
  EXPECT_NEAR(bent.y, kH - expected.y, 2.0f);
  EXPECT_LT(bent.y, straight.y - 50);  // up on screen
  EXPECT_LT(bent.x, straight.x - 20);  // left on screen

  CurvedTrack::Current().verticalBias = CurvedTrack::Current().horizontalBias = 80;  // bending starts beyond the box
  const Vector2 unbent = RedCentroid(Frame());
  EXPECT_NEAR(unbent.x, straight.x, 0.5f);
  EXPECT_NEAR(unbent.y, straight.y, 0.5f);
}

TEST_F(RenderTest, FogReachesItsColourAtTheEndDistance) {
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = {0.2f, 0.4f, 0.8f, 1};
  RenderSettings::Current().fogStartDistance = 10;
  RenderSettings::Current().fogEndDistance = 50;
  GameObject* far = GameObject::Create("far");
  far->transform().localPosition = {0, 0, 100};
  far->AddComponent<MeshRenderer>(Mesh::Quad(500, 500),
                                  std::make_shared<Material>(MaterialKind::Opaque, Color::white()));
  AddBox({0, 0, 30}, Color::white(), 2);        // front face at 29: fog factor (50 - 29) / 40
  AddBox({0.8f, 0.8f, 5}, {1, 0, 0, 1}, 0.5f);  // before the fog starts
  // The same through the textured path: a white texel times the colour, then the fog.
  Image texel;
  texel.width = texel.height = 1;
  texel.rgba = {255, 255, 255, 255};
  AddBox({-4, 0, 30}, Color::white(), 2)
      ->sharedMaterial->SetTexture("_MainTex", std::make_shared<Texture>("white", std::move(texel)));
  const Image img = Frame();
  ExpectNear(At(img, 20, 20), {51, 102, 204}, 2, "far wall");
  ExpectNear(At(img, kW / 2, kH / 2), {158, 182, 231}, 2, "box in the fog");
  const Vector3 textured = camera_->WorldToScreenPoint({-4, 0, 29});
  ExpectNear(At(img, int(textured.x), kH - int(textured.y)), {158, 182, 231}, 2, "textured box in the fog");
  const Vector3 near = camera_->WorldToScreenPoint({0.8f, 0.8f, 5});
  ExpectNear(At(img, int(near.x), kH - int(near.y)), {255, 0, 0}, 2, "box before the fog");

  RenderSettings::Current().fog = false;
  ExpectNear(At(Frame(), 20, 20), {255, 255, 255}, 1, "far wall without fog");
}

TEST_F(RenderTest, AdditiveParticlesBrightenAndTheirTintCounts) {
  AddBox({0, 0, 40}, {0.2f, 0.2f, 0.2f, 1}, 40);  // a grey wall behind
  GameObject* go = GameObject::Create("fx");
  go->transform().localPosition = {0, 0, 10};
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emissionRate = 0;
  ps->startSpeed = 0;
  ps->startSize = 2;
  ps->endSize = 2;
  ps->startLifetime = 100;
  ps->startColor = ps->endColor = {0.5f, 0.5f, 0.5f, 1};
  ps->material->SetColor("_TintColor", {1, 0, 0, 1});
  ps->Emit(1);
  const Image img = Frame();
  ExpectNear(At(img, kW / 2, kH / 2), {51 + 128, 51, 51}, 3, "tinted particle over the wall");
  ExpectNear(At(img, 10, 10), {51, 51, 51}, 1, "wall beside the particle");

  ps->material->SetColor("_TintColor", {0, 0, 0, 1});
  ExpectNear(At(Frame(), kW / 2, kH / 2), {51, 51, 51}, 1, "black tint adds nothing");
}

TEST_F(RenderTest, CulledBoxesShowEveryOutsideFaceAndNoInsideOne) {
  MeshRenderer* box = AddBox({0, 0, 10}, {1, 0, 0, 1}, 2);
  box->sharedMaterial->cullBack = true;
  // Each of the six faces turned to the camera in turn.
  const Vector3 turns[] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, -90, 0}, {90, 0, 0}, {-90, 0, 0}};
  for (const Vector3& t : turns) {
    box->transform().localEulerAngles = t;
    ExpectNear(At(Frame(), kW / 2, kH / 2), {255, 0, 0}, 1, "face towards the camera");
  }
  // From inside, every face is turned away: the background shows.
  box->transform().localPosition = {0, 0, 0};
  box->transform().localScale = {20, 20, 20};
  ExpectNear(At(Frame(), kW / 2, kH / 2), {0, 0, 0}, 1, "inside a culled box");
  box->sharedMaterial->cullBack = false;
  ExpectNear(At(Frame(), kW / 2, kH / 2), {255, 0, 0}, 1, "inside an unculled box");
}

TEST_F(RenderTest, TransparentDrawnBackToFrontOverOpaque) {
  // Created near first: drawn far first anyway, so the near red one ends on top.
  for (auto [z, color] : {std::pair{10.0f, Color{1, 0, 0, 0.5f}}, std::pair{20.0f, Color{0, 0, 1, 0.5f}}}) {
    GameObject* go = GameObject::Create("glass");
    go->transform().localPosition = {0, 0, z};
    go->AddComponent<MeshRenderer>(Mesh::Quad(6, 6), std::make_shared<Material>(MaterialKind::AlphaBlend, color));
  }
  AddBox({0, 0, 30}, {0, 1, 0, 1}, 20);
  const Rgb c = At(Frame(), kW / 2, kH / 2);
  // green, then blue over it by half, then red over that by half
  ExpectNear(c, {128, 64, 64}, 3, "stacked");
}

TEST_F(RenderTest, UIQuadsLandWhereTheVirtualLayoutPutsThem) {
  // A 2x2 texture: red, green / blue, white (top row first).
  Image img;
  img.width = img.height = 2;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  Texture tex("quad", img);
  tex.linearFilter = false;
  auto list = std::make_shared<UIDrawList>();
  auto quad = [&](float x0, float y0, float x1, float y1, Texture* t, uint8_t alpha) {
    AddQuad(*list, x0, y0, x1, y1, t, 255, 255, 255, alpha);
  };

  quad(100, 100, 300, 300, &tex, 255);  // upper right of centre
  quad(-300, -300, -100, -100, &tex, 255);
  // A white half-transparent quad clipped to its left half.
  quad(-300, 200, -100, 400, nullptr, 128);
  list->commands.back().clipped = true;
  list->commands.back().clip = {-300, 200, -200, 400};
  tw_.world().SetService<UIDrawList>(list);

  const Image shot = Frame();
  // 720x1280 virtual into 360x640: half scale, origin at (180, 320).
  auto px = [&](float vx, float vy) { return At(shot, int(180 + vx * 0.5f), int(320 - vy * 0.5f)); };
  ExpectNear(px(150, 250), {255, 0, 0}, 1, "top-left texel");
  ExpectNear(px(250, 250), {0, 255, 0}, 1, "top-right texel");
  ExpectNear(px(150, 150), {0, 0, 255}, 1, "bottom-left texel");
  ExpectNear(px(250, 150), {255, 255, 255}, 1, "bottom-right texel");
  ExpectNear(px(-250, -150), {255, 0, 0}, 1, "second quad");
  ExpectNear(px(0, 0), {0, 0, 0}, 1, "between the quads");
  ExpectNear(px(-250, 300), {128, 128, 128}, 2, "inside the clip");
  ExpectNear(px(-150, 300), {0, 0, 0}, 1, "clipped away");
  // Two textured quads in a row share one draw; the clipped one needs its own.
  EXPECT_EQ(renderer_->lastStats().uiDrawCalls, 2);

  // A list with an index past its vertices is refused whole, with one error line.
  list->indices.push_back(999);
  list->commands.back().indexCount += 1;
  const Image refused = Frame();
  Frame();
  EXPECT_EQ(renderer_->lastStats().uiDrawCalls, 0);
  EXPECT_EQ(tw_.LogCount("renderer: UI list not drawn: index 999 past 12 vertices"), 1);
  EXPECT_EQ(refused.pixel(int(180 + 150 * 0.5f), int(320 - 250 * 0.5f))[0], 0);
}

TEST_F(RenderTest, AnOpaqueQuadOverTheWholeSurfaceHidesWhatIsUnderIt) {
  // A red quad over the surface, then a 2x2 picture (grey, with one texel `corner`) over
  // `cover`, then a small white quad on top. Only a picture that is opaque, at alpha 255 and
  // over the whole surface lets the red go undrawn; the picture looks the same either way.
  struct Case {
    const char* what;
    float halfW, halfH;  // of the picture, in virtual pixels (the surface is 360 x 640)
    uint8_t alpha, cornerAlpha;
    int drawCalls;
    Rgb corner;  // the top-left texel's pixel
  };
  const Case cases[] = {
      {"opaque, over the surface", 360, 640, 255, 255, 2, {153, 115, 204}},
      {"opaque, larger than the surface", 500, 800, 255, 255, 2, {153, 115, 204}},
      {"one texel transparent", 360, 640, 255, 0, 3, {255, 0, 0}},
      {"vertex alpha under 255", 360, 640, 254, 255, 3, {153, 115, 204}},
      {"short of the right edge", 350, 640, 255, 255, 3, {153, 115, 204}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image img;
    img.width = img.height = 2;
    img.rgba = {128, 128, 128, c.cornerAlpha, 128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255};
    Texture tex("picture", img);
    tex.linearFilter = false;
    auto list = std::make_shared<UIDrawList>();
    auto quad = [&](float x0, float y0, float x1, float y1, Texture* t, UIVertex colour) {
      AddQuad(*list, x0, y0, x1, y1, t, colour.r, colour.g, colour.b, colour.a);
    };

    quad(-360, -640, 360, 640, nullptr, {0, 0, 0, 0, 255, 0, 0, 255});
    quad(-c.halfW, -c.halfH, c.halfW, c.halfH, &tex, {0, 0, 0, 0, 255, 128, 255, c.alpha});
    // The flat layer folded in: grey * colour + add.
    list->commands.back().addR = 0.1f, list->commands.back().addG = 0.2f, list->commands.back().addB = 0.3f;
    quad(-20, -20, 20, 20, nullptr, {0, 0, 0, 0, 255, 255, 255, 128});
    tw_.world().SetService<UIDrawList>(list);

    const Image shot = Frame();
    EXPECT_EQ(renderer_->lastStats().uiDrawCalls, c.drawCalls);
    // Virtual to pixels: half scale, origin at (180, 320).
    auto px = [&](float vx, float vy) { return At(shot, int(180 + vx * 0.5f), int(320 - vy * 0.5f)); };
    ExpectNear(px(-300, 500), c.corner, 2, "top-left texel");
    ExpectNear(px(300, -500), {153, 115, 204}, 2, "bottom-right texel");
    ExpectNear(px(0, 0), {204, 185, 229}, 2, "white at half over the picture");
    if (c.halfW < 360) ExpectNear(px(358, 0), {255, 0, 0}, 1, "beyond the picture");
  }
}

TEST_F(RenderTest, APictureOverTheWholeSurfaceIsCopiedWhileItStaysTheSame) {
  // A 2x2 picture over the surface, a red box of the scene under it, a small white quad on
  // top. The picture is drawn once and copied in the frames after; whatever changes it (its
  // pixels, another picture, its colour, the surface's size) shows in the very next frame.
  AddBox({0, 0, 10}, {1, 0, 0, 1}, 4);
  Image img;
  img.width = img.height = 2;
  img.rgba = {200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 200, 255, 200, 200, 200, 255};
  auto tex = std::make_shared<Texture>("picture", img);
  tex->linearFilter = false;
  auto list = std::make_shared<UIDrawList>();
  uint8_t tint = 255;
  auto build = [&] {
    list->Clear();
    auto quad = [&](float x0, float y0, float x1, float y1, Texture* t, uint8_t grey, uint8_t alpha) {
      AddQuad(*list, x0, y0, x1, y1, t, grey, grey, grey, alpha);
    };

    quad(-400, -700, 400, 700, tex.get(), tint, 255);
    quad(-20, -20, 20, 20, nullptr, 255, 255);
  };
  build();
  tw_.world().SetService<UIDrawList>(list);
  // Virtual to pixels: half scale, origin at the surface's centre.
  auto px = [&](const Image& shot, float vx, float vy) {
    return At(shot, int(float(shot.width) / 2 + vx * 0.5f), int(float(shot.height) / 2 - vy * 0.5f));
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    int copies;  // 1: this frame copied the last drawing
    Rgb topLeft, bottomRight;
  };
  const Step steps[] = {
      {"first frame", [] {}, 0, {200, 0, 0}, {200, 200, 200}},
      {"same picture", [] {}, 1, {200, 0, 0}, {200, 200, 200}},
      {"same again", [] {}, 1, {200, 0, 0}, {200, 200, 200}},
      {"its pixels edited", [&] { tex->EditImage().rgba[0] = 40; }, 0, {40, 0, 0}, {200, 200, 200}},
      {"another picture",
       [&] {
         img.rgba[12] = 0;
         tex = std::make_shared<Texture>("other", img);
         tex->linearFilter = false;
         build();
       },
       0,
       {200, 0, 0},
       {0, 200, 200}},
      {"tinted",
       [&] {
         tint = 128;
         build();
       },
       0,
       {100, 0, 0},
       {0, 100, 100}},
      {"tinted, same", [] {}, 1, {100, 0, 0}, {0, 100, 100}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    const Image shot = Frame();
    EXPECT_EQ(renderer_->lastStats().uiCoverCopies, s.copies);
    EXPECT_EQ(renderer_->lastStats().sceneDrawCalls, 0);
    ExpectNear(px(shot, -300, 500), s.topLeft, 1, "top-left texel");
    ExpectNear(px(shot, 300, -500), s.bottomRight, 1, "bottom-right texel");
    ExpectNear(px(shot, 0, 0), {255, 255, 255}, 1, "the quad on top");
  }
  // A larger surface: drawn again at its size, the whole of it.
  renderer_->SetSize(kW * 2, kH * 2);
  const Image large = Frame();
  EXPECT_EQ(renderer_->lastStats().uiCoverCopies, 0);
  ASSERT_EQ(large.width, kW * 2);
  ExpectNear(At(large, kW * 2 - 2, kH * 2 - 2), {0, 100, 100}, 1, "bottom-right corner of the larger surface");
  // Without the picture the scene's box shows again.
  list->Clear();
  const Image bare = Frame();
  EXPECT_GT(renderer_->lastStats().sceneDrawCalls, 0);
  ExpectNear(At(bare, kW, kH), {255, 0, 0}, 2, "the scene's box");
}

TEST_F(RenderTest, ScreenshotOfTheRequestedFrame) {
  AddBox({0, 0, 10}, {1, 0.5f, 0, 1}, 2);
  const std::string path = ::testing::TempDir() + "render_shot.png";
  std::filesystem::remove(path);
  renderer_->RequestScreenshot(path, Time::frameCount() + 3);
  tw_.Step(2);
  EXPECT_FALSE(std::filesystem::exists(path));
  tw_.Step(1);
  ASSERT_TRUE(std::filesystem::exists(path));
  const Image png = ImageFile::LoadPng(path);
  ASSERT_EQ(png.width, kW);
  ASSERT_EQ(png.height, kH);
  const uint8_t* centre = png.pixel(kW / 2, kH / 2);
  EXPECT_EQ(centre[0], 255);
  EXPECT_NEAR(centre[1], 128, 1);
  EXPECT_EQ(centre[2], 0);
  EXPECT_TRUE(tw_.LogHas("screenshot written: " + path));
}

TEST(RendererHeadlessTest, WithoutAContextComponentsStillRun) {
  TestWorld tw;
  RendererOptions o;
  o.mode = RenderMode::Headless;
  auto r = Renderer::Install(tw.world(), o);
  EXPECT_FALSE(r->hasContext());
  EXPECT_EQ(tw.world().GetService<Renderer>(), r.get());
  GameObject::Create("box")->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
  tw.Step(3);
  Image img;
  EXPECT_FALSE(r->ReadPixels(img));
  EXPECT_FALSE(r->SaveScreenshot(::testing::TempDir() + "never.png"));
}

TEST(RendererWindowTest, DrawsIntoTheWindowSurfaceAndReadsItBack) {
  // The window path (default framebuffer, swapped each frame): under the offscreen driver
  // in CI, under X when run by hand with a display.
  TestWorld tw;
  RendererOptions o;
  o.mode = RenderMode::Window;
  o.width = 200;
  o.height = 300;
  o.vsync = false;
  auto r = Renderer::Install(tw.world(), o);
  if (!r->hasContext()) GTEST_SKIP() << "no GL window";
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  GameObject* box = GameObject::Create("box");
  box->transform().localPosition = {0, 0, 5};
  box->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>(MaterialKind::Opaque, Color{1, 1, 0, 1}));
  const std::string path = ::testing::TempDir() + "render_window.png";
  r->RequestScreenshot(path, Time::frameCount() + 1);
  tw.Step(1);
  const Image png = ImageFile::LoadPng(path);
  ASSERT_EQ(png.width, r->width());
  ASSERT_EQ(png.height, r->height());
  const uint8_t* centre = png.pixel(png.width / 2, png.height / 2);
  const uint8_t* corner = png.pixel(2, 2);
  EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2]}), (std::vector<int>{255, 255, 0}));
  EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{0, 0, 255}));
}

TEST(RendererRestartTest, MeshesAndTexturesKeptAcrossRenderersAreDrawnAgain) {
  // Game code may keep a mesh or a texture in a static across scene worlds; a new renderer
  // (a new context) must upload them afresh, and garbage from the old one must not delete
  // the new one's objects. A texture with a source gives up its pixels once uploaded and has
  // them made again for the second context.
  Image img;
  img.width = img.height = 1;
  img.rgba = {0, 255, 0, 255};
  auto tex = std::make_shared<Texture>("green", img);
  int made = 0;
  tex->SetSource([&made, img] {
    ++made;
    return img;
  });
  auto plain = std::make_shared<Texture>("plain", img);
  auto mesh = Mesh::Quad(4, 4);
  for (int round = 0; round < 2; ++round) {
    TestWorld tw;
    RendererOptions o;
    o.mode = RenderMode::Offscreen;
    o.width = 64;
    o.height = 64;
    auto r = Renderer::Install(tw.world(), o);
    if (!r->hasContext()) GTEST_SKIP() << "no GL context";
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color::black();
    auto mat = std::make_shared<Material>();
    mat->SetTexture("_MainTex", tex);
    GameObject* quad = GameObject::Create("quad");
    quad->transform().localPosition = {0, 0, 3};
    quad->AddComponent<MeshRenderer>(mesh, mat);
    // A mesh that dies in this world leaves garbage behind for the next renderer.
    GameObject::Create("gone")->AddComponent<MeshRenderer>(Mesh::Box(), mat);
    tw.Step(1);
    Image shot;
    ASSERT_TRUE(r->ReadPixels(shot));
    EXPECT_EQ(shot.pixel(32, 32)[1], 255) << "round " << round;
    EXPECT_EQ(shot.pixel(32, 32)[0], 0) << "round " << round;
    EXPECT_FALSE(tex->holdsPixels()) << "round " << round;
    EXPECT_EQ(made, round) << "round " << round;
    EXPECT_EQ(tex->width(), 1);
    // Without a source the pixels stay: nothing could make them again.
    auto plainMat = std::make_shared<Material>();
    plainMat->SetTexture("_MainTex", plain);
    GameObject::Create("plain")->AddComponent<MeshRenderer>(Mesh::Quad(1, 1), plainMat);
    tw.Step(1);
    EXPECT_TRUE(plain->holdsPixels());
    EXPECT_EQ(plain->image().rgba.size(), 4u);
  }
  // Read after release: made again, the same pixels.
  EXPECT_EQ(tex->image().pixel(0, 0)[1], 255);
  EXPECT_EQ(made, 2);
}

TEST(RendererLifetimeTest, EitherTheWorldOrTheRendererMayGoFirst) {
  std::shared_ptr<Renderer> kept;
  {
    TestWorld tw;
    RendererOptions o;
    o.mode = RenderMode::Offscreen;
    o.width = o.height = 32;
    kept = Renderer::Install(tw.world(), o);
    GameObject::Create("box")->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    tw.Step(1);
  }
  kept.reset();  // after its world: must not reach back into it
  TestWorld tw;
  RendererOptions o;
  o.mode = RenderMode::Offscreen;
  o.width = o.height = 32;
  auto r = Renderer::Install(tw.world(), o);
  tw.world().SetService<Renderer>(std::shared_ptr<Renderer>());  // replaced: its hook goes quiet
  r.reset();
  tw.Step(2);
  SUCCEED();
}
