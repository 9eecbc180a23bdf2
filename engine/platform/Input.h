#pragma once
// Touches, mouse and keys. Events from the shell (SdlInputAdapter), from a script
// (ScriptedInput) or from a test are queued on the world's InputSystem and applied in the
// Input phase of the next frame, so every component of a frame sees the same state.
//
// Per frame: a key's down/up flags hold for the one frame after its event; a touch is Began
// in the frame its press arrives, Moved in a frame it moved, Stationary otherwise, and Ended
// or Canceled in the frame it lifts (then it is gone). A touch that begins and lifts between
// two frames is Began in one frame and Ended in the next, so a quick tap is never lost.
// Positions are in window pixels with the origin at the bottom left. The desktop mouse
// (left button) is also a touch, with fingerId kMouseFingerId.
//
// One route: in the Input phase, right after the frame's events are applied, the consumers
// run (the UI's widgets hit-test the touches there, topmost first) and mark the touches they
// took; a taken touch stays taken until it lifts. Lanes and other readers skip taken touches;
// what no widget took falls through to the 3D colliders (wired by the app).
//
// Every event carries the moment it happened, in nanoseconds on the world's clock
// (InputEvent::timeNs): the shell stamps it when it takes the event from the OS (the desktop:
// the moment SDL hands it over; a phone: the OS's own event time moved onto that clock), a
// script at the time it was scripted for. An event pushed without a stamp happened at the
// frame that applies it and is stamped with that frame's clock time. The frame's events stay
// readable in order (frameEvents) so that a reader can act on each at its own time.
// Listeners hear each stamped event the moment it is pushed, between frames, before any frame
// applies it (a hit sound decided at the press).
// Main thread only; the static Input front reads the current world's InputSystem.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/KeyCode.h"

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
  // A widget took this touch when it began; nothing else acts on it.
  bool taken = false;
};

struct InputEvent {
  enum class Type { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Text };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;  // keys
  int id = 0;                   // touches: finger id; mouse: button 0 left, 1 right, 2 middle
  Vector2 position{0, 0};       // touches and mouse
  std::string text;             // Text: UTF-8 typed on the keyboard
  int64_t timeNs = -1;          // when it happened, ns on the world's clock; -1: at the frame applying it

  static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, k, 0, {}, {}}; }
  static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, k, 0, {}, {}}; }
  static InputEvent TouchDown(int finger, Vector2 p) { return {Type::TouchDown, KeyCode::None, finger, p, {}}; }
  static InputEvent TouchMove(int finger, Vector2 p) { return {Type::TouchMove, KeyCode::None, finger, p, {}}; }
  static InputEvent TouchUp(int finger, Vector2 p) { return {Type::TouchUp, KeyCode::None, finger, p, {}}; }
  static InputEvent TouchCancel(int finger) { return {Type::TouchCancel, KeyCode::None, finger, {}, {}}; }
  static InputEvent MouseDown(int button, Vector2 p) { return {Type::MouseDown, KeyCode::None, button, p, {}}; }
  static InputEvent MouseUp(int button, Vector2 p) { return {Type::MouseUp, KeyCode::None, button, p, {}}; }
  static InputEvent MouseMove(Vector2 p) { return {Type::MouseMove, KeyCode::None, 0, p, {}}; }
  static InputEvent Text(std::string utf8) { return {Type::Text, KeyCode::None, 0, {}, std::move(utf8)}; }
  // This event, stamped at `ns`.
  InputEvent At(int64_t ns) const {
    InputEvent e = *this;
    e.timeNs = ns;
    return e;
  }
};

constexpr int kMouseFingerId = 99;

class Clock;

// Clock seconds and event nanoseconds.
inline int64_t ClockNanos(double seconds) { return int64_t(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5)); }
inline double NanosToSeconds(int64_t ns) { return double(ns) * 1e-9; }

class InputSystem {
 public:
  InputSystem();

  // Queues an event for the next frame; a stamped one is told to the listeners at once.
  void Push(const InputEvent& event);
  // Hears every stamped event as it is pushed (see above). Returns an id for RemoveListener.
  int AddListener(std::function<void(const InputEvent&)> listener);
  void RemoveListener(int id);
  // The clock unstamped events are stamped from (the world's; InstallInput sets it).
  void SetClock(const Clock* clock) { clock_ = clock; }
  // Now on that clock, ns (0 without one).
  int64_t NowNs() const;
  // A source asked for its events at the start of every frame, before they are applied.
  void AddSource(std::function<void(InputSystem&)> source) { sources_.push_back(std::move(source)); }
  // Run in the Input phase after the frame's events are applied, in adding order: the
  // widgets take their touches here (see MarkTaken).
  void AddConsumer(std::function<void(InputSystem&)> consumer) { consumers_.push_back(std::move(consumer)); }
  // The Input phase: ages last frame's state, applies what was queued, runs the consumers.
  void BeginFrame();

