/*
 * Checks that key declarations, the data owners' caches and the store agree on one value. Each
 * test builds its own DataWorld, changes a key on one side, then reads it from another. The
 * store's read counter shows whether a value came from the cache.
 */
#include <gtest/gtest.h>

#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "tests/data/DataWorld.h"

namespace {

// A key written through its declaration is what its owner reads next, without a store read:
// the declaration goes through the owner's cache, so the cache never serves an old value.
TEST(PrefKeysTest, AWriteThroughADeclarationIsWhatItsOwnerReadsNext) {
  DataWorld w;
  // This read puts the default 0 in the cache, so the 40 expected later proves that the write
  // replaced it.
  EXPECT_EQ(0, UserData::GetCoinNum());
  EXPECT_EQ(1, LevelData::GetNowMusicID());
  LevelData::SetNowLevelDiff("d2");

  PrefKeys::CoinNum.Set(40);
  // The key parts are joined in order: "NowLevelScore", 1 and "d2" give "NowLevelScore1d2".
  PrefKeys::NowLevelScore.At(1, "d2").Set(900);
  PrefKeys::NowGrade.At(1, "d2").Set("SS");
  const int readsBefore = w.store->reads;
  EXPECT_EQ(40, UserData::GetCoinNum());
  EXPECT_EQ(900, LevelData::GetNowLevelScore());
  EXPECT_EQ("SS", LevelData::GetNowGrade());
  EXPECT_EQ(readsBefore, w.store->reads) << "served by the owner's cache";

  EXPECT_EQ(40, w.store->GetInt("CoinNum", -1));
  EXPECT_EQ(900, w.store->GetInt("NowLevelScore1d2", -1));
  EXPECT_EQ("SS", w.store->GetString("NowGrade1d2", ""));
}

TEST(PrefKeysTest, DeletingAKeyDropsItFromTheStoreAndFromItsCache) {
  DataWorld w;
  UserData::SetCoinNum(25);
  ASSERT_TRUE(PrefKeys::CoinNum.Has());
  PrefKeys::CoinNum.Delete();
  EXPECT_FALSE(w.store->HasKey("CoinNum"));
  EXPECT_EQ(0, UserData::GetCoinNum()) << "the default again, not the cached 25";
  // Had the cache kept 25, this set would count as unchanged and never reach the store.
  UserData::SetCoinNum(25);
  EXPECT_EQ(25, w.store->GetInt("CoinNum", -1)) << "25 is new to the store after the delete";
}

TEST(PrefKeysTest, UncachedKeysReadTheStoreEveryTime) {
  DataWorld w;
  EXPECT_EQ(0, PrefKeys::isFirstPlayed.Get());
  w.store->SetInt("isFirstPlayed", 1);
  EXPECT_EQ(1, PrefKeys::isFirstPlayed.Get());
  EXPECT_FLOAT_EQ(0.75f, PrefKeys::hitVolume.Get());
  EXPECT_EQ(20, PrefKeys::MaxCanTryLevel.GetOr(20)) << "a default worked out by the reader";
}

}  // namespace
