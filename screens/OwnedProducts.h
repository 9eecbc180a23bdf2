#pragma once
// What the player owns from the in-app shop, as the screens that change with it ask: the
// flags "RemoveAwardAd" (rewarded videos removed), "RemoveInterAd", "goldSwordGift" (the
// permanent gold sword) and the owned-product checks. Purchases are not kept yet: until the
// shop installs its answer as a World service, nothing is owned. Main thread only.
#include <string>

class OwnedProducts {
 public:
  virtual ~OwnedProducts() = default;
  // Whether the flag `key` is set (the product behind it is owned).
  virtual bool Owns(const std::string& key) const = 0;

  // Through the current world's service; false without one.
  static bool Has(const std::string& key);
};
