/*
 * Builds UI objects in code: Node creates the object under its parent and places it, Sprite and
 * Label add one widget to such an object, and MakeButton turns an existing widget's object into a
 * clickable one. Nothing is kept here between calls.
 */
#include "engine/ui/UIBuild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace UIBuild {

GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition = {pos.x, pos.y, 0};
  return go;
}

UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth) {
  UISprite* s = Node(parent, name, pos)->AddComponent<UISprite>();
  s->spriteName = sprite;
  // Only these two exact names are sliced, so a new box sprite that must keep its corners has to
  // be added here.
  s->type = sprite == "rounded" || sprite == "rounded_outline" ? UISpriteType::Sliced : UISpriteType::Simple;
  s->SetDimensions(size.x, size.y);
  s->color = color;
  s->depth = depth;
  return s;
}

UILabel* Label(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
               UIPivot pivot, int depth) {
  UILabel* l = Node(parent, name, pos)->AddComponent<UILabel>();
  l->fontSize = size;
  l->text = text;
  l->color = color;
  l->pivot = pivot;
  l->depth = depth;
  return l;
}

UIButton* MakeButton(UIWidget* back, std::function<void()> onClick) {
  back->gameObject()->AddComponent<UICollider>();
  UIButton* b = back->gameObject()->AddComponent<UIButton>();
  // Set before Start runs, so the button keeps this widget instead of looking one up.
  b->tweenTarget = back;
  if (onClick) b->onClick.push_back(std::move(onClick));
  return b;
}

}  // namespace UIBuild
