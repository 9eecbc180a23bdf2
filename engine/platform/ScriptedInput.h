#pragma once
// Input for tests and replays: events delivered at exact frames or times. Each event is applied
// in the Input phase of the first frame whose number (Time.frameCount) reaches its frame, or
// whose clock time (realtimeSinceStartup, in seconds) reaches its time; events due in the same
// frame are applied in the order they were added. An event by time is stamped with its time
// (unless it carries a stamp), so it is judged at that moment, not at the frame applying it.
//
//   ScriptedInput script(InstallInput(world));
//   script.Tap(10, 1, {100, 500});        // finger 1 down in frame 10, up in frame 11
//   script.AtFrame(20, InputEvent::KeyDown(KeyCode::F));
//
// Main thread only. The script must outlive the frames it drives (or be Stop()ped).
#include <memory>
#include <vector>

#include "engine/platform/Input.h"

class ScriptedInput {
 public:
  explicit ScriptedInput(InputSystem* input);
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  void AtFrame(int frame, const InputEvent& event);
  void AtTime(double seconds, const InputEvent& event);
  // A touch down in `frame`, lifted in frame + `frames`.
  void Tap(int frame, int finger, Vector2 position, int frames = 1);
  void KeyPress(int frame, KeyCode key, int frames = 1);
  // Events not yet delivered.
  size_t pending() const { return state_->events.size(); }

 private:
  struct Scheduled {
    bool byFrame;
    int frame;
    double time;
    InputEvent event;
  };
  struct State {
    std::vector<Scheduled> events;
  };
  std::shared_ptr<State> state_;
};
