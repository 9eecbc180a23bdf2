#pragma once
// Every key the game keeps in the preference store, declared once with its type, its default
// and the cache that owns it, grouped by the subsystem that owns the key. Game code reads and
// writes stored values only through these declarations (or through UserData and LevelData,
// which use them); a store key written as a text literal anywhere else fails the build's
// store-key check (scripts/check-store-keys.sh).
//
// To add a key: declare it in its subsystem's group below, with the default its readers
// expect, and PrefOwner::Store unless UserData or LevelData caches it. A key whose default is
// worked out at the read (a time, a setting) declares the usual one and is read with GetOr.
// A key that a cache owns must never be written past that cache.
#include <cstdint>
#include <string>

#include "data/Pref.h"

namespace PrefKeys {

// Player-wide values (UserData).
inline constexpr Pref<int32_t> CoinNum{"CoinNum", 0, PrefOwner::UserData};
// Read with FixedData::FristOpenLevel() as its default (15, or 75 with the all-songs purchase).
inline constexpr Pref<int32_t> MaxCanTryLevel{"MaxCanTryLevel", 15};
inline constexpr Pref<std::string> USER_NAME{"USER_NAME", "PLAYER"};
inline constexpr Pref<int32_t> ICON_INDEX{"ICON_INDEX", 1};
// 1 once the player agreed to the privacy terms.
inline constexpr Pref<int32_t> IsAgreePrivacy{"IsAgreePrivacy", 0};

// Level records (LevelData): the choice in the song list, and per song n (and difficulty).
inline constexpr Pref<int32_t> NowMusicID{"NowMusicID", 1, PrefOwner::LevelData};
// 1 for endless mode, 0 for level mode.
inline constexpr Pref<int32_t> isWJ{"isWJ", 0, PrefOwner::LevelData};
inline constexpr SongPref<std::string> NowLevelDiff{"NowLevelDiff", "d1", PrefOwner::LevelData};
inline constexpr SongPref<int32_t> NowLevelScore{"NowLevelScore", 0, PrefOwner::LevelData};
inline constexpr SongPref<int32_t> NowLevelScoreWJ{"NowLevelScoreWJ", 0, PrefOwner::LevelData};
inline constexpr SongPref<float> NowLevelPer{"NowLevelPer", 0.0f, PrefOwner::LevelData};
// "W": never graded.
inline constexpr SongPref<std::string> NowGrade{"NowGrade", "W", PrefOwner::LevelData};
inline constexpr SongPref<int32_t> NowStarNum{"NowStarNum", 0, PrefOwner::LevelData};
inline constexpr SongPref<int32_t> StarNum{"StarNum", 0, PrefOwner::LevelData};
inline constexpr SongPref<int32_t> pass{"pass", 0, PrefOwner::LevelData};
inline constexpr SongPref<int32_t> Unlocked{"Unlocked", 0, PrefOwner::LevelData};
inline constexpr SongPref<float> ADUnlockPer{"ADUnlockPer", 0.0f, PrefOwner::LevelData};
inline constexpr SongPref<float> ADUnlockAllTime{"ADUnlockAllTime", 0.0f, PrefOwner::LevelData};
inline constexpr SongPref<float> userSpeed{"userSpeed", 1.0f, PrefOwner::LevelData};
// "T" once the speed control is unlocked for the song, else "F".
inline constexpr SongPref<std::string> speedIsUnlocked{"speedIsUnlocked", "F", PrefOwner::LevelData};
// Level-mode play counts, suffixed "easy" (d1) or "hard" (d2).
inline constexpr SongPref<int32_t> LevelFirstIn{"LevelFirstIn", 0, PrefOwner::LevelData};

// Purchases.
// 1 once the all-songs purchase is owned.
inline constexpr Pref<int32_t> UnlockAllSongs{"UnlockAllSongs", 0};
// 1 once the purchase that removes rewarded videos is owned.
inline constexpr Pref<int32_t> RemoveAwardAd{"RemoveAwardAd", 0};

// 1 once the purchase that removes interstitials is owned.
inline constexpr Pref<int32_t> RemoveInterAd{"RemoveInterAd", 0};
// The ownership record of a product, by its store identifier: "IAPOwn_remove_all_ad" = 1 once
// it was bought (every purchase records it; only permanent products are asked about).
inline StoredKey<int32_t> IAPOwn(const std::string& productId) {
  return StoredKey<int32_t>("IAPOwn_" + productId, 0, PrefOwner::Store);
}
// The purchases already granted, as "<order>:<product>" entries joined by ";" (the latest
// ones), so that a purchase the store delivers again after a crash is acknowledged without
// being granted twice.
inline constexpr Pref<std::string> IAPGranted{"IAPGranted", ""};

// Analytics: 1 once the first-start check of the store has run.
inline constexpr Pref<int32_t> isZhengShiBan{"isZhengShiBan", 0};

// Advertising: finished plays counted for the interstitial after the third.
inline constexpr Pref<int32_t> ad_gameOverCount{"ad_gameOverCount", 0};

// The play.
// 1 once the tutorial play is behind the player.
inline constexpr Pref<int32_t> isFirstPlayed{"isFirstPlayed", 0};

// Song list, start and difficulty panels.
// 1 once the notice for a song's third-star difficulty has been shown.
inline constexpr Pref<int32_t> T3Showed{"T3Showed", 0};
// 1 once the starter gift pack has been claimed.
inline constexpr Pref<int32_t> isFirstLiBao{"isFirstLiBao", 0};
// 1 while a newly earned puzzle piece has not been looked at.
inline constexpr Pref<int32_t> puzzleRedDotOpen{"puzzleRedDotOpen", 0};

// The jigsaw mode (puzzle/PuzzleKeys.h tells their meaning).
inline constexpr Pref<int32_t> nowPuzzleID{"nowPuzzleID", 1};
inline constexpr SongPref<int32_t> hard_{"hard_", 0};
// Numbered by the song number minus 1.
inline constexpr NumberedPref<int32_t> allSongState{"allSongState", 0};
// A piece's state: the puzzle number, "p" and the piece's name ("1ppiece01").
inline StoredKey<int32_t> PuzzlePiece(int puzzle, const std::string& pieceName) {
  return StoredKey<int32_t>(std::to_string(puzzle) + "p" + pieceName, 0, PrefOwner::Store);
}

// Result screen: per song n, the value sent to the leaderboard.
inline constexpr SongPref<int32_t> RankScore{"RankScore", 0};
inline constexpr SongPref<int32_t> RankScoreWJ{"RankScoreWJ", 0};

// Loading screen: the next tip to show.
inline constexpr Pref<int32_t> tipsID{"tipsID", 0};

// Settings screen: the sliders.
inline constexpr Pref<float> hitVolume{"hitVolume", 0.75f};
inline constexpr Pref<float> shakeLevel{"shakeLevel", 1.0f};
inline constexpr Pref<float> camShakeLevel{"camShakeLevel", 1.0f};
// Audio offset in seconds, -0.1 to 0.1.
inline constexpr Pref<float> DelayTime{"DelayTime", 0.0f};

// Pre-play boosts.
// 1 once the gold sword was given for good.
inline constexpr Pref<int32_t> goldSwordGift{"goldSwordGift", 0};
// The chosen note colour set.
inline constexpr Pref<int32_t> nowBoxColorID{"nowBoxColorID", 0};

// Energy: the stored meter count, read within 0..20 (it is stored unclamped); read with
// GetOr(maxEnergy), since a new player starts full.
inline constexpr Pref<int32_t> TestEnergy{"TestEnergy", 20};
// The server time (local zone) of the last energy save, as date-time text; read with the
// device's clock as its default.
inline constexpr Pref<std::string> endGameTime_tili{"endGameTime_tili", ""};
// The seconds left to the next point at the last energy save.
inline constexpr Pref<int32_t> ExitGameEnergyTime_tili{"ExitGameEnergyTime_tili", 0};
// Seconds of infinite energy left; never stored below 0.
inline constexpr Pref<float> wuxianleft{"wuxianleft", 0.0f};

// Server time: the calendar date of the first successful fetch ever, as date-time text.
inline constexpr Pref<std::string> _firsttime{"_firsttime", ""};
// The latest server time (local zone) seen, as date-time text: every recovery clock and the
// day count run from it, so a clock moved back and forth again pays no span twice.
inline constexpr Pref<std::string> netTimeSeen{"netTimeSeen", ""};

// Daily sign-in: claims of the current seven-day cycle.
inline constexpr Pref<int32_t> getTime{"getTime", 0};
inline constexpr Pref<int32_t> reFreshTime{"reFreshTime", 0};
// "dayHasGet1" .. "dayHasGet7": 1 once that day of the cycle is claimed.
inline constexpr NumberedPref<int32_t> dayHasGet{"dayHasGet", 0};

// Daily counters: the count of the server day held beside it, as "y-m-d".
inline constexpr Pref<int32_t> libao{"libao", 0};
inline constexpr Pref<std::string> libaotime{"libaotime", ""};
inline constexpr Pref<int32_t> coinget{"coinget", 0};
inline constexpr Pref<std::string> coingettime{"coingettime", ""};

// Lottery: spins held (stored within 0..5, read capped at 3), the spin clock as energy's,
// the spins ever made, and a drawn prize not paid yet (its row, 0 for none).
inline constexpr Pref<int32_t> ChoujiangLeft{"ChoujiangLeft", 3};
inline constexpr Pref<std::string> endGameTime_choujiang{"endGameTime_choujiang", ""};
inline constexpr Pref<int32_t> ExitGameEnergyTime_choujiang{"ExitGameEnergyTime_choujiang", 0};
inline constexpr Pref<int32_t> lotteryTimes{"lotteryTimes", 0};
inline constexpr Pref<int32_t> lotteryPending{"lotteryPending", 0};

// Gold box: the meter between plays (boxes, 10 open the big box).
inline constexpr Pref<int32_t> allBoxNum{"allBoxNum", 0};

// Medals of song n: the ordinary and the expert medal code ("None", "T", "Y", "J1", "J2",
// "J3"); empty when never decided.
inline constexpr SongPref<std::string> NowLevelMedal{"NowLevelMedal", ""};
inline constexpr SongPref<std::string> NowLevelMedalExp{"NowLevelMedalExp", ""};

}  // namespace PrefKeys
