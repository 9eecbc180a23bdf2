/*
 * Translates each SDL event into input events pushed to the InputSystem, or into focus and quit
 * calls on the device. A key or mouse button may arrive as two SDL events: the window system's
 * own, whose server time is mapped and parked in a pending field, then SDL's, which takes that
 * time as its stamp. The other input events are stamped with the clock time at which Handle began.
 */
#include "engine/platform/SdlInputAdapter.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowSystemTime.h"

int64_t ServerTimeMap::Map(uint32_t serverMs, int64_t nowNs) {
  // The unsigned subtraction survives the 32-bit wrap: from 4294967290 to 10 it gives 16 ms, so
  // serverNs_ keeps growing.
  if (known_)
    serverNs_ += int64_t(uint32_t(serverMs - lastServerMs_)) * 1000000;
  else
    serverNs_ = int64_t(serverMs) * 1000000;
  lastServerMs_ = serverMs;
  const int64_t offset = nowNs - serverNs_;
  // A smaller offset means less delay, so it replaces the old one; a larger one is mere lateness
  // unless it exceeds the old by over a second. Events with server times 100 and 200 ms, taken at
  // 105 and 220 ms, have offsets 5 and 20; the second keeps 5 and maps to 205 ms.
  if (!known_ || offset < offsetNs_ || offset > offsetNs_ + 1000000000) offsetNs_ = offset;
  known_ = true;
  return std::min(nowNs, serverNs_ + offsetNs_);
}

SdlInputAdapter::SdlInputAdapter(InputSystem* input, Device* device) : input_(input), device_(device) {
  // SDL leaves these events off by default. If video is not up yet they are not requested here,
  // and presses then fall back to the time Handle takes them.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

KeyCode SdlInputAdapter::KeyFromSdl(int32_t k) {
  // The range arithmetic needs the letters, digits and F keys to stay contiguous and in order in
  // KeyCode: SDLK_c is 2 past SDLK_a, giving C.
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// Returns the small id standing for an SDL finger, or -1 for an unknown finger when `create` is
// false. Ids start at 1 and freed ones are reused: with 1 and 3 in use, the next finger gets 2.
int SdlInputAdapter::FingerId(int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 1;  // the smallest id not in use
  for (bool used = true; used; ++id) {
    used = false;
    for (auto& [k, v] : fingers_) used |= v == id;
    if (!used) break;
  }
  fingers_[sdlFinger] = id;
  return id;
}

namespace {
// Pushes `event` stamped with the moment it was taken, or with `at` when one is given.
struct Stamper {
  InputSystem* input;
  int64_t now;
  void Push(const InputEvent& event, int64_t at = -1) const { input->Push(event.At(at >= 0 ? at : now)); }
};
}  // namespace

void SdlInputAdapter::Handle(const SDL_Event& e, int width, int height) {
  input_->SetScreenSize(width, height);
  const Stamper stamp{input_, input_->NowNs()};
  // Flips y to a bottom-left origin: in a window 960 high, row 0 becomes 959 and row 959 becomes
  // 0.
  auto pixel = [height](float x, float y) { return Vector2(x, float(height - 1) - y); };
  switch (e.type) {
    case SDL_SYSWMEVENT: {
      uint32_t serverMs = 0;
      const WindowSystemEventKind kind = WindowSystemEventTime(e, serverMs);
      if (kind == WindowSystemEventKind::Key) pendingKeyNs_ = serverTime_.Map(serverMs, stamp.now);
      if (kind == WindowSystemEventKind::Button) pendingButtonNs_ = serverTime_.Map(serverMs, stamp.now);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Taken and cleared before any early exit, so that a repeat or an unmapped key cannot leave
      // its time behind for a later press.
      const int64_t at = std::exchange(pendingKeyNs_, -1);
      if (e.key.repeat) break;
      const KeyCode k = KeyFromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      stamp.Push(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k), at);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Cleared first for the same reason as the key time, even when the button event is then
      // ignored.
      const int64_t at = std::exchange(pendingButtonNs_, -1);
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) break;
      const Vector2 p = pixel(float(e.button.x), float(e.button.y));
      stamp.Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, p) : InputEvent::MouseUp(button, p), at);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      stamp.Push(InputEvent::MouseMove(pixel(float(e.motion.x), float(e.motion.y))));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are scaled to pixels before
      // the flip.
      const Vector2 p = pixel(e.tfinger.x * float(width), e.tfinger.y * float(height));
      // Only a finger going down may claim an id; motion or lift of a finger not in the map is
      // dropped.
      const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN)
        stamp.Push(InputEvent::TouchDown(id, p));
      else if (e.type == SDL_FINGERMOTION)
        stamp.Push(InputEvent::TouchMove(id, p));
      else {
        stamp.Push(InputEvent::TouchUp(id, p));
        // Forgetting the finger frees its id for the next one that goes down.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_TEXTINPUT:
      stamp.Push(InputEvent::Text(e.text.text));
      break;
    case SDL_WINDOWEVENT:
      if (!device_) break;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) device_->SetFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) device_->SetFocus(false);
      break;
    case SDL_QUIT:
      if (device_) device_->Quit();
      break;
    default:
      break;
  }
}
