#pragma once
// A headless world with the UI installed on a 720 x 1280 screen (1 screen pixel = 1 virtual
// pixel) and a UI root, plus helpers to script a pointer in UI coordinates.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestWorld.h"

struct UITestScene {
  TestWorld tw;
  UISystem* ui;
  GameObject* root;

  UITestScene() {
    ui = UISystem::Install(tw.world());
    ui->SetScreenSize(720, 1280);
    root = UIRoot::Create();
  }

  static Vector2 Screen(Vector2 uiPoint) { return {uiPoint.x + 360.0f, uiPoint.y + 640.0f}; }
  bool Press(Vector2 p, int id = 0) { return ui->input().Pointer(id, PointerPhase::Began, Screen(p)); }
  bool Move(Vector2 p, int id = 0) { return ui->input().Pointer(id, PointerPhase::Moved, Screen(p)); }
  bool Release(Vector2 p, int id = 0) { return ui->input().Pointer(id, PointerPhase::Ended, Screen(p)); }
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }

  // A touchable sprite of the given size at `pos` under `parent` (the root by default).
  GameObject* Sprite(const std::string& name, Vector2 pos, Vector2 size, int depth = 0, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : root);
    go->transform().localPosition = {pos.x, pos.y, 0};
    auto* s = go->AddComponent<UISprite>();
    s->SetDimensions(size.x, size.y);
    s->depth = depth;
    go->AddComponent<UICollider>();
    return go;
  }
};
