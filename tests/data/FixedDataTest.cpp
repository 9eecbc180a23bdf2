/*
 * Checks the level limits that FixedData derives from the stored UnlockAllSongs value, the
 * constants it sets when its component starts, and that each world has its own copy of its values.
 */
#include <gtest/gtest.h>

#include "data/FixedData.h"
#include "engine/core/GameObject.h"
#include "tests/data/DataWorld.h"

namespace {

struct OpenLevelCase {
  int unlockAllSongs;  // -1: key absent
  int firstOpen;
};

TEST(FixedDataTest, TheLevelLimitsFollowTheAllSongsPurchase) {
  // Only a stored 1 raises the first limit to 75; a missing key, 0 and 2 all give 15.
  const OpenLevelCase cases[] = {{-1, 15}, {0, 15}, {1, 75}, {2, 15}};
  for (const OpenLevelCase& c : cases) {
    DataWorld w;
    if (c.unlockAllSongs >= 0) w.store->SetInt("UnlockAllSongs", c.unlockAllSongs);
    EXPECT_EQ(c.firstOpen, FixedData::FristOpenLevel()) << c.unlockAllSongs;
    EXPECT_EQ(75, FixedData::MAXLevelCanOpen());
  }
}

TEST(FixedDataTest, FristOpenLevelIsReadAtEachUse) {
  DataWorld w;
  EXPECT_EQ(15, FixedData::FristOpenLevel());
  w.store->SetInt("UnlockAllSongs", 1);
  EXPECT_EQ(75, FixedData::FristOpenLevel());
}

TEST(FixedDataTest, StartingSetsTheConstantsAndReadsThePurchase) {
  DataWorld w;
  w.store->SetInt("UnlockAllSongs", 1);
  // Wrong values go in first, so the 6 and 60 expected below show that starting the component sets
  // them.
  FixedData::HP = 1;
  FixedData::BuySongCoin = 2;
  EXPECT_EQ(0, FixedData::IsF);
  GameObject::Create("FixedData")->AddComponent<FixedData>();
  w.tw.Step();
  EXPECT_EQ(6, FixedData::HP);
  EXPECT_EQ(60, FixedData::BuySongCoin);
  EXPECT_EQ(1, FixedData::IsF);
  EXPECT_EQ(20, FixedData::TiLiNum);
  EXPECT_FLOAT_EQ(0.0f, FixedData::PerfectNum) << "set by the pre-play panel, not here";
}

TEST(FixedDataTest, ValuesSetInOneWorldDoNotReachTheNext) {
  {
    DataWorld first;
    FixedData::PerfectNum = 0.45f;
    FixedData::HP = 12;
    EXPECT_FLOAT_EQ(0.45f, FixedData::PerfectNum);
    {
      // The inner world is the current one until its block ends. Then the first world is current
      // again and must show 0.45, not 0.52.
      DataWorld inner;
      EXPECT_FLOAT_EQ(0.0f, FixedData::PerfectNum);
      FixedData::PerfectNum = 0.52f;
    }
    EXPECT_FLOAT_EQ(0.45f, FixedData::PerfectNum) << "each world keeps its own";
  }
  DataWorld next;
  EXPECT_FLOAT_EQ(0.0f, FixedData::PerfectNum);
  EXPECT_EQ(6, FixedData::HP);
}

}  // namespace
