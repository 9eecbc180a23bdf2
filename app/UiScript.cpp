/*
 * Parses a text script of player actions into checked lines and plays them against a running
 * world. Parse refuses malformed lines up front, so Run can read words and numbers by position.
 * Step hands the current line to Run, which keeps its progress in stage_, startedAt_ and typed_,
 * and goes on until a line has to wait, fails or the script ends. Taps, swipes, keys and typed
 * text go in as input events, while a click calls the object directly.
 */
#include "app/UiScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"

namespace {

// The same finger id goes into the down, move and up events, so they belong to one touch.
constexpr int kDriverFinger = 7;

// The whole word has to be a finite number: "12px" stops after 2 of 4 characters and is refused,
// as are "nan" and "inf". stof throws on text that is no number or is out of range. On false,
// `out` may still have been changed.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The limits count the words after the command name, not the name itself.
struct Arity {
  const char* name;
  size_t min, max;
};
const Arity kCommands[] = {{"tap", 2, 2},    {"swipe", 5, 5},  {"key", 1, 1},      {"click", 1, 1},
                           {"click-if", 1, 1}, {"wait", 1, 1},   {"wait-for", 1, 2}, {"type", 1, 1000},
                           {"expect", 2, 1000}, {"shot", 1, 1},  {"dump", 1, 1},     {"quit", 0, 0}};

// The names of a wait-for: "A|B|C".
std::vector<std::string> Alternatives(const std::string& names) {
  std::vector<std::string> out;
  std::istringstream in(names);
  // "A||B" gives "A", "" and "B", which lets Parse refuse the empty name. A '|' at the very end
  // adds no empty name.
  for (std::string name; std::getline(in, name, '|');) out.push_back(name);
  return out;
}

// The text of a line after its first `skip` words, spaces inside kept, the ends trimmed.
std::string RestOf(const std::string& raw, size_t skip) {
  size_t at = 0;
  // Each round skips the blanks before a word and then the word. With skip 2, "expect a/b  Hi  you
  // " leaves "Hi  you". If the line ends early, `at` stays npos and the result is empty.
  for (size_t i = 0; i < skip; ++i) {
    at = raw.find_first_not_of(" \t", at);
    at = raw.find_first_of(" \t", at);
  }
  std::string rest = at == std::string::npos ? std::string() : raw.substr(at);
  const size_t first = rest.find_first_not_of(" \t");
  rest = first == std::string::npos ? std::string() : rest.substr(first);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  return rest;
}

// The length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
  // 0xC3 gives 2 and 0xE3 gives 3. A continuation byte such as 0x80, or a lead of 0xF8 and up,
  // gives 1, so the caller always moves forward.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The enabled 3D collider of an object a press reaches and a component of it hears, else null.
const Collider* PressableCollider(const GameObject* go) {
  // The collider and the component that hears the press may be different ones, in either order, so
  // the loop goes over all of them. The first enabled collider wins.
  const Collider* collider = nullptr;
  bool handler = false;
  for (const auto& comp : go->components()) {
    if (auto* c = dynamic_cast<const Collider*>(comp.get()); c && c->isActiveAndEnabled() && !collider) collider = c;
    if (dynamic_cast<const PhysicsEvents*>(comp.get()) && comp->isActiveAndEnabled()) handler = true;
  }
  return handler ? collider : nullptr;
}

// The corners of a collider's shape, in world space.
std::vector<Vector3> ShapeCorners(const Collider& c) {
  std::vector<Vector3> out;
  const auto box = [&](Vector3 centre, Vector3 half, const Matrix4& m) {
    // The three low bits of i pick the sign on each axis: i = 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      const Vector3 local{centre.x + (i & 1 ? half.x : -half.x), centre.y + (i & 2 ? half.y : -half.y),
                          centre.z + (i & 4 ? half.z : -half.z)};
      const glm::vec4 p = m * glm::vec4(local, 1);
      out.push_back(Vector3{p.x, p.y, p.z});
    }
  };
  // A box is given in local space and goes through the object's matrix, so its rotation and scale
  // count. The sphere's centre and radius are already in world space, hence the identity matrix.
  // Other shapes give no corners, and Dump then leaves the object out.
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    box(b->center, b->size * 0.5f, c.transform().LocalToWorldMatrix());
  } else if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
    const float r = s->worldRadius();
    box(s->worldCenter(), Vector3{r, r, r}, Matrix4(1.0f));
  }
  return out;
}

