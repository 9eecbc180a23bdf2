#pragma once
// What the player owns from the shop, read in one place: the ownership of a permanent product
// by its store identifier ("remove_all_ad", "buy_golden_sword", ...) and the stored flags that
// purchases set ("RemoveAwardAd", "RemoveInterAd", "goldSwordGift", integers, 1 = set).
//
// Ownership is the purchase front's record in the preference store ("IAPOwn_" + identifier,
// data/PrefKeys.h), read from the store directly, so it answers the same before the front has
// started, in a scene without it, and after a restore. Main thread only.
#include <string>

class OwnedProducts {
 public:
  // Whether the product `productId` was ever bought (or restored).
  static bool IsOwn(const std::string& productId);
  // Records it as owned (the purchase front, on every grant).
  static void SetOwn(const std::string& productId);
  // The stored flags (default 0), read from the preference store itself (the purchase front
  // writes them there).
  static bool RemoveAwardAd();
  static bool RemoveInterAd();
  static bool goldSwordGift();
};
