#pragma once
// Turns the desktop shell's SDL events into input events (keys, mouse, touches, typed text),
// focus changes and quit requests.
// The shell calls Handle for every event it polls, on the main thread, before World::Frame.
// Each input event is stamped with the moment Handle takes it (the input system's clock), so
// a shell that polls SDL every millisecond or so while it waits for the next frame gives
// timestamps about a millisecond from the physical event, not a frame.
// Where the window system stamps its events itself (X11: each key and button event carries
// the X server's millisecond time of taking it), a key or button press is stamped with that
// moment instead, mapped to the input system's clock by ServerTimeMap; the press then keeps
// the moment the display server took it however late the main thread pumps. The adapter asks
// SDL for the window system's own events (SDL_SYSWMEVENT) to read those times.
// Mouse events that SDL synthesises from touches are ignored (the touch itself is used).
#include <cstdint>
#include <map>

#include "engine/platform/KeyCode.h"

union SDL_Event;
class Device;
class InputSystem;

// Maps a window system's millisecond event times onto a local clock (ns). The offset between
// the two is the smallest seen yet of (the moment an event is taken - its server time): the
// event taken soonest after the server had it tells the offset best, and no event can be
// taken before it happened. A mapped moment is never later than `nowNs`. When the offset
// grows by more than a second (either clock jumped) it starts again from that event.
class ServerTimeMap {
 public:
  int64_t Map(uint32_t serverMs, int64_t nowNs);

 private:
  bool known_ = false;
  uint32_t lastServerMs_ = 0;
  int64_t serverNs_ = 0;  // the server's time unwrapped (it wraps at 2^32 ms)
  int64_t offsetNs_ = 0;
};

class SdlInputAdapter {
 public:
  SdlInputAdapter(InputSystem* input, Device* device);
  // `width`, `height`: the window's size in pixels (positions are flipped to a bottom-left origin).
  void Handle(const SDL_Event& event, int width, int height);
  static KeyCode KeyFromSdl(int32_t sdlKeycode);

 private:
  int FingerId(int64_t sdlFinger, bool create);
  InputSystem* input_;
  Device* device_;
  std::map<int64_t, int> fingers_;
  ServerTimeMap serverTime_;
  // The mapped server moment of the window system's last key / button event not yet taken
  // as SDL's own (which follows it in the queue); -1: none.
  int64_t pendingKeyNs_ = -1, pendingButtonNs_ = -1;
};
