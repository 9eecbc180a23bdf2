#pragma once
// Building blocks of the menu screens, in the game's one look: dark panels, neon accents,
// outlined white text. Every piece is a named object under `parent`, positioned in virtual
// pixels relative to it. Used by the scene builders only.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIWidget.h"

class GameObject;
class UIButton;
class UILabel;
class UISlider;
class UISprite;
class UITexture;

namespace ScreenParts {

extern const Color kText, kDim, kGold, kPink, kCyan, kGreen, kOrange, kRed, kPanel;

GameObject* Node(GameObject* parent, const std::string& name, Vector2 pos = {0, 0});
UILabel* Text(GameObject* parent, const std::string& name, Vector2 pos, int size, const std::string& text,
              Color color = kText, UIPivot pivot = UIPivot::Center, int depth = 10);
UISprite* Sprite(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color, int depth = 0);
UITexture* Picture(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int depth = 0);
// A rounded button with a caption; `onClick` runs on a click (or the UI driver's `click`).
UIButton* Button(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                 Color color, std::function<void()> onClick, int captionSize = 38);
// A bar with a fill from 0 to 1; with `draggable` it takes presses and drags.
UISlider* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color fill, bool draggable);
// A full-screen dimmer that swallows touches under a panel.
UISprite* Blocker(GameObject* parent, const std::string& name, float alpha, int depth);

}  // namespace ScreenParts
