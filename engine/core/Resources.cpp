/*
 * Keeps two look-ups: template factories by path, held in a service of the current world, and
 * files by name under one root folder shared by the process. Registering and instantiating
 * therefore depend on which world is current, while file searches do not.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"

namespace {
struct TemplateRegistry {
  std::map<std::string, Resources::Factory> factories;
};

// The registry is made on first use, so a fresh world starts with no templates.
TemplateRegistry& Registry() {
  World& w = World::Current();
  if (!w.GetService<TemplateRegistry>()) w.SetService(std::make_shared<TemplateRegistry>());
  return *w.GetService<TemplateRegistry>();
}

std::string& RootDir() {
  // The lambda runs once, so a later change of SB_RES_DIR has no effect; SetRoot writes through
  // the returned reference.
  static std::string root = [] {
    const char* env = std::getenv("SB_RES_DIR");
    return std::string(env ? env : "res");
  }();
  return root;
}
}  // namespace

void Resources::RegisterTemplate(const std::string& path, Factory factory) {
  Registry().factories[path] = std::move(factory);
}

bool Resources::HasTemplate(const std::string& path) { return Registry().factories.count(path) > 0; }

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
  auto& f = Registry().factories;
  auto it = f.find(path);
  if (it == f.end()) {
    Log::Error("Resources: no template at " + path);
    return nullptr;
  }
  return it->second(parent);
}

void Resources::SetRoot(const std::string& dir) { RootDir() = dir; }
const std::string& Resources::Root() { return RootDir(); }

std::optional<std::string> Resources::FindFile(const std::string& name, std::initializer_list<const char*> extensions) {
  namespace fs = std::filesystem;
  for (const char* ext : extensions) {
    fs::path p = fs::path(Root()) / (name + ext);
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as not found instead of
    // throwing.
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  // Order decides: music.txt wins over music.csv, and the bare name comes last.
  auto file = FindFile(name, {".txt", ".csv", ".json", ""});
  if (!file) return std::nullopt;
  return RegularFile::Read(*file);
}

GameObject* Instantiate(const Resources::Factory& factory, GameObject* parent) {
  return factory ? factory(parent) : nullptr;
}