// The match has to begin at a path step: "btn" matches "award/btn" but not "award/get_btn".
bool EndsWithPath(const std::string& path, const std::string& name) {
  if (path == name) return true;
  return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

// An object without a widget counts as visible as soon as it is active in the hierarchy.
bool Visible(const GameObject* go) {
  if (!go->activeInHierarchy()) return false;
  if (const UIWidget* w = go->GetComponent<UIWidget>()) return w->isVisible();
  return true;
}

// Needs an enabled UICollider and some UIEventHandler on the same object. The handler's own
// enabled state is not looked at.
bool Clickable(const GameObject* go) {
  const UICollider* c = go->GetComponent<UICollider>();
  if (!c || !c->enabled()) return false;
  for (const auto& comp : go->components())
    if (dynamic_cast<const UIEventHandler*>(comp.get())) return true;
  return false;
}

}  // namespace

// Stops at the first bad line and returns no partial script. Line numbers count blank and comment
// lines too, so they match a text editor.
std::optional<UiScript> UiScript::Parse(const std::string& text, std::string& error) {
  UiScript script;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Files with CRLF line ends leave a '\r' here, which would otherwise end up at the end of the
    // text of type and expect.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    Line line;
    line.number = number;
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty() || line.words[0][0] == '#') continue;
    const Arity* arity = nullptr;
    for (const Arity& a : kCommands)
      if (line.words[0] == a.name) arity = &a;
    const size_t args = line.words.size() - 1;
    if (!arity) {
      error = "line " + std::to_string(number) + ": unknown command '" + line.words[0] + "'";
      return std::nullopt;
    }
    if (args < arity->min || args > arity->max) {
      error = "line " + std::to_string(number) + ": " + line.words[0] + " takes " + std::to_string(arity->min) +
              (arity->max != arity->min ? " or more" : "") + " arguments";
      return std::nullopt;
    }
    // Run ignores the result when it reads these numbers again, so they have to be proved good
    // here.
    for (const char* numeric : {"tap", "swipe", "wait"})
      if (line.words[0] == numeric)
        for (size_t i = 1; i < line.words.size(); ++i) {
          float v;
          if (!ParseFloat(line.words[i], v)) {
            error = "line " + std::to_string(number) + ": '" + line.words[i] + "' is not a number";
            return std::nullopt;
          }
        }
    if (line.words[0] == "key" && KeyCodeFromName(line.words[1]) == KeyCode::None) {
      error = "line " + std::to_string(number) + ": unknown key '" + line.words[1] + "'";
      return std::nullopt;
    }
    // The text is everything after the name (expect) or the command (type), spaces kept.
    if (line.words[0] == "expect") line.rest = RestOf(raw, 2);
    if (line.words[0] == "type") line.rest = RestOf(raw, 1);
    if (line.words[0] == "wait-for")
      for (const std::string& name : Alternatives(line.words[1]))
        if (name.empty()) {
          error = "line " + std::to_string(number) + ": wait-for '" + line.words[1] + "' has an empty name";
          return std::nullopt;
        }
    script.lines_.push_back(std::move(line));
  }
  return script;
}

