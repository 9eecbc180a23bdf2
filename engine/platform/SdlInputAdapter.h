#pragma once
// Turns the desktop shell's SDL events into input events (keys, mouse, touches, typed text),
// focus changes and quit requests.
// The shell calls Handle for every event it polls, on the main thread, before World::Frame.
// Each input event is stamped with the moment Handle takes it (the input system's clock), so
// a shell that polls SDL every millisecond or so while it waits for the next frame gives
// timestamps about a millisecond from the physical event, not a frame.
// Mouse events that SDL synthesises from touches are ignored (the touch itself is used).
#include <cstdint>
#include <map>

#include "engine/platform/KeyCode.h"

union SDL_Event;
class Device;
class InputSystem;

class SdlInputAdapter {
 public:
  SdlInputAdapter(InputSystem* input, Device* device) : input_(input), device_(device) {}
  // `width`, `height`: the window's size in pixels (positions are flipped to a bottom-left origin).
  void Handle(const SDL_Event& event, int width, int height);
  static KeyCode KeyFromSdl(int32_t sdlKeycode);

 private:
  int FingerId(int64_t sdlFinger, bool create);
  InputSystem* input_;
  Device* device_;
  std::map<int64_t, int> fingers_;
};
