// The window's fullscreen keys: F11 (the "fullscreen" binding) or Alt+Enter toggle it once
// per press, and a real F11 press on a window leaves it fullscreen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/FullscreenKeys.h"
#include "data/GameSettings.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlInputAdapter.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

namespace {

// Both tests follow one path: a key event enters the input system, one world step takes it in, and
// FullscreenKeyPressed is asked once after that step. The first test pushes engine events directly
// and counts the answers; the second sends an SDL event through the adapter and applies each
// answer to a real window. The default keys are bound before the first event in both.
TEST(FullscreenKeysTest, EachPressTogglesOnce) {
  using E = InputEvent;
  struct Case {
    const char* name;
    // The outer list is frames, the inner one the events pushed before that frame's step. An empty
    // inner list is a frame with no key change, so F11 stays held.
    std::vector<std::vector<InputEvent>> frames;
    int toggles;
  };
  const Case cases[] = {
      {"F11 pressed and held", {{E::KeyDown(KeyCode::F11)}, {}, {}, {E::KeyUp(KeyCode::F11)}}, 1},
      {"Alt+Enter", {{E::KeyDown(KeyCode::LeftAlt)}, {E::KeyDown(KeyCode::Return)}, {E::KeyUp(KeyCode::Return)}}, 1},
      {"right Alt, Enter twice",
       {{E::KeyDown(KeyCode::RightAlt)},
        {E::KeyDown(KeyCode::Return)},
        {E::KeyUp(KeyCode::Return)},
        {E::KeyDown(KeyCode::Return)}},
       2},
      {"Enter alone", {{E::KeyDown(KeyCode::Return)}, {E::KeyUp(KeyCode::Return)}}, 0},
      {"Alt released before Enter",
       {{E::KeyDown(KeyCode::LeftAlt)}, {E::KeyUp(KeyCode::LeftAlt)}, {E::KeyDown(KeyCode::Return)}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and input system for each case keeps held keys from carrying over: the right Alt
    // case ends with both keys still down.
    TestWorld tw;
    InputSystem* input = InstallInput(tw.world());
    GameSettings::BindDefaultKeys(*input);
    int toggles = 0;
    for (const auto& frame : c.frames) {
      for (const InputEvent& e : frame) input->Push(e);
      tw.Step();
      // An answer of true on every held frame would count 3 in the first case, not 1.
      if (FullscreenKeyPressed(*input)) ++toggles;
    }
    EXPECT_EQ(c.toggles, toggles);
  }
}

TEST(FullscreenKeysTest, F11OnAWindowLeavesItFullscreen) {
  TestWorld tw;
  RendererOptions o;
  o.mode = RenderMode::Window;
  o.width = 120;
  o.height = 200;
  o.vsync = false;
  auto renderer = Renderer::Install(tw.world(), o);
  if (!renderer->hasContext()) GTEST_SKIP() << "no GL window";
  SdlInputAdapter adapter(InstallInput(tw.world()), nullptr);
  GameSettings::BindDefaultKeys(Input::System());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  // No key-up follows, so F11 stays down through all three frames.
  SDL_PushEvent(&e);
  // The window loop: events to the input system, a frame, then the fullscreen keys.
  for (int frame = 0; frame < 3; ++frame) {
    SDL_Event polled;
    while (SDL_PollEvent(&polled)) adapter.Handle(polled, renderer->width(), renderer->height());
    tw.Step();
    if (FullscreenKeyPressed(Input::System())) renderer->ToggleFullscreen();
  }
  EXPECT_TRUE(renderer->fullscreen()) << "toggled on once, not straight back off";
  renderer->SetFullscreen(false);
}

}  // namespace
