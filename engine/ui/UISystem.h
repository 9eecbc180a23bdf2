#pragma once
// The UI of one world, installed as its service `UISystem`:
//   UISystem* ui = UISystem::Install(world);   // once, when the world is made
//   ui->SetScreenSize(w, h);                     // at start and on every window resize
//   world.GetService<UISystem>()->drawList()     // the renderer, in FramePhase::Render
// In the Input phase, right after the world's InputSystem has applied the frame's events, it
// hands every touch to its router (RouteInput) and marks the touches a widget took, so that
// nothing else acts on them; typed text and the editing keys go to the focused text field.
// In FramePhase::PostUpdate it walks every UIRoot and builds the frame's UIDrawList: panels
// by depth, widgets by depth within them, consecutive triangles that share a texture and clip
// rectangle merged into one command. Main thread only.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIInputRouter.h"

class GameObject;
class InputSystem;
class UIWidget;
class UIPanel;
class World;
class Texture;

class UISystem {
 public:
  explicit UISystem(World& world);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // Makes the service of `world` (or returns the one already there).
  static UISystem* Install(World& world);
  // The current world's, or null when none is installed.
  static UISystem* Get();

  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return {float(screenWidth_), float(screenHeight_)}; }
  // Screen pixels per virtual pixel: the 720 x 1280 area fits the window.
  float pixelScale() const;
  // The virtual pixels the window shows (at least 720 x 1280).
  Vector2 visibleVirtualSize() const;
  Vector2 ScreenToUI(Vector2 screenPixel) const;
  Vector2 UIToScreen(Vector2 uiPoint) const;

  UIInputRouter& input() { return input_; }
  // The widgets' share of this frame's input (what Install's consumer runs).
  void RouteInput(InputSystem& input);
  // Builds the draw list now (the PostUpdate hook calls this).
  void Build();
  const UIDrawList& drawList() const { return drawList_; }
  int drawnWidgetCount() const { return drawnWidgets_; }

  // One touchable object found by a walk of the UI trees, for hit-testing.
  struct Touchable {
    GameObject* object;
    UIRectF localRect;
    Matrix4 toUI;
    bool clipped;
    UIRectF clip;
    int panelDepth, panelOrder, depth, order;
  };
  std::vector<Touchable> CollectTouchables() const;

 private:
  struct PanelInfo {
    int depth, order;
    bool clipped;
    UIRectF clip;
  };
  struct Item {
    UIWidget* widget;
    Matrix4 toUI;
    float alpha;
    int panel;
    int depth;
    int order;
  };
  void Visit(GameObject* go, const Matrix4& parent, float alpha, int panel, bool isRoot);
  void VisitTouchables(GameObject* go, const Matrix4& parent, int panel, bool panelEnabled, bool isRoot,
                       std::vector<PanelInfo>& panels, std::vector<Touchable>& out, int& order) const;

  World& world_;
  int screenWidth_ = 720;
  int screenHeight_ = 1280;
  UIInputRouter input_;
  UIDrawList drawList_;
  std::vector<PanelInfo> panels_;
  std::vector<Item> items_;
  UIGeometry scratch_;
  std::vector<std::shared_ptr<Texture>> heldTextures_;
  int drawnWidgets_ = 0;
  int order_ = 0;
};
