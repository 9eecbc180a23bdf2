/*
 * Builds the root object and fits its scale to the window: a visible height of 1600 gives 2 / 1600
 * = 0.00125, and 1280 is assumed when there is no UISystem.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISystem.h"

GameObject* UIRoot::Create(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->layer = 5;
  go->AddComponent<UIRoot>();
  go->AddComponent<UIPanel>();
  return go;
}

void UIRoot::ApplyScale() {
  const UISystem* ui = UISystem::Get();
  const float visibleHeight = ui ? ui->visibleVirtualSize().y : kVirtualHeight;
  const float s = 2.0f / visibleHeight;
  transform().localScale = {s, s, s};
}
