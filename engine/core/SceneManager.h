#pragma once
// Scenes by name on the current world. A scene is a builder function that creates its objects.
#include <functional>
#include <string>

class SceneManager {
 public:
  static void Register(const std::string& name, std::function<void()> builder);
  // Loads at the end of this frame: every object not marked to survive is destroyed, then
  // the builder runs. An unknown name is logged and ignored.
  static void LoadScene(const std::string& name);
  static const std::string& GetActiveSceneName();
};
