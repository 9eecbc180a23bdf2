/*
 * Exercises the player's saved data by calling the accessors and then looking at the raw store
 * keys, the log or the hooks. The coin balance goes through a cache that skips unchanged writes,
 * while the highest level to try is worked out from the store at each read. A DataWorld must be
 * alive around the calls, because the hooks and cached values last only as long as it does. The
 * store can be shared between worlds, which is how a second run of the game is imitated.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/SavedDataHooks.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "tests/data/DataWorld.h"

namespace {

using Velnor::MyEvent::gain_source;
using Velnor::MyEvent::spend_source;

TEST(UserDataTest, CoinChangesReportFirstThenChangeTheStoredBalance) {
  DataWorld w;
  std::vector<std::string> events;
  auto& hooks = SavedDataHooks::Current();
  // The hook reads the balance while the change is still under way, so the recorded text shows
  // whether the report came before or after the change.
  hooks.gem_gain = [&](int32_t n, gain_source s) {
    events.push_back("gain " + std::to_string(n) + " src " + std::to_string(int(s)) + " balance " +
                     std::to_string(UserData::GetCoinNum()));
  };
  hooks.gem_spend = [&](int32_t n, spend_source s) {
    events.push_back("spend " + std::to_string(n) + " src " + std::to_string(int(s)) + " balance " +
                     std::to_string(UserData::GetCoinNum()));
  };

  EXPECT_EQ(0, UserData::GetCoinNum());
  UserData::AddCoinNum(5, gain_source::level);
  EXPECT_EQ(5, UserData::GetCoinNum());
  EXPECT_EQ(5, w.store->GetInt("CoinNum", -1));

  UserData::ReduceCounNum(8, spend_source::tili);
  EXPECT_EQ(-3, w.store->GetInt("CoinNum", -1)) << "no bound on the balance";
  UserData::AddCoinNum(100, gain_source::sign_in);
  UserData::SetCoinNum(7);
  EXPECT_EQ(7, w.store->GetInt("CoinNum", -1));

  // Four changes leave three events: 0 + 5 = 5, 5 - 8 = -3, -3 + 100 = 97, then the direct set to
  // 7, which is silent. The src numbers also pin the enum values: level is 0, tili is 1 and
  // sign_in is 2.
  EXPECT_EQ(events, (std::vector<std::string>{"gain 5 src 0 balance 0", "spend 8 src 1 balance 5",
                                              "gain 100 src 2 balance -3"}))
      << "reported before the change; a direct set reports nothing";
}

TEST(UserDataTest, CoinChangesWithoutAnalyticsStillCount) {
  DataWorld w;
  UserData::AddCoinNum(60, gain_source::buy);
  UserData::ReduceCounNum(20, spend_source::unlock);
  EXPECT_EQ(40, w.store->GetInt("CoinNum", -1));
}

TEST(UserDataTest, TheBalanceStopsAtTheIntegerLimitsInsteadOfWrappingRound) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  DataWorld w;
  UserData::SetCoinNum(kMax - 1);
  // Plain 32-bit addition would overflow here, as kMax - 1 leaves room for one coin and ten are
  // added. The result has to be kMax itself.
  UserData::AddCoinNum(10, gain_source::AD);
  EXPECT_EQ(kMax, w.store->GetInt("CoinNum", 0));
  UserData::SetCoinNum(kMin + 1);
  UserData::ReduceCounNum(10, spend_source::level);
  EXPECT_EQ(kMin, w.store->GetInt("CoinNum", 0));
}

TEST(UserDataTest, TheBalanceIsReadFromTheStoreOnceAndUnchangedSetsAreNotWritten) {
  DataWorld w;
  w.store->SetInt("CoinNum", 250);
  // Zeroed after the setup, so that only the accessors' own store traffic is counted in the loop.
  w.store->reads = w.store->writes = 0;
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_EQ(250, UserData::GetCoinNum());
    UserData::SetCoinNum(250);
  }
  EXPECT_EQ(1, w.store->reads);
  EXPECT_EQ(0, w.store->writes);
}

struct MaxLevelCase {
  const char* name;
  int unlockAllSongs;  // -1: key absent
  int stored;          // -1: key absent
  int expected;
};

TEST(UserDataTest, MaxCanTryLevelDefaultsToTheFirstOpenLevel) {
  // A stored level wins over either default, so 31 stays 31 even with all songs bought. Without
  // one, the flag must be exactly 1 to give 75; 0, 2 or no flag gives 15.
  const MaxLevelCase cases[] = {
      {"fresh install", -1, -1, 15},           {"all songs bought", 1, -1, 75},
      {"all songs flag 0", 0, -1, 15},         {"all songs flag not 1", 2, -1, 15},
      {"raised by the song list", -1, 31, 31}, {"raised, all songs bought", 1, 31, 31},
  };
  for (const MaxLevelCase& c : cases) {
    DataWorld w;
    if (c.unlockAllSongs >= 0) w.store->SetInt("UnlockAllSongs", c.unlockAllSongs);
    if (c.stored >= 0) w.store->SetInt("MaxCanTryLevel", c.stored);
    EXPECT_EQ(c.expected, UserData::MaxCanTryLevel()) << c.name;
  }
}

TEST(UserDataTest, MaxCanTryLevelIsReadStraightFromTheStoreAndLogsItsWrites) {
  DataWorld w;
  EXPECT_EQ(15, UserData::MaxCanTryLevel());
  w.store->SetInt("UnlockAllSongs", 1);
  EXPECT_EQ(75, UserData::MaxCanTryLevel()) << "the default follows the purchase at once";

  UserData::MaxCanTryLevel(20);
  EXPECT_EQ(20, w.store->GetInt("MaxCanTryLevel", -1));
  EXPECT_TRUE(Log::Contains("set_MaxCanTryLevel:20", LogLevel::Info));
  EXPECT_FALSE(Log::Contains("set_MaxCanLevel不能等于0"));

  UserData::MaxCanTryLevel(0);
  EXPECT_EQ(0, w.store->GetInt("MaxCanTryLevel", -1)) << "stored all the same";
  EXPECT_TRUE(Log::Contains("set_MaxCanTryLevel:0", LogLevel::Info));
  EXPECT_TRUE(Log::Contains("set_MaxCanLevel不能等于0", LogLevel::Error));
  // Checked before the next read on purpose: the setter logs its own error text, and the Get_ text
  // may appear only once the getter meets the stored 0.
  EXPECT_FALSE(Log::Contains("Get_MaxCanLevel不能等于0"));
  EXPECT_EQ(0, UserData::MaxCanTryLevel());
  EXPECT_TRUE(Log::Contains("Get_MaxCanLevel不能等于0", LogLevel::Error));
}

TEST(UserDataTest, ProfileAndConsentDefaultsAndWrites) {
  DataWorld w;
  EXPECT_EQ("PLAYER", UserData::userName());
  EXPECT_EQ(1, UserData::IconIndex());
  EXPECT_FALSE(UserData::IsAgreePrivacy());

  UserData::userName("Mira");
  UserData::IconIndex(12);
  UserData::IsAgreePrivacy(true);
  EXPECT_EQ("Mira", w.store->GetString("USER_NAME", ""));
  EXPECT_EQ(12, w.store->GetInt("ICON_INDEX", 0));
  EXPECT_EQ(1, w.store->GetInt("IsAgreePrivacy", 0));
  EXPECT_EQ("Mira", UserData::userName());
  EXPECT_EQ(12, UserData::IconIndex());
  EXPECT_TRUE(UserData::IsAgreePrivacy());

  UserData::IsAgreePrivacy(false);
  // The fallback of -1 tells a stored 0 from a missing key, so withdrawing consent is written and
  // not deleted.
  EXPECT_EQ(0, w.store->GetInt("IsAgreePrivacy", -1));
  w.store->SetInt("IsAgreePrivacy", 2);
  EXPECT_FALSE(UserData::IsAgreePrivacy()) << "only 1 means agreed";
}

TEST(UserDataTest, UidComesFromTheDeviceHook) {
  DataWorld w;
  EXPECT_EQ("", UserData::Uid());
  // Set after a first call that returned an empty text, which shows that the earlier answer is not
  // kept.
  SavedDataHooks::Current().deviceUniqueIdentifier = [] { return std::string("dev-42"); };
  EXPECT_EQ("dev-42", UserData::Uid());
}

TEST(UserDataTest, NothingCarriesOverToTheNextWorldButTheStore) {
  auto store = std::make_shared<MemoryPreferenceStore>();
  int gains = 0;
  {
    DataWorld first(store);
    SavedDataHooks::Current().gem_gain = [&](int32_t, gain_source) { ++gains; };
    UserData::AddCoinNum(30, gain_source::level);
    EXPECT_EQ(1, gains);
  }
  {
    // The first world is gone by now, since each block ends its world before the next one starts.
    DataWorld fresh;
    EXPECT_EQ(0, UserData::GetCoinNum()) << "a fresh store starts with no coins, whatever was cached before";
    UserData::AddCoinNum(1, gain_source::level);
    EXPECT_EQ(1, gains) << "hooks belong to their world";
  }
  {
    DataWorld nextRun(store);
    // Reset after the world is built, so the single read counted is the balance being fetched
    // again, not taken from a cache left by an earlier world.
    store->reads = 0;
    EXPECT_EQ(30, UserData::GetCoinNum());
    EXPECT_EQ(1, store->reads);
  }
}

}  // namespace
