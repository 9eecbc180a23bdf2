#pragma once
// What each shop product gives, granted the moment its purchase completes or is restored (the
// purchase front calls Grant; nothing here talks to a store). The products, by their store
// identifiers:
//   "dim_p1" 60 coins, "dim_p3" 1000 coins (both as bought coins, and can be bought again);
//   "remove_award_ad" stores "RemoveAwardAd" = 1, "remove_inter_ad" "RemoveInterAd" = 1,
//   "remove_all_ad" both;
//   "unlock_all_songs" stores "UnlockAllSongs" = 1, opens songs 1 to FixedData::MAXLevelCanOpen
//   and takes effect at once: FixedData::IsF is set, so a menu that is up shows the songs open
//   and both tiers free without a restart;
//   "buy_golden_sword" stores "goldSwordGift" = 1.
// Granting a permanent product again changes nothing more. Main thread only.
#include <string>

class ShopGrants {
 public:
  // Grants `productId`; false (and nothing granted, a warning logged) for an unknown product.
  static bool Grant(const std::string& productId);
  // The all-songs part of the grant.
  static void UnlockAllSongs();
};
