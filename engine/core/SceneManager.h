#pragma once
// Scenes by name on the current world. A scene is a builder function that creates its objects.
#include <functional>
#include <memory>
#include <string>

class SceneManager {
 public:
  static void Register(const std::string& name, std::function<void()> builder);
  // Loads at the end of this frame: every object not marked to survive is destroyed, then
  // the builder runs. An unknown name is logged and ignored.
  static void LoadScene(const std::string& name);
  static const std::string& GetActiveSceneName();
  // `listener` runs after every scene load (its builder done), with the scene's name; it is
  // dropped once `owner` expires (a component's LifeToken()). Returns an id for removal.
  static int AddSceneLoaded(std::function<void(const std::string&)> listener, std::weak_ptr<void> owner = {});
  static void RemoveSceneLoaded(int id);
};
