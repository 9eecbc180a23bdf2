/*
 * Feeds input events to the input system and checks what game code reads in each frame. Events
 * come from a script keyed by frame or clock time, from direct pushes, or from SDL events
 * translated by the adapter; a step of the test world then makes them visible through the static
 * Input queries. Events must therefore be queued before the step that is to show them. The last
 * test stands apart: it needs no world and checks how display server times are mapped onto the
 * game's clock.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/platform/SdlInputAdapter.h"
#include "tests/support/TestWorld.h"

namespace {

// What an Update of a frame sees of one finger: its phase, or "-" when it is not touching.
struct TouchRecorder : Component {
  int finger = 1;
  std::vector<std::string> phases;
  void Update() override {
    std::string seen = "-";
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.fingerId != finger) continue;
      // Indexed by the phase's number, so the order must match that of TouchPhase.
      static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
      seen = names[int(t.phase)];
    }
    // One entry per frame, touched or not, so that an index into phases is a frame offset from the
    // start.
    phases.push_back(seen);
  }
};

TEST(InputTest, ScriptedTouchesGoThroughEveryPhaseAtTheirFrames) {
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&, int start)> script;
    std::vector<std::string> expected;  // frames start .. start + 5
  };
  const Case cases[] = {
      {"hold and lift",
       [](ScriptedInput& s, int f) {
         // The 3 is the number of frames until the lift: down at f, up at f + 3, with two
         // stationary frames between.
         s.Tap(f, 1, {100, 500}, 3);
       },
       {"Began", "Stationary", "Stationary", "Ended", "-", "-"}},
      {"drag",
       [](ScriptedInput& s, int f) {
         s.AtFrame(f, InputEvent::TouchDown(1, {100, 500}));
         s.AtFrame(f + 1, InputEvent::TouchMove(1, {120, 500}));
         // The lift is at a new position, yet the frame reports Ended, not Moved.
         s.AtFrame(f + 3, InputEvent::TouchUp(1, {130, 500}));
       },
       {"Began", "Moved", "Stationary", "Ended", "-", "-"}},
      {"down and up between two frames",
       [](ScriptedInput& s, int f) {
         s.AtFrame(f, InputEvent::TouchDown(1, {100, 500}));
         // Both events fall in frame f, but a touch has one phase per frame, so Ended is shown in
         // the next frame and neither is lost.
         s.AtFrame(f, InputEvent::TouchUp(1, {100, 500}));
       },
       {"Began", "Ended", "-", "-", "-", "-"}},
      {"canceled",
       [](ScriptedInput& s, int f) {
         s.AtFrame(f, InputEvent::TouchDown(1, {100, 500}));
         s.AtFrame(f + 2, InputEvent::TouchCancel(1));
       },
       {"Began", "Stationary", "Canceled", "-", "-", "-"}},
      {"another finger does not disturb it",
       [](ScriptedInput& s, int f) {
         // Finger 2 is down from f + 1 to f + 2 and finger 1 from f + 2 to f + 3; the recorder
         // follows finger 1 and must see only its own phases.
         s.Tap(f + 1, 2, {600, 500}, 1);
         s.Tap(f + 2, 1, {100, 500}, 1);
       },
       {"-", "-", "Began", "Ended", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    ScriptedInput script(InstallInput(tw.world()));
    auto* rec = GameObject::Create("lane")->AddComponent<TouchRecorder>();
    tw.Step();  // the recorder starts
    rec->phases.clear();
    // The frame that the next step will run; the script's frames count from it.
    const int start = tw.world().time().frameCount + 1;
    c.script(script, start);
    tw.Step(6);
    EXPECT_EQ(c.expected, rec->phases);
    // The script has handed over all its events, so none was left waiting for a frame that never
    // came.
    EXPECT_EQ(0u, script.pending());
  }
}

TEST(InputTest, EventsByTimeArriveInTheFirstFrameThatReachesThem) {
  TestWorld tw(0.1f);
  ScriptedInput script(InstallInput(tw.world()));
  script.AtTime(0.3, InputEvent::KeyDown(KeyCode::J));
  tw.Step(2);  // clock 0.2
  EXPECT_FALSE(Input::GetKey(KeyCode::J));
  tw.Step();  // clock 0.3
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
}

TEST(InputTest, KeysAreDownForOneFrameHeldUntilUpAndUpForOneFrame) {
  TestWorld tw;
  ScriptedInput script(InstallInput(tw.world()));
  Input::System().Bind("lane1", {KeyCode::F, KeyCode::LeftArrow});
  Input::System().Bind("pause", {KeyCode::Escape});
  const int f = tw.world().time().frameCount + 1;
  // Down at f and up at f + 2, which gives the first three rows below; the fourth shows the key at
  // rest.
  script.KeyPress(f, KeyCode::F, 2);
  // Frame f + 3 is the fourth and last step of the loop, so its state is still current for the
  // checks on Escape after it.
  script.AtFrame(f + 3, InputEvent::KeyDown(KeyCode::Escape));
  script.AtFrame(f + 3, InputEvent::KeyUp(KeyCode::Escape));
  struct Row {
    bool down, held, up;
  };
  const Row rows[] = {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (const Row& r : rows) {
    tw.Step();
    EXPECT_EQ(r.down, Input::GetKeyDown(KeyCode::F));
    EXPECT_EQ(r.held, Input::GetKey(KeyCode::F));
    EXPECT_EQ(r.up, Input::GetKeyUp(KeyCode::F));
    EXPECT_EQ(r.down, Input::GetActionDown("lane1"));
  }
  // Pressed and released within one frame: both edges are seen, the key is not held.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetActionDown("pause"));
}

TEST(InputTest, AnActionBoundToTwoKeysGoesUpOnlyWhenTheLastIsReleased) {
  using E = InputEvent;
  const KeyCode A = KeyCode::F, B = KeyCode::LeftArrow;
  struct Case {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;  // events applied in each frame
    std::string seen;                             // per frame: d = down, u = up, h = held, - = none; several letters
  };
  // In the second case the second key's press reports down again although the action is already
  // held, and letting the first key go reports nothing, as the other still holds: "dh dh h u". A
  // tap within one frame gives both edges without held: "du".
  const Case cases[] = {
      {"one key", {{E::KeyDown(A)}, {}, {E::KeyUp(A)}}, "dh h u"},
      {"the first let go while the second holds",
       {{E::KeyDown(A)}, {E::KeyDown(B)}, {E::KeyUp(A)}, {E::KeyUp(B)}},
       "dh dh h u"},
      {"the second let go first", {{E::KeyDown(A)}, {E::KeyDown(B)}, {E::KeyUp(B)}, {E::KeyUp(A)}}, "dh dh h u"},
      {"both in one frame", {{E::KeyDown(A), E::KeyDown(B)}, {E::KeyUp(A), E::KeyUp(B)}}, "dh u"},
      {"handed over within a frame", {{E::KeyDown(A)}, {E::KeyDown(B), E::KeyUp(A)}, {E::KeyUp(B)}}, "dh dh u"},
      {"a tap between two frames", {{E::KeyDown(A), E::KeyUp(A)}, {}}, "du -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    InputSystem* input = InstallInput(tw.world());
    input->Bind("lane1", {A, B});
    std::string seen;
    for (const auto& frame : c.frames) {
      // The whole frame's events go in before the step, so they count as one frame's input, in the
      // order listed.
      for (const InputEvent& e : frame) input->Push(e);
      tw.Step();
      std::string f;
      if (input->GetActionDown("lane1")) f += "d";
      if (input->GetActionUp("lane1")) f += "u";
      if (input->GetAction("lane1")) f += "h";
      // Frames are separated by a space, and a frame with no letters becomes "-".
      seen += (seen.empty() ? "" : " ") + (f.empty() ? std::string("-") : f);
    }
    EXPECT_EQ(c.seen, seen);
  }
}

TEST(InputTest, SdlEventsBecomeKeysTouchesFocusAndQuit) {
  TestWorld tw;
  InputSystem* input = InstallInput(tw.world());
  input->Bind("lane2", {KeyCode::J, KeyCode::RightArrow});
  Device& device = Device::Current();
  SdlInputAdapter adapter(input, &device);
  constexpr int W = 540, H = 960;
  auto send = [&](SDL_Event e) { adapter.Handle(e, W, H); };

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 10;  // near the top of the window
  send(e);
  // SDL_Event is a union, so it is cleared before each reuse; fields of the previous event would
  // otherwise be read as fields of the next.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  send(e);
  tw.Step();
  ASSERT_EQ(1, Input::touchCount());
  EXPECT_EQ(kMouseFingerId, Input::GetTouch(0).fingerId);
  EXPECT_EQ(TouchPhase::Began, Input::GetTouch(0).phase);
  // SDL counts y from the top row: 960 - 1 - 10 = 949 from the bottom.
  EXPECT_EQ(Vector2(100, H - 1 - 10), Input::GetTouch(0).position) << "origin at the bottom left";
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Vector3(100, H - 1 - 10, 0), Input::mousePosition());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
  EXPECT_EQ(W, Input::screenWidth());
  EXPECT_EQ(H, Input::screenHeight());
  EXPECT_TRUE(Input::GetActionDown("lane2"));

  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 300;
  e.motion.y = 900;
  send(e);
  e = {};
  e.type = SDL_FINGERDOWN;  // a real touch, and the mouse event SDL makes of it, which is ignored
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.75f;
  e.tfinger.y = 0.5f;
  send(e);
  SDL_Event synthetic{};
  synthetic.type = SDL_MOUSEBUTTONUP;
  // This id marks a mouse event that SDL made from a touch. Were the event not ignored, it would
  // lift the mouse button, which must still be held after the step.
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_LEFT;
  send(synthetic);
  tw.Step();
  ASSERT_EQ(2, Input::touchCount());
  EXPECT_EQ(TouchPhase::Moved, Input::GetTouch(0).phase);
  EXPECT_EQ(Vector2(300, H - 1 - 900), Input::GetTouch(0).position);
  // SDL's finger id 77 is replaced by a small number of the game's own.
  EXPECT_EQ(1, Input::GetTouch(1).fingerId);
  EXPECT_EQ(TouchPhase::Began, Input::GetTouch(1).phase);
  // Finger positions are fractions of the window: 0.75 * 540 = 405 across and 0.5 * 960 = 480
  // down, which is 479 from the bottom.
  EXPECT_EQ(Vector2(405, H - 1 - 480), Input::GetTouch(1).position);
  EXPECT_TRUE(Input::GetMouseButton(0));

  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(e);
  // Focus and quit take effect as soon as the event is handled, with no step between.
  EXPECT_FALSE(device.hasFocus());
  e = {};
  e.type = SDL_QUIT;
  send(e);
  EXPECT_TRUE(tw.world().quitRequested());
}

}  // namespace

// The display server's event times (ms) onto the game's clock (ns): the smallest lag seen
// sets the offset, so a press taken late by a busy main thread keeps the server's moment.
TEST(InputTest, ServerEventTimesMapByTheSmallestLagSeen) {
  struct Step {
    uint32_t serverMs;
    int64_t nowNs;
    int64_t expectNs;
    const char* what;
  };
  constexpr int64_t ms = 1000000;
  // The offset is the game's time less the server's. The second event lags by 5020 - 1010 = 4010
  // ms, more than the 4003 known, so it maps to 1010 + 4003 = 5013. At the wrap, 32-bit arithmetic
  // makes 5 come 11 ms after 4294967290, hence 100 + 11 = 111.
  const Step steps[] = {
      {1000, 5003 * ms, 5003 * ms, "the first event sets the offset (4003 ms)"},
      {1010, 5020 * ms, 5013 * ms, "taken 7 ms late: stamped at the server's moment"},
      {1020, 5022 * ms, 5022 * ms, "a smaller lag lowers the offset (4002 ms)"},
      {1030, 5050 * ms, 5032 * ms, "a frame of 18 ms later still maps to the server's moment"},
      {1040, 5041 * ms + 500000, 5041 * ms + 500000, "never later than now (offset 4001.5 ms)"},
      {4000, 9500 * ms, 9500 * ms, "a jump of more than a second starts again"},
      {4294967290u, 100 * ms, 100 * ms, "the server's clock wrapped back: starts again"},
      {5, 111 * ms, 111 * ms, "past the wrap the times go on (11 ms later)"},
      {15, 130 * ms, 121 * ms, "and keep the offset"},
  };
  // One map takes all the steps in order, since each result depends on the offset left by the
  // events before it.
  ServerTimeMap map;
  for (const Step& s : steps) EXPECT_EQ(s.expectNs, map.Map(s.serverMs, s.nowNs)) << s.what;
}
