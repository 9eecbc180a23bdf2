/*
 * A static front to the scenes and load listeners of the current world. Each call looks up
 * World::Current() afresh, so one must exist, and the call acts on whichever is current at that
 * moment.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

void SceneManager::Register(const std::string& name, std::function<void()> builder) {
  World::Current().RegisterScene(name, std::move(builder));
}
void SceneManager::LoadScene(const std::string& name) { World::Current().RequestLoad(name); }
const std::string& SceneManager::GetActiveSceneName() { return World::Current().activeSceneName(); }
int SceneManager::AddSceneLoaded(std::function<void(const std::string&)> listener, std::weak_ptr<void> owner) {
  return World::Current().AddSceneLoaded(std::move(listener), std::move(owner));
}
void SceneManager::RemoveSceneLoaded(int id) { World::Current().RemoveSceneLoaded(id); }
