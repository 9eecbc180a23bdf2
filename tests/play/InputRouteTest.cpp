// Presses from the player's side: what a widget takes is no slash, a finger reaches widgets
// too, a press on no widget reaches both the 3D collider under it and the lane, a lane held
// on two sources stays held until the last lets go, and scripted presses in the lead-in.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "play/LaneController.h"
#include "scenes/InputRoute.h"
#include "tests/play/PlayFixture.h"

namespace {

constexpr int W = 7200;  // the hit window of the fixture's song, in samples

class PressRecorder : public Component, public PhysicsEvents {
 public:
  std::string log;
  void OnMouseDown() override { log += "down "; }
  void OnMouseUp() override { log += "up "; }
  void OnMouseUpAsButton() override { log += "button "; }
};

// A play scene on a 540 x 960 window with the game's input route.
void StartRoutedPlay(PlayFixture& f, const ChartSpec& chart) {
  UISystem* ui = InstallInputRoute(f.tw.world());
  ui->SetScreenSize(540, 960);
  Screen::SetSize(540, 960);
  f.WriteChart(chart);
  f.Start();
}

// Pushes `event` once the play's delayed sample reaches `sample` (it arrives next frame).
void At(PlayFixture& f, int sample, const InputEvent& event) {
  f.StepUntilDelayed(sample);
  Input::System().Push(event);
}

TEST(InputRouteTest, WidgetsTakeTheirPressesAndTheRestReachesCollidersAndLanes) {
  struct Case {
    const char* name;
    bool finger;    // a finger, else the mouse
    bool onButton;  // pressed on the button, else beside it on the same lane
    int clicks;
    const char* kind;  // how the lane's note is judged
    const char* collider;
  };
  const Case cases[] = {
      {"mouse on a button", false, true, 1, "miss", ""},
      {"finger on a button", true, true, 1, "miss", ""},
      {"mouse on no widget", false, false, 0, "hit", "down up button "},
      {"finger on no widget", true, false, 0, "hit", "down up button "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFixture f;
    const int t = 48000 * 8;
    ChartSpec chart;
    chart.elect = {{t, t, 1}};
    StartRoutedPlay(f, chart);

    // A button over the upper left of the window (lane 1), in 720 x 1280 virtual pixels.
    GameObject* root = UIRoot::Create("Test Root");
    GameObject* go = GameObject::Create("Button", root);
    go->transform().localPosition = {-180, 300, 0};
    go->AddComponent<UISprite>()->SetDimensions(200, 200);
    go->AddComponent<UICollider>();
    int clicks = 0;
    go->AddComponent<UIButton>()->onClick.push_back([&] { ++clicks; });
    const Vector2 onButton = UISystem::Get()->UIToScreen({-180, 300});
    const Vector2 beside = UISystem::Get()->UIToScreen({-180, -200});
    const Vector2 p = c.onButton ? onButton : beside;
    ASSERT_LE(p.x, 270.0f);

    // A box in front of the camera, under the press.
    f.StepUntilDelayed(t - 4000);
    const Ray ray = Camera::main()->ScreenPointToRay(p);
    GameObject* box = GameObject::Create("Box");
    box->transform().localPosition = ray.origin + ray.direction * 2.0f;
    box->AddComponent<BoxCollider>()->size = {4, 4, 0.2f};
    auto* rec = box->AddComponent<PressRecorder>();

    At(f, t - 1000, c.finger ? InputEvent::TouchDown(3, p) : InputEvent::MouseDown(0, p));
    f.StepFrames(2);
    Input::System().Push(c.finger ? InputEvent::TouchUp(3, p) : InputEvent::MouseUp(0, p));
    f.StepUntilDelayed(t + W + 2000);

    EXPECT_EQ(c.clicks, clicks);
    ASSERT_EQ(1u, f.judgements().size());
    EXPECT_EQ(c.kind, f.judgements()[0].kind);
    EXPECT_EQ(c.collider, rec->log);
  }
}

TEST(InputRouteTest, ALaneHeldOnTwoSourcesIsReleasedByTheLastOfThem) {
  const int t = 48000 * 8;
  const Vector2 leftHalf{100, 600};
  struct Step {
    int at;  // samples after the long note's start
    InputEvent event;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {"one key held to the end",
       {{0, InputEvent::KeyDown(KeyCode::F)}, {100000, InputEvent::KeyUp(KeyCode::F)}},
       {"hit"}},
      {"F let go while Left still holds",
       {{0, InputEvent::KeyDown(KeyCode::F)},
        {12000, InputEvent::KeyDown(KeyCode::LeftArrow)},
        {24000, InputEvent::KeyUp(KeyCode::F)},
        {100000, InputEvent::KeyUp(KeyCode::LeftArrow)}},
       {"hit"}},
      {"the key let go while a finger holds the lane",
       {{0, InputEvent::KeyDown(KeyCode::F)},
        {12000, InputEvent::TouchDown(2, leftHalf)},
        {24000, InputEvent::KeyUp(KeyCode::F)},
        {100000, InputEvent::TouchUp(2, leftHalf)}},
       {"hit"}},
      {"the finger let go while the key holds",
       {{0, InputEvent::TouchDown(2, leftHalf)},
        {12000, InputEvent::KeyDown(KeyCode::J)},  // the other lane's key: no help
        {12000, InputEvent::KeyDown(KeyCode::LeftArrow)},
        {24000, InputEvent::TouchUp(2, leftHalf)},
        {100000, InputEvent::KeyUp(KeyCode::LeftArrow)}},
       {"hit"}},
      {"both let go early",
       {{0, InputEvent::KeyDown(KeyCode::F)},
        {12000, InputEvent::KeyDown(KeyCode::LeftArrow)},
        {24000, InputEvent::KeyUp(KeyCode::F)},
        {36000, InputEvent::KeyUp(KeyCode::LeftArrow)}},
       {"hit", "miss"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFixture f;
    ChartSpec chart;
    chart.longs = {{t, t + 96000, 1}};
    StartRoutedPlay(f, chart);
    for (const Step& s : c.steps) At(f, t + s.at - 750, s.event);
    f.StepUntilDelayed(t + 96000 + 8000);
    std::vector<std::string> kinds;
    for (const Judgement& j : f.judgements()) kinds.push_back(j.kind);
    EXPECT_EQ(c.kinds, kinds);
  }
}

TEST(InputRouteTest, ScriptedPressesDuringTheLeadInAreDelivered) {
  // Empty taps 0.5 s apart: the third counted one costs a health point. The lead-in runs from
  // -3 s, and the note at the music's start is on its way from then on (3 s of travel), so
  // presses find it out of reach: empty taps. The first frame's own press is one, a second
  // later the count starts over.
  PlayFixture f;
  ChartSpec chart;
  chart.elect = {{0, 0, 1}};
  f.WriteChart(chart);
  std::vector<ScriptedPress> script;
  for (int at : {-96000, -72000, -48000, -24000}) {
    script.push_back({at, 1, true});
    script.push_back({at + 2000, 1, false});
  }
  f.Script(script);
  f.Start();
  f.StepUntilDelayed(-50000);
  EXPECT_EQ(6, f.controller().state().hp);
  f.StepUntilDelayed(-20000);
  EXPECT_EQ(5, f.controller().state().hp) << "the fourth press, before the music starts, costs health";
  EXPECT_TRUE(f.controller().warningShow->activeSelf());
  EXPECT_LT(f.controller().DelayedSample(), 0);
}

}  // namespace
