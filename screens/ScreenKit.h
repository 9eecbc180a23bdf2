#pragma once
// Small helpers the screens share: looking up a child by path and setting what it shows.
// A missing object is skipped quietly (the screen simply lacks that piece). Main thread only.
#include <string>
#include <string_view>

class GameObject;
class UILabel;

namespace ScreenKit {

GameObject* Child(GameObject* root, std::string_view path);
UILabel* LabelAt(GameObject* root, std::string_view path);
void SetText(UILabel* label, const std::string& text);
void SetText(GameObject* root, std::string_view path, const std::string& text);
void Show(GameObject* object, bool on);
void Show(GameObject* root, std::string_view path, bool on);
// Restarts every tween on the object from its beginning and plays it forward.
void Replay(GameObject* object);
// The number with no decimals, as the screens print counts ("f0").
std::string F0(double value);
std::string F2(double value);

}  // namespace ScreenKit
