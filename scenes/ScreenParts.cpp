/*
 * Shared pieces of the menu screens, giving every label, button and bar the same look on top of
 * UIBuild. Button, Bar and Blocker are assembled from Sprite and Text, and the component they
 * return sits on the object called `name`, so a caller can hang more children on it. Depths are
 * handed on as given, without adding the parent's, so layers on one screen have to be chosen
 * together. No state is kept between calls.
 */
#include "scenes/ScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBuild.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

namespace ScreenParts {

// Red, green, blue and alpha from 0 to 1. The header's extern declaration gives these constants
// external linkage; a const defined without one would be local to this file.
const Color kText{0.97f, 0.96f, 1.0f, 1};
const Color kDim{0.72f, 0.7f, 0.85f, 1};
const Color kGold{1.0f, 0.84f, 0.3f, 1};
const Color kPink{1.0f, 0.42f, 0.75f, 1};
const Color kCyan{0.35f, 0.85f, 1.0f, 1};
const Color kGreen{0.35f, 0.9f, 0.55f, 1};
const Color kOrange{1.0f, 0.6f, 0.25f, 1};
const Color kRed{1.0f, 0.32f, 0.38f, 1};
const Color kPanel{0.09f, 0.06f, 0.19f, 1.0f};

GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos) { return UIBuild::Node(parent, name, pos); }

UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
              UIPivot pivot, int depth) {
  UILabel* l = UIBuild::Label(parent, name, pos, size, text, color, pivot, depth);
  l->effectStyle = UILabelEffect::Outline;
  l->effectColor = {0, 0, 0, 0.75f};
  return l;
}

UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth) {
  return UIBuild::Sprite(parent, name, pos, size, sprite, color, depth);
}

// Sets only the size and depth; the caller assigns the texture.
UITexture* Picture(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth) {
  UITexture* t = Node(parent, name, pos)->AddComponent<UITexture>();
  t->SetDimensions(size.x, size.y);
  t->depth = depth;
  return t;
}

UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                 Color color, std::function<void()> onClick, int captionSize) {
  // The plate is at depth 20 and the caption at 22, above Text's default of 10 and a bar's 11 and
  // 12. Whatever should cover a button needs a depth over 22.
  UISprite* back = Sprite(parent, name, pos, size, "rounded", color, 20);
  Text(back->gameObject(), "Label", {0, 0}, captionSize, caption, kText, UIPivot::Center, 22);
  return UIBuild::MakeButton(back, std::move(onClick));
}

UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill, bool draggable) {
  // The track stays visible on the menu's dark background as well as on the panels.
  UISprite* back = Sprite(parent, name, pos, size, "rounded", {0.2f, 0.16f, 0.36f, 0.9f}, 11);
  // The fill grows from the left edge with its own rounded ends (a filled-type crop would
  // squeeze the rounded corners into points).
  UISprite* front = Sprite(back->gameObject(), "Foreground", {-size.x / 2, 0}, size, "rounded", fill, 12);
  // With a left pivot, x = -size.x / 2 is the fill's left edge: on a track 400 wide it runs from
  // -200 to 200. A centre pivot would hang half of it outside the track.
  front->pivot = UIPivot::Left;
  UISlider* slider = back->gameObject()->AddComponent<UISlider>();
  slider->foregroundWidget = front;
  // The collider is what lets the bar take presses; without it the bar only displays a value.
  if (draggable) back->gameObject()->AddComponent<UICollider>();
  slider->SetValue(0);
  return slider;
}

UISprite* Blocker(GameObject* parent, const std::string& name, float alpha, int depth) {
  // 2400 square around the parent's origin reaches 1200 each way, so the parent should sit near
  // the middle of the screen.
  UISprite* s = Sprite(parent, name, {0, 0}, {2400, 2400}, "white", {0.02f, 0.01f, 0.06f, alpha}, depth);
  s->gameObject()->AddComponent<UICollider>();
  return s;
}

}  // namespace ScreenParts
