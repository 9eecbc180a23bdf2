/*
 * Forwards each static call to the PreferenceStore of the current world. Store looks the service
 * up anew on every call and nothing is cached here, so after a change of world the next call
 * reaches that world's store. It also handles a missing store, so the forwarders need no check of
 * their own.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"

PreferenceStore& PlayerPrefs::Store() {
  if (PreferenceStore* s = World::Current().GetService<PreferenceStore>()) return *s;
  // A store that nobody installed would lose every save without a word: stop at once instead.
  const char* message =
      "PlayerPrefs: no preference store is installed in this world (InstallPreferences at start-up, or a "
      "MemoryPreferenceStore in a test); stopping rather than losing saves";
  Log::Error(message);
  std::fprintf(stderr, "%s\n", message);
  // abort does not return, so no path leaves this function without a valid reference.
  std::abort();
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
