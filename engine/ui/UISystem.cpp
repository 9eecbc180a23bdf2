/*
 * Flattens the trees under the enabled UIRoots into lists, once for drawing and again for
 * hit-testing. Build lets Visit gather panels and widgets, sorts them into drawing order, then
 * turns each widget's geometry into shared vertices, indices and commands. CollectTouchables makes
 * a similar walk over colliders with lists of its own, so it does not need an earlier Build. Both
 * work in virtual pixels with the origin at the screen's centre, and ScreenToUI brings touches
 * into that space.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"

namespace {
// Axis-aligned bounds in UI space of a local rectangle.
UIRectF ToUI(const Matrix4& m, const UIRectF& r) {
  // All four corners are needed because the matrix may rotate. A rotated clip rectangle therefore
  // clips to its bounding box, not to its slanted edges.
  UIRectF out{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vector2 c :
       {Vector2(r.xMin, r.yMin), Vector2(r.xMax, r.yMin), Vector2(r.xMin, r.yMax), Vector2(r.xMax, r.yMax)}) {
    const Vector4 p = m * Vector4(c, 0, 1);
    out.xMin = std::min(out.xMin, p.x), out.yMin = std::min(out.yMin, p.y);
    out.xMax = std::max(out.xMax, p.x), out.yMax = std::max(out.yMax, p.y);
  }
  return out;
}
}  // namespace

UISystem::UISystem(World& world) : world_(world), input_(*this) {}
UISystem::~UISystem() = default;

UISystem* UISystem::Install(World& world) {
  // Returning early keeps the hook and the input callbacks registered once; a second set would
  // build and route twice per frame.
  if (UISystem* existing = world.GetService<UISystem>()) return existing;
  auto ui = std::make_shared<UISystem>(world);
  UISystem* raw = ui.get();
  world.SetService<UISystem>(ui);
  // The hook holds a plain pointer, so the service must live as long as the hook can run. The
  // input callbacks below hold weak pointers and do nothing once the service is gone.
  world.AddHook(FramePhase::PostUpdate, [raw] { raw->Build(); });
  std::weak_ptr<UISystem> weak = ui;
  InputSystem* input = InstallInput(world);
  input->AddConsumer([weak](InputSystem& in) {
    if (auto self = weak.lock()) self->RouteInput(in);
  });
  // The probe only asks whether something lies under the point; it sends no press.
  input->SetTakeProbe([weak](Vector2 screenPixel) {
    auto self = weak.lock();
    return self && self->input_.HitTest(self->ScreenToUI(screenPixel)) != nullptr;
  });
  return raw;
}

void UISystem::RouteInput(InputSystem& input) {
  // By index: a handler may not add touches, but MarkTaken writes to them.
  for (size_t i = 0; i < input.touches().size(); ++i) {
    // Only a Began touch can be marked as taken. Later phases are passed on regardless, so that
    // the router sees how each touch goes on and ends.
    const Touch t = input.touches()[i];
    switch (t.phase) {
      case TouchPhase::Began:
        if (input_.Pointer(t.fingerId, t.phase, t.position)) input.MarkTaken(t.fingerId);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        input_.Pointer(t.fingerId, t.phase, t.position);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (!input.typedText().empty()) input_.Text(input.typedText());
  static const std::pair<KeyCode, UIKey> kEditKeys[] = {
      {KeyCode::Backspace, UIKey::Backspace}, {KeyCode::Delete, UIKey::Delete}, {KeyCode::LeftArrow, UIKey::Left},
      {KeyCode::RightArrow, UIKey::Right},    {KeyCode::Return, UIKey::Enter},  {KeyCode::Escape, UIKey::Escape}};
  // Typed text has been delivered by now, so in a frame with both, Return acts on the text
  // including its last characters. The selection is checked once, before the first key.
  if (input_.selectedObject())
    for (auto [key, uiKey] : kEditKeys)
      if (input.GetKeyDown(key)) input_.Key(uiKey);
}

UISystem* UISystem::Get() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<UISystem>() : nullptr;
}

void UISystem::SetScreenSize(int width, int height) {
  // A minimum of 1 keeps pixelScale above zero, since the conversions divide by it.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
  for (const auto& obj : world_.objects())
    if (!obj->destroyed())
      if (UIRoot* r = obj->GetComponent<UIRoot>()) r->ApplyScale();
}

float UISystem::pixelScale() const {
  // The smaller ratio makes the whole virtual area fit. A 1080 x 2400 window gives min(1.5, 1.875)
  // = 1.5 and shows 720 x 1600 virtual pixels.
  return std::min(float(screenWidth_) / UIRoot::kVirtualWidth, float(screenHeight_) / UIRoot::kVirtualHeight);
}

Vector2 UISystem::visibleVirtualSize() const {
  const float s = pixelScale();
  return {float(screenWidth_) / s, float(screenHeight_) / s};
}

Vector2 UISystem::ScreenToUI(Vector2 p) const {
  const float s = pixelScale();
  // In that 1080 x 2400 window, screen point (0, 0) becomes (-360, -800). UIToScreen is the exact
  // inverse and has to change together with this.
  return {(p.x - float(screenWidth_) * 0.5f) / s, (p.y - float(screenHeight_) * 0.5f) / s};
}

Vector2 UISystem::UIToScreen(Vector2 p) const {
  const float s = pixelScale();
  return {p.x * s + float(screenWidth_) * 0.5f, p.y * s + float(screenHeight_) * 0.5f};
}

// Walks depth first, passing matrix, alpha and panel index down by value, so siblings do not
// affect each other. A root counts as identity: its own transform is left out because the list is
// already in virtual pixels.
void UISystem::Visit(GameObject* go, const Matrix4& parent, float alpha, int panel, bool isRoot) {
  if (!go->activeSelf() || go->destroyed()) return;
  const Matrix4 m = isRoot ? Matrix4(1.0f) : parent * go->transform().LocalMatrix();
  float childAlpha = alpha;
  UIPanel* p = nullptr;
  UIWidget* first = nullptr;
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    if (!p)
      if (auto* asPanel = dynamic_cast<UIPanel*>(comp)) {
        p = asPanel;
        continue;
      }
    if (auto* w = dynamic_cast<UIWidget*>(comp)) {
      if (!first) first = w;
    }
  }
  // INT_MIN as a depth marks a disabled panel, and objects below it without a panel of their own
  // read that mark here. A nested panel goes by its own enabled flag instead, so it can still
  // draw.
  bool panelEnabled = panel < 0 || panels_[size_t(panel)].depth != INT_MIN;
  if (p) {
    // A disabled panel is recorded too, since its clip and alpha still pass down to nested panels.
    PanelInfo info{p->enabled() ? p->depth : INT_MIN, order_++, false, {}};
    if (panel >= 0 && panels_[size_t(panel)].clipped) {
      info.clipped = true;
      info.clip = panels_[size_t(panel)].clip;
    }
    if (p->clipping) {
      const UIRectF r = ToUI(m, p->localClipRect());
      // Nested clips can only shrink: an outer range of 0..100 and an own range of 50..150 leave
      // 50..100.
      info.clip = info.clipped ? info.clip.Intersect(r) : r;
      info.clipped = true;
    }
    panels_.push_back(info);
    panel = int(panels_.size()) - 1;
    panelEnabled = p->enabled();
    childAlpha *= p->alpha;
  }
  if (first) {
    const float widgetAlpha = childAlpha;
    for (const auto& c : go->components()) {
      auto* w = dynamic_cast<UIWidget*>(c.get());
      if (!w || !w->enabled()) continue;
      const float fa = widgetAlpha * w->color.a;
      // Only the first widget's alpha reaches the children, and only if it is enabled; other
      // widgets on the object start from the same widgetAlpha. A panel at 0.5 with a first widget
      // at 0.5 hands 0.25 down.
      if (w == first) childAlpha = fa;
      if (panelEnabled && fa > 0.001f) items_.push_back({w, m, fa, panel, w->depth, order_++});
    }
  }
  for (GameObject* child : go->children()) Visit(child, m, childAlpha, panel, false);
}

void UISystem::Build() {
  drawList_.Clear();
  const Vector2 visible = visibleVirtualSize();
  drawList_.virtualWidth = visible.x;
  drawList_.virtualHeight = visible.y;
  panels_.clear();
  items_.clear();
  order_ = 0;
  for (const auto& obj : world_.objects()) {
    GameObject* go = obj.get();
    if (go->parent() || go->destroyed() || !go->activeSelf()) continue;
    UIRoot* root = go->GetComponent<UIRoot>();
    if (!root || !root->enabled()) continue;
    root->ApplyScale();
    Visit(go, Matrix4(1.0f), 1.0f, -1, true);
  }
  // The keys are panel depth, panel order, widget depth and walk order. Panel order comes before
  // widget depth so that two panels of equal depth never interleave: a widget of depth 5 in the
  // earlier one is drawn before depth 1 in the later one. Widgets without a panel count as depth 0
  // and order -1, ahead of the panels at depth 0.
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    const int pa = a.panel < 0 ? 0 : panels_[size_t(a.panel)].depth,
              pb = b.panel < 0 ? 0 : panels_[size_t(b.panel)].depth;
    if (pa != pb) return pa < pb;
    const int oa = a.panel < 0 ? -1 : panels_[size_t(a.panel)].order,
              ob = b.panel < 0 ? -1 : panels_[size_t(b.panel)].order;
    if (oa != ob) return oa < ob;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });

  drawnWidgets_ = 0;
  // The list is drawn after this frame's destroys and scene load: the pictures it names stay
  // alive until the next list is built, even when their widgets are gone by then.
  heldTextures_.clear();
  for (const Item& item : items_) {
    if (auto* picture = dynamic_cast<UITexture*>(item.widget))
      if (picture->texture()) heldTextures_.push_back(picture->texture());
    scratch_.Clear();
    item.widget->Fill(scratch_, item.alpha);
    if (scratch_.vertices.empty()) continue;
    const PanelInfo* panel = item.panel < 0 ? nullptr : &panels_[size_t(item.panel)];
    const bool clipped = panel && panel->clipped;
    const Matrix4& m = item.toUI;
    const auto base = uint32_t(drawList_.vertices.size());
    UIRectF bounds{1e9f, 1e9f, -1e9f, -1e9f};
    // Each vertex is copied and moved to UI space with the flat part of the column-major matrix; z
    // is dropped.
    for (UIVertex v : scratch_.vertices) {
      const float x = m[0][0] * v.x + m[1][0] * v.y + m[3][0];
      const float y = m[0][1] * v.x + m[1][1] * v.y + m[3][1];
      v.x = x, v.y = y;
      bounds.xMin = std::min(bounds.xMin, x), bounds.yMin = std::min(bounds.yMin, y);
      bounds.xMax = std::max(bounds.xMax, x), bounds.yMax = std::max(bounds.yMax, y);
      drawList_.vertices.push_back(v);
    }
    if (clipped && !bounds.Overlaps(panel->clip)) {
      // No indices or command have been added yet, so cutting the vertices back undoes the widget
      // completely.
      drawList_.vertices.resize(base);  // wholly outside its clip rectangle
      continue;
    }
    ++drawnWidgets_;
    Texture* tex = item.widget->mainTexture();
    Color add{0, 0, 0, 0};
    if (auto* picture = dynamic_cast<UITexture*>(item.widget)) add = picture->addColor;
    UIDrawCommand* last = drawList_.commands.empty() ? nullptr : &drawList_.commands.back();
    const bool sameClip = last && last->clipped == clipped &&
                          (!clipped || (last->clip.xMin == panel->clip.xMin && last->clip.yMin == panel->clip.yMin &&
                                        last->clip.xMax == panel->clip.xMax && last->clip.yMax == panel->clip.yMax));
    const bool sameAdd = last && last->addR == add.r && last->addG == add.g && last->addB == add.b;
    // Only the last command can be extended, because merging with an earlier one would change the
    // drawing order. Textures A, B, A therefore need three commands.
    if (!last || last->texture != tex || !sameClip || !sameAdd) {
      UIDrawCommand cmd;
      cmd.texture = tex;
      cmd.addR = add.r, cmd.addG = add.g, cmd.addB = add.b;
      cmd.firstIndex = uint32_t(drawList_.indices.size());
      cmd.clipped = clipped;
      if (clipped) cmd.clip = {panel->clip.xMin, panel->clip.yMin, panel->clip.xMax, panel->clip.yMax};
      drawList_.commands.push_back(cmd);
      // Adding a command may move the array, so the pointer is taken again.
      last = &drawList_.commands.back();
    }
    // Widget indices start at 0 and are shifted to the widget's place in the shared array: with
    // base 8, index 2 becomes 10.
    for (uint32_t i : scratch_.indices) drawList_.indices.push_back(base + i);
    last->indexCount += uint32_t(scratch_.indices.size());
  }
}

// Has to agree with Visit on matrices, clips and panel order, or touches would miss what is drawn.
// Alpha plays no part here, so a fully transparent object can still be touched. The enabled state
// travels as a flag, and the panel's depth stays its real one.
void UISystem::VisitTouchables(GameObject* go, const Matrix4& parent, int panel, bool panelEnabled, bool isRoot,
                               std::vector<PanelInfo>& panels, std::vector<Touchable>& out, int& order) const {
  if (!go->activeSelf() || go->destroyed()) return;
  const Matrix4 m = isRoot ? Matrix4(1.0f) : parent * go->transform().LocalMatrix();
  if (UIPanel* p = go->GetComponent<UIPanel>()) {
    PanelInfo info{p->depth, order++, false, {}};
    if (panel >= 0 && panels[size_t(panel)].clipped) info.clipped = true, info.clip = panels[size_t(panel)].clip;
    if (p->clipping) {
      const UIRectF r = ToUI(m, p->localClipRect());
      info.clip = info.clipped ? info.clip.Intersect(r) : r;
      info.clipped = true;
    }
    panels.push_back(info);
    panel = int(panels.size()) - 1;
    panelEnabled = p->enabled();
  }
  const UICollider* col = go->GetComponent<UICollider>();
  if (col && col->enabled() && panelEnabled) {
    // A collider without a widget ranks as high as the highest widget below it: children at 2 and
    // 7 give 7. With none at all it stays at INT_MIN.
    int depth = INT_MIN;
    if (const UIWidget* w = go->GetComponent<UIWidget>()) {
      depth = w->depth;
    } else {
      for (const UIWidget* w : go->GetComponentsInChildren<UIWidget>()) depth = std::max(depth, w->depth);
    }
    const PanelInfo* pi = panel < 0 ? nullptr : &panels[size_t(panel)];
    out.push_back({go, col->localRect(), m, pi && pi->clipped, pi ? pi->clip : UIRectF{}, pi ? pi->depth : 0,
                   pi ? pi->order : -1, depth, order++});
  }
  for (GameObject* child : go->children()) VisitTouchables(child, m, panel, panelEnabled, false, panels, out, order);
}

// The result is in walk order, unsorted; each entry carries the depths and orders needed to rank
// it.
std::vector<UISystem::Touchable> UISystem::CollectTouchables() const {
  std::vector<Touchable> out;
  std::vector<PanelInfo> panels;
  int order = 0;
  for (const auto& obj : world_.objects()) {
    GameObject* go = obj.get();
    if (go->parent() || go->destroyed() || !go->activeSelf()) continue;
    const UIRoot* root = go->GetComponent<UIRoot>();
    if (!root || !root->enabled()) continue;
    VisitTouchables(go, Matrix4(1.0f), -1, true, true, panels, out, order);
  }
  return out;
}
