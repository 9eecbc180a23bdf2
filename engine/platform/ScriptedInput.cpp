/*
 * Queues scripted events and feeds them to the input system through a source registered at
 * construction. The queue lives in a shared State that the source holds only weakly, so once the
 * script is destroyed the source finds nothing and returns. Each run pushes the due events and
 * keeps the rest in their order.
 */
#include "engine/platform/ScriptedInput.h"

#include "engine/core/World.h"

ScriptedInput::ScriptedInput(InputSystem* input) : state_(std::make_shared<State>()) {
  std::weak_ptr<State> weak = state_;
  input->AddSource([weak](InputSystem& sys) {
    auto state = weak.lock();
    if (!state || state->events.empty()) return;
    World& world = World::Current();
    const TimeState& t = world.time();
    // Script times count from the world's start; stamps are on its clock.
    const double origin = world.clock().Now() - t.realtimeSinceStartup;
    std::vector<Scheduled> later;
    for (const Scheduled& s : state->events) {
      // The 1e-9 of slack lets a time that rounding left a hair short count as due: 0.3 is due at
      // 0.2999999999.
      const bool due = s.byFrame ? t.frameCount >= s.frame : t.realtimeSinceStartup + 1e-9 >= s.time;
      if (due)
        sys.Push(s.byFrame || s.event.timeNs >= 0 ? s.event : s.event.At(ClockNanos(origin + s.time)));
      else
        later.push_back(s);
    }
    state->events.swap(later);
  });
}

ScriptedInput::~ScriptedInput() = default;

void ScriptedInput::AtFrame(int frame, const InputEvent& event) { state_->events.push_back({true, frame, 0, event}); }

void ScriptedInput::AtTime(double seconds, const InputEvent& event) {
  state_->events.push_back({false, 0, seconds, event});
}

void ScriptedInput::Tap(int frame, int finger, Vector2 position, int frames) {
  AtFrame(frame, InputEvent::TouchDown(finger, position));
  AtFrame(frame + frames, InputEvent::TouchUp(finger, position));
}

void ScriptedInput::KeyPress(int frame, KeyCode key, int frames) {
  AtFrame(frame, InputEvent::KeyDown(key));
  AtFrame(frame + frames, InputEvent::KeyUp(key));
}