// Names run from the root down, joined by '/'. FindVisible matches against this form.
std::string UiScript::PathOf(const GameObject* object) {
  std::string path = object->name();
  for (const GameObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// The canvas starts at the top left with y down, the UI at the centre with y up: on a 720 x 1280
// canvas (0,0) becomes (-360,640). Without a UISystem one canvas unit is one pixel and only y is
// flipped, so (100,200) becomes (100,1080).
Vector2 UiScript::CanvasToScreen(Vector2 canvas) {
  const Vector2 ui{canvas.x - UIRoot::kVirtualWidth / 2, UIRoot::kVirtualHeight / 2 - canvas.y};
  UISystem* system = UISystem::Get();
  return system ? system->UIToScreen(ui) : Vector2{canvas.x, UIRoot::kVirtualHeight - canvas.y};
}

// Destroyed objects can still be in the world's list, so they are skipped here. The pointers
// returned are not owned by the caller.
std::vector<GameObject*> UiScript::FindVisible(World& world, const std::string& name, bool clickableOnly) {
  std::vector<GameObject*> out;
  for (const auto& owned : world.objects()) {
    GameObject* go = owned.get();
    if (go->destroyed() || !Visible(go) || (clickableOnly && !Clickable(go))) continue;
    if (EndsWithPath(PathOf(go), name)) out.push_back(go);
  }
  return out;
}

std::string UiScript::Dump(World& world) {
  nlohmann::json widgets = nlohmann::json::array();
  for (const auto& owned : world.objects()) {
    GameObject* go = owned.get();
    if (go->destroyed()) continue;
    UIWidget* w = go->GetComponent<UIWidget>();
    if (!w || !w->isVisible()) continue;
    nlohmann::json item;
    item["path"] = PathOf(go);
    std::string kind = "widget", text, sprite;
    if (auto* l = dynamic_cast<UILabel*>(w)) {
      kind = "label";
      text = l->text;
    } else if (auto* s = dynamic_cast<UISprite*>(w)) {
      kind = "sprite";
      sprite = s->spriteName;
    } else if (auto* t = dynamic_cast<UITexture*>(w)) {
      kind = "texture";
      sprite = t->texture() ? t->texture()->name() : "";
    }
    item["kind"] = kind;
    item["text"] = text;
    item["sprite"] = sprite;
    // The rectangle in canvas units (0,0 top left, y down).
    const UIRectF r = w->localRect();
    const Matrix4 m = UIWidget::LocalToUIMatrix(go);
    // The bounds start inside out, so the first corner sets all four. All corners are mapped
    // because a rotated widget can have its extremes at any of them.
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    for (Vector2 c :
         {Vector2{r.xMin, r.yMin}, Vector2{r.xMax, r.yMin}, Vector2{r.xMin, r.yMax}, Vector2{r.xMax, r.yMax}}) {
      const glm::vec4 p = m * glm::vec4(c.x, c.y, 0, 1);
      xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x), yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    }
    const auto round1 = [](float v) { return std::round(v * 10) / 10; };
    // Back from centred, y-up UI units to the canvas, as x, y, width and height: an xMin of -360
    // gives 0 and a yMax of 640 gives 0.
    item["rect"] = {round1(xMin + UIRoot::kVirtualWidth / 2), round1(UIRoot::kVirtualHeight / 2 - yMax),
                    round1(xMax - xMin), round1(yMax - yMin)};
    item["clickable"] = Clickable(go);
    widgets.push_back(std::move(item));
  }
  // The objects of the 3D scene a press reaches (a collider and a component that hears it),
  // by the screen rectangle their shape covers through the main camera.
  Camera* camera = Camera::main();
  UISystem* system = UISystem::Get();
  for (const auto& owned : world.objects()) {
    GameObject* go = owned.get();
    // Without a main camera no 3D object is listed, as there is nothing to project it with.
    const Collider* collider = camera && !go->destroyed() && go->activeInHierarchy() ? PressableCollider(go) : nullptr;
    if (!collider) continue;
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    bool inFront = true;
    for (const Vector3& corner : ShapeCorners(*collider)) {
      const Vector3 s = camera->WorldToScreenPoint(corner);
      // A point at or behind the camera has no usable screen position, so a single such corner
      // drops the whole object.
      if (s.z <= 0) inFront = false;
      const Vector2 screen{s.x, s.y};
      // The fallback undoes the one in CanvasToScreen, so a listed position can be used in a tap:
      // screen (100,1080) is UI (-260,440), which is canvas (100,200) again.
      const Vector2 ui = system ? system->ScreenToUI(screen) : Vector2{screen.x - UIRoot::kVirtualWidth / 2,
                                                                         screen.y - UIRoot::kVirtualHeight / 2};
      xMin = std::min(xMin, ui.x), xMax = std::max(xMax, ui.x), yMin = std::min(yMin, ui.y), yMax = std::max(yMax, ui.y);
    }
    // xMin is still above xMax when the collider gave no corners.
    if (!inFront || xMin > xMax) continue;
    const auto round1 = [](float v) { return std::round(v * 10) / 10; };
    nlohmann::json item;
    item["path"] = PathOf(go);
    item["kind"] = "object";
    item["name"] = go->name();
    item["text"] = "";
    item["sprite"] = "";
    item["rect"] = {round1(xMin + UIRoot::kVirtualWidth / 2), round1(UIRoot::kVirtualHeight / 2 - yMax),
                    round1(xMax - xMin), round1(yMax - yMin)};
    item["clickable"] = true;
    widgets.push_back(std::move(item));
  }
  nlohmann::json out;
  out["scene"] = world.activeSceneName();
  out["widgets"] = std::move(widgets);
  return out.dump(1);
}

// Goes up through the parents first, then down with a stack. Components that are not active and
// enabled do not count, and an inactive child is passed over with all that is below it, since
// waiting for those could last forever.
bool UiScript::Started(const GameObject* object) {
  const auto startedHere = [](const GameObject* go) {
    for (const auto& comp : go->components())
      if (comp->isActiveAndEnabled() && !comp->started()) return false;
    return true;
  };
  for (const GameObject* p = object; p; p = p->parent())
    if (!startedHere(p)) return false;
  std::vector<const GameObject*> below{object};
  while (!below.empty()) {
    const GameObject* go = below.back();
    below.pop_back();
    if (go != object && !startedHere(go)) return false;
    for (const GameObject* child : go->children())
      if (child->activeInHierarchy()) below.push_back(child);
  }
  return true;
}

// Leaving State::Running is what ends the loop in Step; callers in Run return false as well, so
// next_ stays on the failed line.
void UiScript::Fail(const Line& line, const std::string& reason) {
  state_ = State::Failed;
  error_ = "line " + std::to_string(line.number) + ": " + reason;
}

void UiScript::Pointer(int phase, Vector2 canvas) {
  const Vector2 screen = CanvasToScreen(canvas);
  // One touch on the input route: the widgets take it, or it reaches the play.
  InputSystem& input = Input::System();
  if (phase == int(PointerPhase::Began)) input.Push(InputEvent::TouchDown(kDriverFinger, screen));
  if (phase == int(PointerPhase::Moved)) input.Push(InputEvent::TouchMove(kDriverFinger, screen));
  if (phase == int(PointerPhase::Ended)) input.Push(InputEvent::TouchUp(kDriverFinger, screen));
}

// Commands that finish at once share a step: a click, an expect and a wait 1 in a row all begin
// before the same frame, and only the wait ends the loop. Once Done or Failed, further calls
// change nothing but clickedThisStep_.
UiScript::State UiScript::Step(World& world) {
  clickedThisStep_ = false;
  while (state_ == State::Running) {
    if (next_ >= lines_.size()) {
      state_ = State::Done;
      break;
    }
    const Line& line = lines_[next_];
    // Done once per command, not once per frame; otherwise elapsed time would start again at every
    // step and no wait would end.
    if (!busy_) {
      busy_ = true;
      stage_ = 0;
      startedAt_ = world.time().unscaledTime;
    }
    if (!Run(world, line)) break;  // continues next frame
    busy_ = false;
    ++next_;
  }
  return state_;
}

bool UiScript::Run(World& world, const Line& line) {
  const std::string& cmd = line.words[0];
  auto num = [&](size_t i) {
    float v = 0;
    ParseFloat(line.words[i], v);
    return v;
  };
  // Real (unscaled) time, as a player waits: a paused game or an ad over it does not stop it.
  const double elapsed = world.time().unscaledTime - startedAt_;
  if (cmd == "tap") {
    const Vector2 p{num(1), num(2)};
    // Press and release fall in different steps, so the world runs a frame with the finger down.
    if (stage_++ == 0) {
      Pointer(int(PointerPhase::Began), p);
      return false;
    }
    Pointer(int(PointerPhase::Ended), p);
    return true;
  }
  if (cmd == "swipe") {
    const Vector2 a{num(1), num(2)}, b{num(3), num(4)};
    const float seconds = std::max(0.0f, num(5));
    if (stage_ == 0) {
      stage_ = 1;
      Pointer(int(PointerPhase::Began), a);
      return false;
    }
    // The share of the way covered, capped at 1. From x 100 to x 300 over 2 s, 0.5 s gives f =
    // 0.25 and x = 150. With 0 seconds the second step jumps straight to the end, without a
    // division by zero.
    const float f = seconds > 0 ? std::min(1.0f, float(elapsed) / seconds) : 1.0f;
    Pointer(int(PointerPhase::Moved), {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    if (f < 1) return false;
    // The move just before has already reached b, so the finger is released where it was last
    // moved to.
    Pointer(int(PointerPhase::Ended), b);
    return true;
  }
  if (cmd == "key") {
    const KeyCode k = KeyCodeFromName(line.words[1]);
    if (stage_++ == 0) {
      Input::System().Push(InputEvent::KeyDown(k));
      return false;
    }
    Input::System().Push(InputEvent::KeyUp(k));
    return true;
  }
  if (cmd == "click" || cmd == "click-if") {
    // Only clickable objects are searched, so a label or sprite with the same path ending does not
    // make the name ambiguous.
    const std::vector<GameObject*> found = FindVisible(world, line.words[1], true);
    if (found.empty() && cmd == "click-if") return true;
    if (found.empty()) {
      Fail(line, "click " + line.words[1] + ": no active, visible clickable object");
      return false;
    }
    // Several matches fail click-if too; it forgives only that nothing is found. A longer path
    // ending tells the objects apart.
    if (found.size() > 1) {
      std::string names;
      for (GameObject* g : found) names += (names.empty() ? "" : ", ") + PathOf(g);
      Fail(line, cmd + " " + line.words[1] + ": several objects match: " + names);
      return false;
    }
    GameObject* go = found[0];
    // Lets a shot later in this same step know that the last drawn frame is out of date.
    clickedThisStep_ = true;
    // The click goes straight to the button, or to every event handler on an object without one.
    // No touch is pushed, so an object lying on top does not block it.
    if (UIButton* b = go->GetComponent<UIButton>()) {
      b->Click();
    } else {
      UIPointerEvent e;
      for (const auto& comp : go->components())
        if (auto* h = dynamic_cast<UIEventHandler*>(comp.get())) h->OnClick(e);
    }
    return true;
  }
  // Time is looked at once per step, so the wait lasts at least the given seconds, up to the next
  // frame. A wait of 0 ends at once.
  if (cmd == "wait") return elapsed >= double(num(1));
  if (cmd == "wait-for") {
    float timeout = 10;
    if (line.words.size() > 2 && !ParseFloat(line.words[2], timeout)) timeout = 10;
    // The objects are looked for before the time is checked, so one that turns up in the step when
    // the timeout has passed still counts.
    for (const std::string& name : Alternatives(line.words[1]))
      for (GameObject* go : FindVisible(world, name, false))
        if (Started(go)) return true;
    if (elapsed > double(timeout))
      Fail(line, "wait-for " + line.words[1] + ": not shown within " +
                     (line.words.size() > 2 ? line.words[2] : std::string("10")) + " s");
    return false;
  }
  if (cmd == "type") {
    // The selection is checked only when the command starts, not again for later characters.
    if (stage_++ == 0) {
      typed_ = 0;
      bool selected = false;
      for (const auto& owned : world.objects())
        if (const UIInput* field = owned->GetComponent<UIInput>(); field && !owned->destroyed() && field->isSelected())
          selected = true;
      if (!selected) {
        Fail(line, "type: no input field is selected");
        return false;
      }
    }
    // Reached one step after the last character was sent, so the next command runs only after a
    // frame has followed it: "abc" ends in the fourth step.
    if (typed_ >= line.rest.size()) return true;
    // One character a frame, as the keyboard sends them.
    const size_t n = std::min(line.rest.size() - typed_, Utf8Length(static_cast<unsigned char>(line.rest[typed_])));
    Input::System().Push(InputEvent::Text(line.rest.substr(typed_, n)));
    typed_ += n;
    return false;
  }
  if (cmd == "expect") {
    std::vector<GameObject*> found = FindVisible(world, line.words[1], false);
    // Objects that match the name but carry no label are dropped, so they neither pass nor spoil
    // the check.
    found.erase(std::remove_if(found.begin(), found.end(), [](GameObject* g) { return !g->GetComponent<UILabel>(); }),
                found.end());
    if (found.empty()) {
      Fail(line, "expect " + line.words[1] + ": no active, visible label");
      return false;
    }
    // One matching label is enough when several share the path ending; the failure message quotes
    // the first one found.
    for (GameObject* g : found)
      if (g->GetComponent<UILabel>()->text == line.rest) return true;
    Fail(line, "expect " + line.words[1] + ": shows '" + found[0]->GetComponent<UILabel>()->text + "', not '" +
                   line.rest + "'");
    return false;
  }
  if (cmd == "shot") {
    // A run without a renderer or a drawing context has no picture to save, so the script fails
    // here.
    Renderer* r = world.GetService<Renderer>();
    if (!r || !r->hasContext()) {
      Fail(line, "shot: nothing is drawn in this run");
      return false;
    }
    if (stage_ == 0 && clickedThisStep_) {
      // The scene has changed since the last frame was drawn: the picture is of the next one.
      stage_ = 1;
      if (!r->drawsEveryFrame()) r->DrawNextFrame();
      return false;
    }
    // Drawn now, the frame as the last one left it: what a run drawing every frame has drawn.
    if (stage_ == 0 && !r->drawsEveryFrame()) r->RenderFrame();
    // After a click this is reached in the second step with stage_ at 1: the frame asked for has
    // been drawn in between, so no extra one is rendered above.
    if (!r->SaveScreenshot(line.words[1])) Fail(line, "shot: cannot write " + line.words[1]);
    // False once Fail has changed the state, so the command does not count as finished.
    return state_ == State::Running;
  }
  if (cmd == "dump") {
    std::ofstream out(line.words[1]);
    out << Dump(world) << "\n";
    if (!out) Fail(line, "dump: cannot write " + line.words[1]);
    return state_ == State::Running;
  }
  if (cmd == "quit") {
    // Ends the loop in Step, so lines after a quit are parsed but not run.
    state_ = State::Done;
    return true;
  }
  // Parse lets through only names from kCommands, so this is reached when a name is added there
  // without a branch here.
  Fail(line, "unknown command '" + cmd + "'");
  return false;
}
