#pragma once
// The widget kit: the one set of helpers every widget tree made in code is built with (the
// scene builders, the online panels, the desktop ad host, the developers' test panels), and
// the few helpers the screens' components use to update what they show. Styles come from the
// theme (engine/ui/UITheme.h); a builder passes a role's colour or style, not a colour of its
// own.
//
// Contracts, for every builder below:
//   - it makes one named object under `parent` (plus the named children it says), placed at
//     `pos` in virtual pixels relative to `parent` (the backs, frames and covers without a
//     `pos` are centred on it), and returns the component on it;
//   - the object is made active; a builder that wants it hidden switches it off itself;
//   - names are the ones the caller gives, so UI scripts and tests reach the object by them;
//   - nothing is looked up or loaded: a caller wires the returned component itself.
// The update helpers take a null object or a missing path quietly (the screen simply lacks
// that piece) and change nothing that already shows what they would set.
// Main thread only; needs a current world.
//
//   const UITheme& theme = UITheme::Current();
//   GameObject* root = UIKit::PanelRoot(ui, "buyTiLi", 35);
//   UIKit::Blocker(root, "Dim", 0.7f, 0);
//   UIKit::PanelBack(root, {640, 820});
//   UIKit::Text(root, "Title", {0, 330}, 50, "Energy", theme.gold);
//   UIKit::Button(root, "closeBtn", {0, -365}, {240, 80}, "Close", theme.buttonPrimary, onClose, 34);
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/UITheme.h"
#include "engine/ui/UIWidget.h"

class GameObject;
class TweenAlpha;
class TweenPosition;
class UIButton;
class UILabel;
class UISlider;
class UISprite;
class UITexture;

namespace UIKit {

// ---- Building ------------------------------------------------------------------------------

// An empty object.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos = {0, 0});
// An empty object with its own UIPanel drawn at `depth` (above panels of a lower depth).
GameObject* PanelRoot(GameObject* parent, const std::string& name, int depth, Vector2 pos = {0, 0});

// A sprite of `size` from the default atlas: the rounded boxes ("rounded", "rounded_outline")
// are 9-sliced, every other sprite is stretched whole.
UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth = 0);
// A panel's back: a rounded box of the theme's panel colour (or `color`), centred on `parent`.
UISprite* PanelBack(GameObject* parent, Vector2 size, int depth = 1, const std::string& name = "Back");
UISprite* PanelBack(GameObject* parent, Vector2 size, Color color, int depth, const std::string& name = "Back");
// A rounded outline 8 pixels larger than `size` around a panel's back ("Frame").
UISprite* PanelFrame(GameObject* parent, Vector2 size, Color color, int depth = 2);
// A picture (a texture widget with nothing loaded yet).
UITexture* Picture(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth = 0);

// A label in `style` (the effect and the colour codes); no width limit.
UILabel* Label(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
               UIPivot pivot, int depth, const TextStyle& style = {});
// A label in the menus' style (outlined), by default in the theme's text colour at the theme's
// label depth.
UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text);
UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
              UIPivot pivot = UIPivot::Center, int depth = -1);
// A label in the play HUD's style (a heavier outline, readable over any scenery), at the
// theme's label depth.
UILabel* HudText(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text,
                 Color color, UIPivot pivot = UIPivot::Center);

// Makes the object of `back` clickable: adds a collider and a button that tints `back` and
// runs `onClick` (when set) on a click (or the UI driver's `click`).
UIButton* MakeButton(UIWidget* back, std::function<void()> onClick = nullptr);
// A rounded button: the fill named `name` with the caption "Label" on it, in `style`.
UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                 const ButtonStyle& style, std::function<void()> onClick = nullptr);
// A button in the menus' style with `fill` and a caption of `captionSize`.
UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                 Color fill, std::function<void()> onClick, int captionSize = 38);

// A bar ("name" with its fill "Foreground", both rounded) from 0 to 1 in `style`; with
// `draggable` it takes presses and drags.
UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill, const BarStyle& style,
              bool draggable = false);
// A bar in the menus' style.
UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill, bool draggable);

// A full-screen sprite of `color` that takes no touches (a shade, a flash).
UISprite* Cover(GameObject* parent, const std::string& name, Color color, int depth);
// A full-screen shade of the theme's dimmer colour at `alpha` that takes no touches (the play
// steps back behind a panel but the panel's own buttons are all there is to press).
UISprite* Shade(GameObject* parent, const std::string& name, float alpha, int depth);
// A full-screen dimmer of the theme's dimmer colour at `alpha` that swallows every touch
// under a panel.
UISprite* Blocker(GameObject* parent, const std::string& name, float alpha, int depth);
// The same in `color`.
UISprite* Blocker(GameObject* parent, const std::string& name, Color color, int depth);

// Tweens, added to `go`. Fade and Rise are made switched off (the screen plays them, see
// Replay); Slide plays once as soon as the object is on.
TweenAlpha* Fade(GameObject* go, float from, float to, float duration, float delay = 0);
TweenPosition* Rise(GameObject* go, Vector2 from, Vector2 to, float duration);
TweenPosition* Slide(GameObject* go, Vector2 from, Vector2 to, float duration);
// A notice that rises a little and fades out after a moment, built hidden: show it with
// Show(notice, true) and Replay(notice).
GameObject* Notice(GameObject* parent, const std::string& name, float y, const std::string& text, Color color);

// ---- Updating what a screen shows ------------------------------------------------------------

// The object at `path` ("Top/coin/coin_num") under `root`, or null.
GameObject* Child(GameObject* root, std::string_view path);
UILabel* LabelAt(GameObject* root, std::string_view path);
void SetText(UILabel* label, const std::string& text);
void SetText(GameObject* root, std::string_view path, const std::string& text);
void Show(GameObject* object, bool on);
void Show(GameObject* root, std::string_view path, bool on);
// Restarts every tween on the object from its beginning and plays it forward.
void Replay(GameObject* object);
// A number as the screens print it: rounded to a whole number ("12"), or with two decimals
// ("0.95").
std::string WholeNumber(double value);
std::string TwoDecimals(double value);

}  // namespace UIKit
