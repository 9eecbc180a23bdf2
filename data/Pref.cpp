/*
 * Routes typed preference access to the cache of the key's owner, or straight to PlayerPrefs when
 * CachedPrefs::Of gives none. The branch for integer, float or text is picked at compile time from
 * T. GetStored and Has look only at the store, while Set hands the value to the cache or the
 * store, not to both.
 */
#include "data/Pref.h"

#include "data/CachedPrefs.h"
#include "engine/platform/PlayerPrefs.h"

namespace PrefAccess {

template <class T>
T Get(PrefOwner owner, const std::string& key, const T& defaultVal) {
  CachedPrefs* cache = CachedPrefs::Of(owner);
  if constexpr (std::is_same_v<T, int32_t>) {
    return cache ? cache->GetInt(key, defaultVal) : PlayerPrefs::GetInt(key, defaultVal);
  } else if constexpr (std::is_same_v<T, float>) {
    return cache ? cache->GetFloat(key, defaultVal) : PlayerPrefs::GetFloat(key, defaultVal);
  } else {
    // Types other than int32_t and float land here, so T must be std::string.
    return cache ? cache->GetString(key, defaultVal) : PlayerPrefs::GetString(key, defaultVal);
  }
}

template <class T>
T GetStored(const std::string& key, const T& defaultVal) {
  if constexpr (std::is_same_v<T, int32_t>) {
    return PlayerPrefs::GetInt(key, defaultVal);
  } else if constexpr (std::is_same_v<T, float>) {
    return PlayerPrefs::GetFloat(key, defaultVal);
  } else {
    return PlayerPrefs::GetString(key, defaultVal);
  }
}

template <class T>
void Set(PrefOwner owner, const std::string& key, const T& newVal) {
  CachedPrefs* cache = CachedPrefs::Of(owner);
  if constexpr (std::is_same_v<T, int32_t>) {
    cache ? cache->SetInt(key, newVal) : PlayerPrefs::SetInt(key, newVal);
  } else if constexpr (std::is_same_v<T, float>) {
    cache ? cache->SetFloat(key, newVal) : PlayerPrefs::SetFloat(key, newVal);
  } else {
    cache ? cache->SetString(key, newVal) : PlayerPrefs::SetString(key, newVal);
  }
}

bool Has(const std::string& key) { return PlayerPrefs::HasKey(key); }

void Delete(PrefOwner owner, const std::string& key) {
  // The cached copy has to go as well: with only the store key deleted, a later Get could still
  // serve the old value.
  if (CachedPrefs* cache = CachedPrefs::Of(owner)) cache->Forget(key);
  PlayerPrefs::DeleteKey(key);
}

// The template bodies are visible only in this file and Pref.h declares them extern, so a stored
// type without its line below fails to link.
#define SB_PREF_TYPE(T)                                       \
  template T Get<T>(PrefOwner, const std::string&, const T&); \
  template T GetStored<T>(const std::string&, const T&);      \
  template void Set<T>(PrefOwner, const std::string&, const T&);
SB_PREF_TYPE(int32_t)
SB_PREF_TYPE(float)
SB_PREF_TYPE(std::string)
#undef SB_PREF_TYPE

}  // namespace PrefAccess
