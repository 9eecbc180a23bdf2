#pragma once
// What the player owns from the shop, read in one place: the ownership of a permanent product
// by its store identifier ("remove_all_ad", "buy_golden_sword", ...) and the stored flags that
// purchases set ("RemoveAwardAd", "RemoveInterAd", "goldSwordGift", integers, 1 = set).
//
// Ownership is answered by the purchase front once it exists: it sets `isOwn` when it starts.
// Until then every product reads as not owned. The hook belongs to the current World (a World
// service), like SavedDataHooks. Main thread only.
#include <functional>
#include <string>

class OwnedProducts {
 public:
  static OwnedProducts& Current();

  // Whether the permanent product `productId` is owned; false while no purchase front answers.
  static bool IsOwn(const std::string& productId);
  // The stored flags (default 0), read from the preference store itself (the purchase front
  // writes them there).
  static bool RemoveAwardAd();
  static bool RemoveInterAd();
  static bool goldSwordGift();

  // Set by the purchase front; empty: nothing is owned.
  std::function<bool(const std::string& productId)> isOwn;
};