  bool GetKey(KeyCode k) const { return held_[size_t(k)]; }
  bool GetKeyDown(KeyCode k) const { return down_[size_t(k)]; }
  bool GetKeyUp(KeyCode k) const { return up_[size_t(k)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  // The events this frame applied, in the order they came, each stamped.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }
  // The clock time (ns) of this frame's Input phase.
  int64_t frameTimeNs() const { return frameTimeNs_; }
  // The touch with this finger id this frame, or null.
  const Touch* TouchOf(int fingerId) const;
  // Marks a current touch as taken by a widget, until it lifts.
  void MarkTaken(int fingerId);
  // Whether a press at this window pixel would be taken by a widget, as the UI (which sets
  // the probe) stands now. Listeners ask it between frames, before the widgets have seen the
  // press. False without a probe.
  void SetTakeProbe(std::function<bool(Vector2 screenPixel)> probe) { takeProbe_ = std::move(probe); }
  bool WouldTake(Vector2 screenPixel) const { return takeProbe_ && takeProbe_(screenPixel); }
  Vector2 mousePosition() const { return mouse_; }
  // Text typed since the last frame (UTF-8), for the focused text field.
  const std::string& typedText() const { return typed_; }

  // The screen (window) size in pixels; the shell sets it, the SDL adapter on every event.
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Whether the left mouse button also acts as a touch (the desktop default).
  void SetMouseAsTouch(bool on) { mouseAsTouch_ = on; }

  // Key bindings: named actions to keys. The program declares its actions and their default
  // keys as settings (Settings::DeclareAction); an action nobody bound has no keys.
  // An action is held while any of its keys is; it goes down on each new press of one of its
  // keys, and up only when the last of its held keys is released (so one key let go while
  // another still holds it is no release). Edges follow the order the events came in.
  void Bind(const std::string& action, std::vector<KeyCode> keys) { bindings_[action] = std::move(keys); }
  const std::vector<KeyCode>& Binding(const std::string& action) const;
  bool GetAction(const std::string& action) const;
  bool GetActionDown(const std::string& action) const;
  bool GetActionUp(const std::string& action) const;

 private:
  void Apply(const InputEvent& e);
  Touch* FindTouch(int id);
  void TouchDown(int id, Vector2 p);
  void TouchMove(int id, Vector2 p);
  void TouchEnd(int id, Vector2 p, bool moved, TouchPhase phase);
  void KeyChanged(KeyCode k, bool down);

  std::vector<std::function<void(InputSystem&)>> sources_;
  std::vector<std::function<void(InputSystem&)>> consumers_;
  std::function<bool(Vector2)> takeProbe_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> frameEvents_;
  std::vector<std::pair<int, std::function<void(const InputEvent&)>>> listeners_;
  int nextListener_ = 1;
  const Clock* clock_ = nullptr;
  int64_t frameTimeNs_ = 0;
  static constexpr size_t kKeys = size_t(KeyCode::Count);
  std::bitset<kKeys> held_, down_, up_;
  std::vector<Touch> touches_;
  std::vector<std::pair<int, TouchPhase>> deferredEnds_;  // lifted in the frame they began
  Vector2 mouse_{0, 0};
  bool mouseAsTouch_ = true;
  int screenWidth_ = 540, screenHeight_ = 960;
  std::map<std::string, std::vector<KeyCode>> bindings_;
  // Actions that went down / up this frame.
  std::vector<std::string> actionDown_, actionUp_;
  std::string typed_;
};

// The game's view of the current world's input.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  // 0 <= index < touchCount(); out of range gives a default Touch (and a logged error).
  static Touch GetTouch(int index);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static int screenWidth();
  static int screenHeight();
  static bool GetAction(const std::string& action);
  static bool GetActionDown(const std::string& action);
  static bool GetActionUp(const std::string& action);
  static InputSystem& System();
};

// Attaches an InputSystem to the world, applied in its Input phase, or returns the one it has.
InputSystem* InstallInput(World& world);
