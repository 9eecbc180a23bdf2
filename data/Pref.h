#pragma once
// A stored value, declared once with its key, its type, its default and the cache that owns it
// (see data/PrefKeys.h for every key of the game). The declaration is the only way game code
// names a store key: reads and writes of a key that a cache owns go through that cache, so the
// cache can never serve a value the store no longer holds.
//
//   inline constexpr Pref<int32_t> CoinNum{"CoinNum", 0, PrefOwner::UserData};
//   inline constexpr SongPref<int32_t> NowLevelScore{"NowLevelScore", 0, PrefOwner::LevelData};
//   PrefKeys::CoinNum.Get();  PrefKeys::NowLevelScore.At(12, "d2").Set(900);
//
// Types are the store's: int32_t, float and std::string (its default is written as text).
// Main thread only; needs a current world with a preference store.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Which cache a key belongs to. Store: none; every read and write reaches the store.
enum class PrefOwner : uint8_t { Store, UserData, LevelData };
inline constexpr int kPrefOwnerCount = 3;

// How a declaration spells its default: std::string defaults are string literals.
template <class T>
using PrefDefault = std::conditional_t<std::is_same_v<T, std::string>, const char*, T>;

// The typed store access behind the declarations; the owner's cache when it has one.
namespace PrefAccess {
template <class T>
T Get(PrefOwner owner, const std::string& key, const T& defaultVal);
// Straight from the store, past any cache (for the few reads that must see the store itself).
template <class T>
T GetStored(const std::string& key, const T& defaultVal);
template <class T>
void Set(PrefOwner owner, const std::string& key, const T& newVal);
bool Has(const std::string& key);
// Deletes the key from the store and from its owner's cache.
void Delete(PrefOwner owner, const std::string& key);

// Defined in Pref.cpp for the store's three types.
#define SB_PREF_EXTERN(T)                                            \
  extern template T Get<T>(PrefOwner, const std::string&, const T&); \
  extern template T GetStored<T>(const std::string&, const T&);      \
  extern template void Set<T>(PrefOwner, const std::string&, const T&);
SB_PREF_EXTERN(int32_t)
SB_PREF_EXTERN(float)
SB_PREF_EXTERN(std::string)
#undef SB_PREF_EXTERN
}  // namespace PrefAccess

// One concrete key: a Pref's, or a SongPref's for one song.
template <class T>
class StoredKey {
 public:
  StoredKey(std::string key, PrefDefault<T> defaultVal, PrefOwner owner)
      : key_(std::move(key)), default_(defaultVal), owner_(owner) {}

  const std::string& key() const { return key_; }
  T defaultValue() const { return T(default_); }
  // The value, or the declared default while the key is not stored.
  T Get() const { return PrefAccess::Get<T>(owner_, key_, T(default_)); }
  // The same with a default computed by the caller (keys whose default depends on other state).
  T GetOr(const T& fallback) const { return PrefAccess::Get<T>(owner_, key_, fallback); }
  T GetStored() const { return PrefAccess::GetStored<T>(key_, T(default_)); }
  void Set(const T& value) const { PrefAccess::Set<T>(owner_, key_, value); }
  bool Has() const { return PrefAccess::Has(key_); }
  void Delete() const { PrefAccess::Delete(owner_, key_); }

 private:
  std::string key_;
  PrefDefault<T> default_;
  PrefOwner owner_;
};

// A key of its own: "CoinNum", "isFirstPlayed".
template <class T>
class Pref {
 public:
  constexpr Pref(const char* key, PrefDefault<T> defaultVal, PrefOwner owner = PrefOwner::Store)
      : key_(key), default_(defaultVal), owner_(owner) {}

  const char* key() const { return key_; }
  PrefOwner owner() const { return owner_; }
  T defaultValue() const { return T(default_); }
  T Get() const { return Bound().Get(); }
  T GetOr(const T& fallback) const { return Bound().GetOr(fallback); }
  T GetStored() const { return Bound().GetStored(); }
  void Set(const T& value) const { Bound().Set(value); }
  bool Has() const { return Bound().Has(); }
  void Delete() const { Bound().Delete(); }

 private:
  StoredKey<T> Bound() const { return StoredKey<T>(key_, default_, owner_); }

  const char* key_;
  PrefDefault<T> default_;
  PrefOwner owner_;
};

// A family of keys: a prefix, a number in decimal (a song number, a day of the week) and
// optionally a suffix ("d1"/"d2", "easy"/"hard"), joined with nothing between:
// NowLevelScore.At(12, "d2") is the key "NowLevelScore12d2".
template <class T>
class NumberedPref {
 public:
  constexpr NumberedPref(const char* prefix, PrefDefault<T> defaultVal, PrefOwner owner = PrefOwner::Store)
      : prefix_(prefix), default_(defaultVal), owner_(owner) {}

  const char* prefix() const { return prefix_; }
  PrefOwner owner() const { return owner_; }
  T defaultValue() const { return T(default_); }
  StoredKey<T> At(int64_t number, std::string_view suffix = {}) const {
    std::string key = prefix_;
    key += std::to_string(number);
    key += suffix;
    return StoredKey<T>(std::move(key), default_, owner_);
  }

 private:
  const char* prefix_;
  PrefDefault<T> default_;
  PrefOwner owner_;
};

// Per-song records: the number is the song number (NowMusicID).
template <class T>
using SongPref = NumberedPref<T>;
