#pragma once
// Small builders for widget trees made in code: each makes a named object under `parent`,
// placed at `pos` in virtual pixels relative to it, and returns the widget on it. The look
// (colours, effects, sizes) stays with the caller. Main thread only; needs a current world.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIWidget.h"

class GameObject;
class UIButton;
class UILabel;
class UISprite;

namespace UIBuild {

// An empty object.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos = {0, 0});
// A sprite of `size`: the rounded boxes ("rounded", "rounded_outline") are 9-sliced, every
// other sprite is stretched whole.
UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth);
// A label with no effect.
UILabel* Label(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text, Color color,
               UIPivot pivot, int depth);
// Makes the object of `back` clickable: adds a collider and a button that tints `back` and
// runs `onClick` (when set) on a click.
UIButton* MakeButton(UIWidget* back, std::function<void()> onClick = nullptr);

}  // namespace UIBuild
