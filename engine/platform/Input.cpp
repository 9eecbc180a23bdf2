/*
 * Turns queued raw events into input state that is rebuilt once per frame. Push stores an event
 * and passes stamped ones to the listeners; BeginFrame ages the old state, lets the sources push,
 * swaps the queue out, sends each event through Apply and then calls the consumers. Apply updates
 * the key bits, the action edges and the touch list, and routes mouse buttons through the same key
 * and touch paths. The static Input functions at the end read the InputSystem of the current
 * world.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
// Counts up from Mouse0, so the three mouse codes must stay adjacent in KeyCode: button 2 gives
// Mouse2, button 3 or -1 gives None.
KeyCode MouseKey(int button) {
  return button >= 0 && button <= 2 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}
}  // namespace

InputSystem::InputSystem() = default;

void InputSystem::BeginFrame() {
  down_.reset();
  up_.reset();
  actionDown_.clear();
  actionUp_.clear();
  typed_.clear();
  // Lifted touches go before the loop below resets phases; otherwise they would turn Stationary
  // and stay in the list.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  // Runs after the reset to Stationary, which would overwrite these phases. A tap pushed whole
  // between two frames is Began in frame 1, Ended here in frame 2 and erased at the start of frame
  // 3.
  for (auto [id, phase] : deferredEnds_)
    if (Touch* t = FindTouch(id)) t->phase = phase;
  deferredEnds_.clear();

  frameTimeNs_ = NowNs();
  // Sources run before the swap, so what they push is applied in this same frame; what a consumer
  // pushes waits for the next one.
  for (auto& source : sources_) source(*this);
  frameEvents_.clear();
  frameEvents_.swap(queue_);
  for (InputEvent& e : frameEvents_) {
    if (e.timeNs < 0) e.timeNs = frameTimeNs_;
    Apply(e);
  }
  for (auto& consumer : consumers_) consumer(*this);
}

void InputSystem::Push(const InputEvent& event) {
  queue_.push_back(event);
  // An event without a stamp gets its time only in BeginFrame, so listeners never hear it.
  if (event.timeNs < 0 || listeners_.empty()) return;
  // A listener may add or remove listeners: walk a copy.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) fn(event);
}

int InputSystem::AddListener(std::function<void(const InputEvent&)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void InputSystem::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

int64_t InputSystem::NowNs() const { return clock_ ? ClockNanos(clock_->Now()) : 0; }

const Touch* InputSystem::TouchOf(int id) const {
  for (const Touch& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void InputSystem::MarkTaken(int fingerId) {
  if (Touch* t = FindTouch(fingerId)) t->taken = true;
}

// Apply must update held_ before calling this, because the release test reads it. With A and
// LeftArrow bound to one action and both held, releasing A finds LeftArrow still set and adds
// nothing; releasing LeftArrow then adds the up edge.
void InputSystem::KeyChanged(KeyCode k, bool down) {
  for (const auto& [action, keys] : bindings_) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) continue;
    if (down) {
      actionDown_.push_back(action);
    } else if (std::none_of(keys.begin(), keys.end(), [this](KeyCode other) { return held_[size_t(other)]; })) {
      actionUp_.push_back(action);
    }
  }
}

Touch* InputSystem::FindTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void InputSystem::TouchDown(int id, Vector2 p) {
  // A second press with the same finger id replaces the old touch, so an id occurs at most once in
  // the list.
  std::erase_if(touches_, [id](const Touch& t) { return t.fingerId == id; });
  touches_.push_back({id, p, {0, 0}, TouchPhase::Began, false});
}

void InputSystem::TouchMove(int id, Vector2 p) {
  Touch* t = FindTouch(id);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // Adds up over the frame: moves from x = 10 to 14 and then to 20 leave a delta of 4 + 6 = 10.
  t->deltaPosition += p - t->position;
  t->position = p;
  // A touch that moves in its first frame stays Began, so readers don't miss the press; the delta
  // still shows the motion.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

// A cancel event carries no position, so it passes moved = false and the touch keeps its last one.
void InputSystem::TouchEnd(int id, Vector2 p, bool moved, TouchPhase phase) {
  Touch* t = FindTouch(id);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  if (moved) {
    t->deltaPosition += p - t->position;
    t->position = p;
  }
  if (t->phase == TouchPhase::Began) {
    // Ending it now would hide the Began phase from this frame's readers, so the end waits for the
    // next BeginFrame.
    deferredEnds_.emplace_back(id, phase);
  } else {
    t->phase = phase;
  }
}

void InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  const size_t k = size_t(e.key);
  switch (e.type) {
    case T::KeyDown:
      // Index 0 is None and is never set. The held_ test drops repeated downs, so a key held
      // through auto-repeat gives one down edge.
      if (k > 0 && k < kKeys && !held_[k]) {
        held_[k] = true;
        down_[k] = true;
        KeyChanged(e.key, true);
      }
      break;
    case T::KeyUp:
      if (k > 0 && k < kKeys && held_[k]) {
        held_[k] = false;
        up_[k] = true;
        KeyChanged(e.key, false);
      }
      break;
    case T::TouchDown:
      TouchDown(e.id, e.position);
      break;
    case T::TouchMove:
      TouchMove(e.id, e.position);
      break;
    case T::TouchUp:
      TouchEnd(e.id, e.position, true, TouchPhase::Ended);
      break;
    case T::TouchCancel:
      TouchEnd(e.id, e.position, false, TouchPhase::Canceled);
      break;
    case T::MouseDown:
      mouse_ = e.position;
      // An unknown button becomes None, which the key cases ignore. This inner event changes key
      // state but does not appear in frameEvents.
      Apply(InputEvent::KeyDown(MouseKey(e.id)));
      if (e.id == 0 && mouseAsTouch_) TouchDown(kMouseFingerId, e.position);
      break;
    case T::MouseUp:
      mouse_ = e.position;
      Apply(InputEvent::KeyUp(MouseKey(e.id)));
      if (e.id == 0 && mouseAsTouch_) TouchEnd(kMouseFingerId, e.position, true, TouchPhase::Ended);
      break;
    case T::MouseMove:
      mouse_ = e.position;
      // Without the button held, mouse motion only updates mouse_; no touch moves.
      if (held_[size_t(KeyCode::Mouse0)] && mouseAsTouch_) TouchMove(kMouseFingerId, e.position);
      break;
    case T::Text:
      typed_ += e.text;
      break;
  }
}

const std::vector<KeyCode>& InputSystem::Binding(const std::string& action) const {
  // One shared empty list lets an unbound action return a reference without adding an entry to
  // bindings_.
  static const std::vector<KeyCode> none;
  auto it = bindings_.find(action);
  return it == bindings_.end() ? none : it->second;
}

bool InputSystem::GetAction(const std::string& action) const {
  const auto& keys = Binding(action);
  return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKey(k); });
}
bool InputSystem::GetActionDown(const std::string& action) const {
  return std::find(actionDown_.begin(), actionDown_.end(), action) != actionDown_.end();
}
bool InputSystem::GetActionUp(const std::string& action) const {
  return std::find(actionUp_.begin(), actionUp_.end(), action) != actionUp_.end();
}

InputSystem& Input::System() {
  World& w = World::Current();
  if (InputSystem* s = w.GetService<InputSystem>()) return *s;
  return *InstallInput(w);
}

bool Input::GetKey(KeyCode key) { return System().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
int Input::touchCount() { return int(System().touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& t = System().touches();
  if (index < 0 || size_t(index) >= t.size()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range");
    return {};
  }
  return t[size_t(index)];
}
// A button outside 0 to 2 maps to None, whose bits are never set, so these three return false for
// it.
bool Input::GetMouseButton(int button) { return System().GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return System().GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return System().GetKeyUp(MouseKey(button)); }
Vector3 Input::mousePosition() {
  const Vector2 p = System().mousePosition();
  return {p.x, p.y, 0};
}
int Input::screenWidth() { return System().screenWidth(); }
int Input::screenHeight() { return System().screenHeight(); }
bool Input::GetAction(const std::string& action) { return System().GetAction(action); }
bool Input::GetActionDown(const std::string& action) { return System().GetActionDown(action); }
bool Input::GetActionUp(const std::string& action) { return System().GetActionUp(action); }

InputSystem* InstallInput(World& world) {
  if (InputSystem* existing = world.GetService<InputSystem>()) return existing;
  auto input = std::make_shared<InputSystem>();
  input->SetClock(&world.clock());
  world.SetService<InputSystem>(input);
  // The hook holds only a weak reference, so it does not keep the system alive and does nothing
  // once the system is gone.
  std::weak_ptr<InputSystem> weak = input;
  world.AddHook(FramePhase::Input, [weak] {
    if (auto s = weak.lock()) s->BeginFrame();
  });
  return input.get();
}
