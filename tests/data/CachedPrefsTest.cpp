/*
 * Checks CachedPrefs against an in-memory store that counts its accesses, which shows whether a
 * value came from the cache or was fetched again. The tests cover first and later reads, writes
 * that change nothing, small float steps, a store replaced while the cache lives, and clearing.
 */
#include <gtest/gtest.h>

#include "data/CachedPrefs.h"
#include "tests/data/DataWorld.h"

namespace {

TEST(CachedPrefsTest, FirstReadAsksTheStoreLaterReadsDoNotAndKeepTheFirstDefault) {
  DataWorld w;
  w.store->SetInt("Stored", 42);
  w.store->SetString("Name", "Ann");
  CachedPrefs cache;
  // Filling the store above went through the same counters, so they start again here.
  w.store->reads = w.store->writes = 0;

  EXPECT_EQ(7, cache.GetInt("k", 7));
  EXPECT_EQ(42, cache.GetInt("Stored", 0));
  EXPECT_EQ("Ann", cache.GetString("Name", "x"));
  EXPECT_FLOAT_EQ(2.5f, cache.GetFloat("f", 2.5f));
  EXPECT_EQ(4, w.store->reads);

  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(7, cache.GetInt("k", 3)) << "the first default is what later reads see";
    EXPECT_EQ(42, cache.GetInt("Stored", 0));
    EXPECT_EQ("Ann", cache.GetString("Name", "y"));
    EXPECT_FLOAT_EQ(2.5f, cache.GetFloat("f", 9.0f));
  }
  EXPECT_EQ(4, w.store->reads);
  EXPECT_EQ(0, w.store->writes);
  EXPECT_FALSE(w.store->HasKey("k")) << "a read never writes the default";
}

// Each step writes one value; `writes` is whether the store must see it.
struct WriteStep {
  float value;
  bool writes;
};

TEST(CachedPrefsTest, WritesReachTheStoreOnlyWhenTheValueChanges) {
  DataWorld w;
  CachedPrefs cache;
  cache.SetInt("i", 5);
  cache.SetInt("i", 5);
  cache.SetInt("i", 6);
  cache.SetString("s", "a");
  cache.SetString("s", "a");
  cache.SetString("s", "A");
  // Of six writes four get through: 5, 6, "a" and "A". The repeats are dropped, and strings that
  // differ only in case count as different.
  EXPECT_EQ(4, w.store->writes);
  EXPECT_EQ(6, w.store->GetInt("i", 0));
  EXPECT_EQ("A", w.store->GetString("s", ""));

  // A read that fills the cache counts as "cached": writing the same value back is free.
  w.store->SetInt("j", 9);
  const int before = w.store->writes;
  cache.SetInt("j", cache.GetInt("j", 0));
  EXPECT_EQ(before, w.store->writes);
}

TEST(CachedPrefsTest, FloatsCloserThanAThousandthToTheStoreAreNotWrittenButAreRead) {
  DataWorld w;
  CachedPrefs cache;
  const WriteStep steps[] = {
      {1.0f, true},      // not cached yet
      {1.0005f, false},  // within 0.001 of the store
      {1.0008f, false},  // still within 0.001 of what the store holds
      {1.0016f, true},   // small steps add up: the store must not be left behind
      {1.0016f, false}, {0.5f, true},
  };
  // The difference is measured from the value in the store, not from the last one set. 1.0016 is
  // only 0.0008 above the previous step, but 0.0016 above the stored 1.0, so it is written.
  for (const WriteStep& step : steps) {
    const int before = w.store->writes;
    cache.SetFloat("f", step.value);
    EXPECT_EQ(step.writes, w.store->writes > before) << step.value;
    EXPECT_FLOAT_EQ(step.value, cache.GetFloat("f", 0.0f)) << "reads see the value last set";
    EXPECT_NEAR(step.value, w.store->GetFloat("f", -1.0f), CachedPrefs::kFloatTolerance);
  }
}

TEST(CachedPrefsTest, ACacheFollowsTheWorldsStoreWhenItIsReplaced) {
  DataWorld w;
  w.store->SetInt("k", 5);
  CachedPrefs cache;
  EXPECT_EQ(5, cache.GetInt("k", 0));

  auto other = std::make_shared<MemoryPreferenceStore>();
  other->SetInt("k", 9);
  // The cache still holds 5 from the first store and must drop it without a call to Clear.
  w.tw.world().SetService<PreferenceStore>(other);
  EXPECT_EQ(9, cache.GetInt("k", 0));
  cache.SetInt("k", 5);
  EXPECT_EQ(5, other->GetInt("k", 0)) << "5 is new to this store, so it is written";
}

TEST(CachedPrefsTest, ClearMakesTheNextReadAskTheStoreAgain) {
  DataWorld w;
  CachedPrefs cache;
  cache.SetInt("CoinNum", 30);
  // The store is emptied directly, not through the cache. After Clear the read must give the
  // default 0 and not the 30 set earlier.
  w.store->DeleteAll();
  cache.Clear();
  EXPECT_EQ(0, cache.GetInt("CoinNum", 0));
}

}  // namespace
