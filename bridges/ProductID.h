#pragma once
// The shop's seven products; each value's name is the store's product identifier.
#include <optional>
#include <string>

enum class ProductID {
  dim_p1 = 0,            // 60 coins, can be bought again
  dim_p3 = 1,            // 1000 coins, can be bought again
  remove_award_ad = 2,   // permanent: "RemoveAwardAd"
  remove_all_ad = 3,     // permanent: "RemoveInterAd" and "RemoveAwardAd"
  remove_inter_ad = 4,   // permanent: "RemoveInterAd"
  unlock_all_songs = 5,  // permanent: every song that can open, opened
  buy_golden_sword = 6,  // permanent: "goldSwordGift"
};

inline constexpr int kProductCount = 7;

// The identifier of a value ("dim_p1"); a value outside the seven gives its number.
std::string ProductName(ProductID id);
// The value an identifier names, or nullopt.
std::optional<ProductID> ParseProductID(const std::string& text);
