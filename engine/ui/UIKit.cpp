/*
 * Builds widget trees from code and refreshes them afterwards. The builders are layered: Node
 * makes and places the object, Sprite and Label add the widget and its look, and the composite
 * builders (buttons, bars, covers, notices) combine those with colliders, sliders or tweens. The
 * shorter overloads fill in values from the current theme and hand over to the fuller ones. The
 * theme is read while building, so a widget keeps the colours and depths it was built with. The
 * update helpers find objects by path and pass null along, so a missing piece ends in no action.
 */
#include "engine/ui/UIKit.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITweener.h"

namespace UIKit {

// Wider than any window's virtual area, so a cover fills it on every shape.
constexpr float kCoverSize = 2400;

GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition = {pos.x, pos.y, 0};
  return go;
}

GameObject* PanelRoot(GameObject* parent, const std::string& name, int depth, Vector2 pos) {
  GameObject* go = Node(parent, name, pos);
  go->AddComponent<UIPanel>()->depth = depth;
  return go;
}

UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth) {
  UISprite* s = Node(parent, name, pos)->AddComponent<UISprite>();
  s->spriteName = sprite;
  // The match is on the exact names, so another sprite with rounded corners is stretched whole,
  // corners included, until it is added here.
  s->type = sprite == "rounded" || sprite == "rounded_outline" ? UISpriteType::Sliced : UISpriteType::Simple;
  s->SetDimensions(size.x, size.y);
  s->color = color;
  s->depth = depth;
  return s;
}

UISprite* PanelBack(GameObject* parent, Vector2 size, int depth, const std::string& name) {
  return PanelBack(parent, size, UITheme::Current().panel, depth, name);
}

UISprite* PanelBack(GameObject* parent, Vector2 size, Color color, int depth, const std::string& name) {
  return Sprite(parent, name, {0, 0}, size, "rounded", color, depth);
}

UISprite* PanelFrame(GameObject* parent, Vector2 size, Color color, int depth) {
  // The 8 extra pixels are split between opposite sides: a 640 x 820 back gets a 648 x 828 frame,
  // which extends 4 beyond each edge.
  return Sprite(parent, "Frame", {0, 0}, {size.x + 8, size.y + 8}, "rounded_outline", color, depth);
}

UITexture* Picture(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth) {
  UITexture* t = Node(parent, name, pos)->AddComponent<UITexture>();
  t->SetDimensions(size.x, size.y);
  t->depth = depth;
  return t;
}

UILabel* Label(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
               UIPivot pivot, int depth, const TextStyle& style) {
  UILabel* l = Node(parent, name, pos)->AddComponent<UILabel>();
  // The overflow method stays at its default, ResizeFreely, so only a '\n' breaks a line and
  // `pivot` decides which way longer text grows from `pos`.
  l->fontSize = size;
  l->text = text;
  l->color = color;
  l->pivot = pivot;
  l->depth = depth;
  l->effectStyle = style.effect;
  l->effectColor = style.effectColor;
  l->supportEncoding = style.encoding;
  return l;
}

UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text) {
  return Text(parent, name, pos, size, text, UITheme::Current().text);
}

UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
              UIPivot pivot, int depth) {
  const UITheme& theme = UITheme::Current();
  // Any negative depth means the theme's label depth. A label that really needs a negative depth
  // has to be made with Label.
  return Label(parent, name, pos, size, text, color, pivot, depth < 0 ? theme.menuLabelDepth : depth, theme.menuText);
}

UILabel* HudText(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text,
                 Color color, UIPivot pivot) {
  const UITheme& theme = UITheme::Current();
  return Label(parent, name, pos, size, text, color, pivot, theme.menuLabelDepth, theme.hudTextStyle);
}

UIButton* MakeButton(UIWidget* back, std::function<void()> onClick) {
  back->gameObject()->AddComponent<UICollider>();
  UIButton* b = back->gameObject()->AddComponent<UIButton>();
  b->tweenTarget = back;
  // An empty function is left out because invoking an empty std::function throws; a caller can
  // still add handlers to the returned button.
  if (onClick) b->onClick.push_back(std::move(onClick));
  return b;
}

UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                 const ButtonStyle& style, std::function<void()> onClick) {
  UISprite* back = Sprite(parent, name, pos, size, "rounded", style.fill, style.depth);
  // The caption is a child of the fill, so it moves and hides with it, and {0, 0} is the fill's
  // centre.
  Label(back->gameObject(), "Label", {0, 0}, style.captionSize, caption, style.captionColor, UIPivot::Center,
        style.captionDepth, style.caption);
  return MakeButton(back, std::move(onClick));
}

UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                 Color fill, std::function<void()> onClick, int captionSize) {
  const UITheme& theme = UITheme::Current();
  // A copy, so the changes below stay with this button and leave the shared theme alone. Both
  // depths still come from the theme's menu button.
  ButtonStyle style = theme.menuButton;
  style.fill = fill;
  style.captionSize = captionSize;
  style.captionColor = theme.text;
  style.caption = theme.menuText;
  return Button(parent, name, pos, size, caption, style, std::move(onClick));
}

UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill, const BarStyle& style,
              bool draggable) {
  UISprite* back = Sprite(parent, name, pos, size, "rounded", style.track, style.depth);
  // The fill grows from the left edge with its own rounded ends (a filled-type crop would
  // squeeze the rounded corners into points).
  UISprite* front = Sprite(back->gameObject(), "Foreground", {-size.x / 2, 0}, size, "rounded", fill, style.depth + 1);
  // The fill is placed at the track's left edge, so it must hang from its own left side: on a 400
  // wide track it sits at -200 and covers -200 to 200. With a centred pivot it would cover -400 to
  // 0.
  front->pivot = UIPivot::Left;
  UISlider* slider = back->gameObject()->AddComponent<UISlider>();
  slider->foregroundWidget = front;
  if (draggable) back->gameObject()->AddComponent<UICollider>();
  // Set after the foreground is connected, so the slider already knows its fill when the start
  // value arrives.
  slider->SetValue(style.startValue);
  return slider;
}

UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill, bool draggable) {
  return Bar(parent, name, pos, size, fill, UITheme::Current().menuBar, draggable);
}

UISprite* Cover(GameObject* parent, const std::string& name, Color color, int depth) {
  // Centred on `parent`, the cover reaches 1200 pixels each way, so a parent placed off centre
  // shifts it and shortens its reach on one side.
  return Sprite(parent, name, {0, 0}, {kCoverSize, kCoverSize}, "white", color, depth);
}

UISprite* Shade(GameObject* parent, const std::string& name, float alpha, int depth) {
  Color c = UITheme::Current().dimmer;
  // Replaces the dimmer's own alpha rather than multiplying it; `c` is a copy, so the theme keeps
  // its value.
  c.a = alpha;
  return Cover(parent, name, c, depth);
}

UISprite* Blocker(GameObject* parent, const std::string& name, float alpha, int depth) {
  Color c = UITheme::Current().dimmer;
  c.a = alpha;
  return Blocker(parent, name, c, depth);
}

UISprite* Blocker(GameObject* parent, const std::string& name, Color color, int depth) {
  UISprite* s = Cover(parent, name, color, depth);
  // The collider makes the cover a target for presses. Touches go to the topmost collider, so
  // controls meant to work above it need a greater depth or a higher panel.
  s->gameObject()->AddComponent<UICollider>();
  return s;
}

TweenAlpha* Fade(GameObject* go, float from, float to, float duration, float delay) {
  TweenAlpha* t = go->AddComponent<TweenAlpha>();
  t->from = from;
  t->to = to;
  t->duration = duration;
  t->delay = delay;
  t->SetEnabled(false);
  return t;
}

TweenPosition* Rise(GameObject* go, Vector2 from, Vector2 to, float duration) {
  // Slide leaves its tween enabled, so it is switched off here before it is returned.
  TweenPosition* t = Slide(go, from, to, duration);
  t->SetEnabled(false);
  return t;
}

TweenPosition* Slide(GameObject* go, Vector2 from, Vector2 to, float duration) {
  TweenPosition* t = go->AddComponent<TweenPosition>();
  t->from = {from.x, from.y, 0};
  t->to = {to.x, to.y, 0};
  t->duration = duration;
  return t;
}

GameObject* Notice(GameObject* parent, const std::string& name, float y, const std::string& text, Color color) {
  const UITheme& theme = UITheme::Current();
  GameObject* go =
      Text(parent, name, {0, y}, theme.noticeSize, text, color, UIPivot::Center, theme.noticeDepth)->gameObject();
  // With y = 100 the text moves from 80 to 110 in 0.4, while the fade waits 1.5 and then takes
  // 0.5, so the notice stands still and readable in between. Both tweens are on the label's own
  // object, where one Replay restarts them together.
  Rise(go, {0, y - 20}, {0, y + 10}, 0.4f);
  Fade(go, 1, 0, 0.5f, 1.5f);
  go->SetActive(false);
  return go;
}

GameObject* Child(GameObject* root, std::string_view path) { return root ? root->FindChild(path) : nullptr; }

UILabel* LabelAt(GameObject* root, std::string_view path) {
  GameObject* go = Child(root, path);
  return go ? go->GetComponent<UILabel>() : nullptr;
}

void SetText(UILabel* label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

void SetText(GameObject* root, std::string_view path, const std::string& text) { SetText(LabelAt(root, path), text); }

void Show(GameObject* object, bool on) {
  // Compares the object's own switch, not whether its parents are on, so the choice is also
  // recorded under a hidden parent.
  if (object && object->activeSelf() != on) object->SetActive(on);
}

void Show(GameObject* root, std::string_view path, bool on) { Show(Child(root, path), on); }

void Replay(GameObject* object) {
  if (!object) return;
  // Asking for the base class finds alpha and position tweens alike, but only on this object;
  // tweens on children need their own call.
  for (UITweener* t : object->GetComponents<UITweener>()) {
    // Rewinding comes first so that a tween that has finished or is halfway runs its full course
    // again.
    t->ResetToBeginning();
    t->PlayForward();
  }
}

std::string WholeNumber(double value) {
  char buf[32];
  // Exact halves go to the even neighbour in the usual rounding mode: 2.5 gives "2" and 3.5 gives
  // "4". Small negatives keep their sign, so -0.4 gives "-0".
  std::snprintf(buf, sizeof buf, "%.0f", value);
  return buf;
}

std::string TwoDecimals(double value) {
  char buf[32];
  // Rounds the stored binary value: 0.954 gives "0.95", and 1.005, held slightly below that, gives
  // "1.00". The buffer limits the result to 31 characters.
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

}  // namespace UIKit
