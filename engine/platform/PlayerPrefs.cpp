#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"

PreferenceStore& PlayerPrefs::Store() {
  World& w = World::Current();
  if (PreferenceStore* s = w.GetService<PreferenceStore>()) return *s;
  w.SetService<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
  return *w.GetService<PreferenceStore>();
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t d) { return Store().GetInt(key, d); }
void PlayerPrefs::SetInt(const std::string& key, int32_t v) { Store().SetInt(key, v); }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Store().GetFloat(key, d); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) { return Store().GetString(key, d); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }
