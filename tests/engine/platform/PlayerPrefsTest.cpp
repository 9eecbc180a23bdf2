#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

// A world nobody gave a store would lose every save without a word; it stops instead, with a
// line that says why.
TEST(PlayerPrefsDeathTest, AWorldWithoutAStoreStopsWithAnErrorInsteadOfLosingSaves) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto write = [] {
    TestWorld tw;
    PlayerPrefs::SetInt("CoinNum", 5);
  };
  const auto read = [] {
    TestWorld tw;
    PlayerPrefs::HasKey("CoinNum");
  };
  EXPECT_DEATH(write(), "no preference store is installed in this world");
  EXPECT_DEATH(read(), "no preference store is installed in this world");
}

}  // namespace
