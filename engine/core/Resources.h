#pragma once
// Resources by path: templates (factories that build an object tree) and files under the
// resource folder. Templates are registered per world; the folder is process-wide.
#include <functional>
#include <optional>
#include <string>

class GameObject;

class Resources {
 public:
  using Factory = std::function<GameObject*(GameObject* parent)>;
  static void RegisterTemplate(const std::string& path, Factory factory);
  static bool HasTemplate(const std::string& path);
  // Builds a new object from the template at `path`; null (and an error line) if none.
  static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

  // The folder resources are read from (generated content, fonts, ...).
  static void SetRoot(const std::string& dir);
  static const std::string& Root();
  // The file of a resource name: Root()/name + the first extension that exists.
  static std::optional<std::string> FindFile(const std::string& name, std::initializer_list<const char*> extensions);
  // A text resource ("music" -> Root()/music.txt or Root()/music); nullopt if missing.
  static std::optional<std::string> LoadText(const std::string& name);
};

// A hand-written factory that copies a configured object: the thing Instantiate(template)
// means for objects that live in a scene. The factory builds a fresh tree each call.
GameObject* Instantiate(const Resources::Factory& factory, GameObject* parent = nullptr);
