// The play's HUD lies clear of the lanes' approach: on every scenery and window shape no
// read-out, plate or button covers the track from the target line to where notes appear, as
// drawn (through the main camera and the curved track's bend).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"
#include "play/LaneController.h"
#include "play/NoteMove.h"
#include "play/NoteObject.h"
#include "tests/play/PlayFixture.h"

namespace {
constexpr int kRate = PlayFixture::kRate;

// A world point as drawn, in the UI's units (centre origin, y up).
Vector2 Drawn(const Camera& cam, const UISystem& ui, const Vector3& world) {
  Vector4 view = cam.ViewMatrix() * Vector4(world, 1.0f);
  const Vector2 bend = CurvedTrack::Current().BendOffset(-view.z);
  view.x += bend.x;
  view.y += bend.y;
  const Vector4 clip = cam.ProjectionMatrix() * view;
  const Vector2 screen{(clip.x / clip.w + 1) * 0.5f * float(cam.pixelWidth),
                       (clip.y / clip.w + 1) * 0.5f * float(cam.pixelHeight)};
  return ui.ScreenToUI(screen);
}

struct Box {
  std::string name;
  UIRectF rect;
};

// The HUD's visible widgets: the read-outs and plates under "Top" and the pause button.
void CollectHud(GameObject* go, std::vector<Box>& out) {
  if (!go->activeSelf()) return;
  if (const UIWidget* w = go->GetComponent<UIWidget>(); w && w->color.a > 0.01f) {
    const UIRectF r = w->localRect();
    const Matrix4 m = UIWidget::LocalToUIMatrix(go);
    UIRectF box{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vector2 c : {Vector2{r.xMin, r.yMin}, Vector2{r.xMax, r.yMin}, Vector2{r.xMin, r.yMax}, Vector2{r.xMax, r.yMax}}) {
      const Vector4 p = m * Vector4(c.x, c.y, 0, 1);
      box = {std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::max(box.xMax, p.x), std::max(box.yMax, p.y)};
    }
    if (box.width() > 1 && box.height() > 1) out.push_back({go->name(), box});
  }
  for (int i = 0; i < go->transform().childCount(); ++i) CollectHud(go->transform().GetChild(i)->gameObject(), out);
}
}  // namespace

TEST(HudLayoutTest, NothingOfTheHudLiesOverTheApproach) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{540, 960}, {720, 1280}, {1280, 720}};
  // Songs 1, 2 and 3 play the three sceneries (the fixture's table).
  for (int song = 1; song <= 3; ++song) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(testing::Message() << "song " << song << " at " << size.w << "x" << size.h);
      PlayFixture f;
      ChartSpec chart;
      chart.totalSamples = kRate * 40;
      for (int i = 0; i < 30; ++i) chart.elect.push_back({kRate * 4 + i * kRate, kRate * 4 + i * kRate, 1 + i % 2});
      chart.withLong = false;
      f.WriteChart(chart);
      f.Autoplay();
      Screen::SetSize(size.w, size.h);
      f.Start(song);
      UISystem* ui = UISystem::Get();
      ASSERT_NE(nullptr, ui);
      ui->SetScreenSize(size.w, size.h);
      std::vector<std::string> faults;
      // Through the play, as the track bends: every block on screen and the lanes up to the
      // farthest block seen.
      float far = 0;
      for (int step = 0; step < 34 && faults.size() < 5; ++step) {
        f.StepFrames(64);
        Camera* cam = Camera::main();
        ASSERT_NE(nullptr, cam);
        cam->pixelWidth = size.w;
        cam->pixelHeight = size.h;
        std::vector<Box> hud;
        if (GameObject* top = GameObject::Find("Top")) CollectHud(top, hud);
        if (GameObject* pause = GameObject::Find("PauseButton")) CollectHud(pause, hud);
        ASSERT_FALSE(hud.empty());
        std::vector<Vector2> points;
        for (int laneID = 1; laneID <= 2; ++laneID) {
          LaneController& lane = f.lane(laneID);
          for (NoteObject* n : lane.trackedNotes) {
            const Transform* box = n->NoteObj->BoxFor(laneID == 1 ? "Red" : "Blue");
            if (!box || !box->gameObject()->activeInHierarchy()) continue;
            const Vector3 p = box->position();
            far = std::max(far, p.z);
            for (float dx : {-0.5f, 0.5f})
              for (float dy : {-0.5f, 0.5f}) points.push_back(Drawn(*cam, *ui, p + Vector3{dx, dy, 0}));
          }
          const Vector3 bar = lane.TargetPic->position();
          for (float z = bar.z; z <= bar.z + far; z += 1.0f) points.push_back(Drawn(*cam, *ui, {bar.x, bar.y, z}));
        }
        for (const Box& b : hud)
          for (const Vector2& p : points)
            if (b.rect.Contains(p)) {
              faults.push_back(b.name + " over the approach at (" + std::to_string(int(p.x)) + ", " +
                               std::to_string(int(p.y)) + ") after " + std::to_string(step + 1) + " s");
              break;
            }
      }
      EXPECT_GT(far, 20.0f) << "blocks were seen far up the track";
      for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }
  }
}
