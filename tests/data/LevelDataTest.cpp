/*
 * Checks that LevelData keeps a player's records in the preference store under keys built from a
 * prefix, the song number and, for some records, the difficulty, and that missing records read as
 * sensible defaults. The current song and its difficulty are stored values too, so a test chooses
 * them first and the calls without a song argument then act on them. Tests look into the store
 * directly as well as through LevelData, which shows what was really written. A DataWorld starts
 * with an empty store unless it is handed the store of an earlier world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include "data/LevelData.h"
#include "engine/core/Log.h"
#include "tests/data/DataWorld.h"

namespace {

using Diff = LevelData::Diff;
using Value = std::variant<int32_t, float, std::string>;

// Has to match the text LevelData logs when it replaces a song number of zero, or the counts below
// find nothing.
constexpr const char* kMusicIdZero = "理论上NowMusicID不应该为0，强制改为1";

// The value the store holds under `key`, read as the type of `like`.
Value Stored(PreferenceStore& store, const std::string& key, const Value& like) {
  // Only the type of `like` matters here, not its value. The defaults -12345 and "<absent>" equal
  // no expected value in the tables, so a key that was not written fails the comparison.
  if (std::holds_alternative<int32_t>(like)) return store.GetInt(key, -12345);
  if (std::holds_alternative<float>(like)) return store.GetFloat(key, -12345.0f);
  return store.GetString(key, "<absent>");
}

// Text lets one comparison and one failure message serve all three types. Floats print with six
// significant digits, so 0.4f shows as 0.4 and rounding noise does not matter.
std::string Show(const Value& v) {
  std::ostringstream out;
  std::visit([&](const auto& x) { out << x; }, v);
  return out.str();
}

// Song 12 on "d2" is the current song in these tests.
void ChooseSong12Hard() {
  // The song comes first because the difficulty is stored per song. In the other order "d2" would
  // go to the song chosen before, which is song 1 on a fresh store.
  LevelData::SetNowMusicID(12);
  LevelData::SetNowLevelDiff("d2");
}

// `write` is empty where choosing the song has already made the write that is checked.
struct WriteCase {
  const char* key;
  std::function<void()> write;
  Value expected;
};

// Song 12 on d2 gives "NowLevelScore12d2", while play counts use words, with d1 as "easy" and d2
// as "hard". These spellings must stay as they are: with a changed key, records saved by an
// earlier run would no longer be found.
TEST(LevelDataTest, WritesUseThePrefixTheSongNumberAndTheSuffixWithNothingBetween) {
  const WriteCase cases[] = {
      {"NowMusicID", [] {}, 12},
      {"NowLevelDiff12", [] {}, std::string("d2")},
      {"isWJ", [] { LevelData::SetWJ(1); }, 1},
      {"NowLevelScore12d2", [] { LevelData::SetNowLevelScore(500); }, 500},
      {"NowLevelScoreWJ12d2", [] { LevelData::SetNowLevelScoreWJ(700); }, 700},
      {"NowLevelPer12d2", [] { LevelData::SetNowLevelPer(88.5f, "B"); }, 88.5f},
      {"NowGrade12d2", [] { LevelData::SetNowLevelPer(88.5f, "B"); }, std::string("B")},
      {"NowStarNum12", [] { LevelData::SetHighNowStar(3); }, 3},
      {"StarNum12", [] { LevelData::SetNowMusicStarNum(5); }, 5},
      {"pass12", [] { LevelData::SetNowPass(1); }, 1},
      {"Unlocked12", [] { LevelData::SetMusicUnlocked(1); }, 1},
      {"Unlocked140", [] { LevelData::SetMusicUnlocked(140, 1); }, 1},
      {"ADUnlockPer40", [] { LevelData::SetADUnlockPer(40, 0.75f); }, 0.75f},
      {"ADUnlockAllTime40", [] { LevelData::SetADUnlockAllTime(40, 2.0f); }, 2.0f},
      {"userSpeed12", [] { LevelData::SetUserSpeed(1.25f); }, 1.25f},
      {"speedIsUnlocked12", [] { LevelData::SetSpeedIsUnlocked("T"); }, std::string("T")},
      {"LevelFirstIn12easy", [] { LevelData::SetPlayTime(12, Diff::d1, 3); }, 3},
      {"LevelFirstIn7hard", [] { LevelData::SetPlayTime(7, Diff::d2, 4); }, 4},
  };
  for (const WriteCase& c : cases) {
    // A new store for each case, so a key left by one case can't satisfy another.
    DataWorld w;
    ChooseSong12Hard();
    c.write();
    EXPECT_EQ(Show(c.expected), Show(Stored(*w.store, c.key, c.expected))) << c.key;
  }
}

struct ReadCase {
  const char* what;
  std::function<Value()> read;
  Value expected;
};

TEST(LevelDataTest, ReadsFindTheRecordsUnderTheirKeys) {
  DataWorld w;
  PreferenceStore& s = *w.store;
  // The records go straight into the store, so a getter and a setter that shared the same wrong
  // key could not hide it. Nearby records hold different numbers, such as 1202 for d2 and 1201 for
  // d1, so reading the wrong one shows.
  s.SetInt("NowMusicID", 12);
  s.SetString("NowLevelDiff12", "d2");
  s.SetInt("isWJ", 1);
  s.SetInt("NowLevelScore12d2", 1202);
  s.SetInt("NowLevelScore12d1", 1201);
  s.SetInt("NowLevelScore7d1", 701);
  s.SetInt("NowLevelScoreWJ12d2", 2202);
  s.SetInt("NowLevelScoreWJ7d2", 702);
  s.SetFloat("NowLevelPer12d2", 91.5f);
  s.SetString("NowGrade12d2", "A");
  s.SetString("NowGrade7d1", "SS");
  s.SetInt("NowStarNum12", 2);
  s.SetInt("StarNum12", 6);
  s.SetInt("pass12", 1);
  s.SetInt("Unlocked12", 1);
  s.SetInt("Unlocked7", 1);
  s.SetFloat("ADUnlockPer7", 0.4f);
  s.SetFloat("ADUnlockAllTime7", 3.0f);
  s.SetFloat("userSpeed12", 1.1f);
  s.SetString("speedIsUnlocked12", "T");
  s.SetInt("LevelFirstIn7easy", 5);
  s.SetInt("LevelFirstIn7hard", 6);
  // A difficulty text other than "d1" or "d2" is looked up with no word at the end, so
  // GetPlayTime(7, "x") finds this 9. Song 5 has no such record and gives 0.
  s.SetInt("LevelFirstIn7", 9);

  const ReadCase cases[] = {
      {"GetNowMusicID", [] { return Value(LevelData::GetNowMusicID()); }, 12},
      {"GetNowLevelDiff", [] { return Value(LevelData::GetNowLevelDiff()); }, std::string("d2")},
      {"IsWJ", [] { return Value(LevelData::IsWJ()); }, 1},
      {"GetLevelID", [] { return Value(LevelData::GetLevelID()); }, std::string("level12")},
      {"GetNowLevelScore", [] { return Value(LevelData::GetNowLevelScore()); }, 1202},
      {"GetScore(7, d1)", [] { return Value(LevelData::GetScore(7, "d1")); }, 701},
      {"GetNowLevelScoreWJ", [] { return Value(LevelData::GetNowLevelScoreWJ()); }, 2202},
      {"GetScoreWJ(7, d2)", [] { return Value(LevelData::GetScoreWJ(7, "d2")); }, 702},
      {"GetNowLevelPer", [] { return Value(LevelData::GetNowLevelPer()); }, 91.5f},
      {"GetNowGrade", [] { return Value(LevelData::GetNowGrade()); }, std::string("A")},
      {"GetGrade(7, d1)", [] { return Value(LevelData::GetGrade(7, "d1")); }, std::string("SS")},
      {"GetGrade(7, d2)", [] { return Value(LevelData::GetGrade(7, "d2")); }, std::string("W")},
      {"GetNowStar", [] { return Value(LevelData::GetNowStar()); }, 2},
      {"GetNowMusicStarNum", [] { return Value(LevelData::GetNowMusicStarNum()); }, 6},
      {"GetNowPass", [] { return Value(LevelData::GetNowPass()); }, 1},
      {"GetNowMusicUnlocked", [] { return Value(LevelData::GetNowMusicUnlocked()); }, 1},
      {"GetMusicUnlocked(7)", [] { return Value(LevelData::GetMusicUnlocked(7)); }, 1},
      {"GetMusicUnlocked(70)", [] { return Value(LevelData::GetMusicUnlocked(70)); }, 0},
      {"GetADUnlockPer(7)", [] { return Value(LevelData::GetADUnlockPer(7)); }, 0.4f},
      {"GetADUnlockAllTime(7)", [] { return Value(LevelData::GetADUnlockAllTime(7)); }, 3.0f},
      {"GetUserSpeed", [] { return Value(LevelData::GetUserSpeed()); }, 1.1f},
      {"GetSpeedIsUnlocked", [] { return Value(LevelData::GetSpeedIsUnlocked()); }, std::string("T")},
      {"GetPlayTime(7, Diff::d1)", [] { return Value(LevelData::GetPlayTime(7, Diff::d1)); }, 5},
      {"GetPlayTime(7, Diff::d2)", [] { return Value(LevelData::GetPlayTime(7, Diff::d2)); }, 6},
      {"GetPlayTime(7, \"d1\")", [] { return Value(LevelData::GetPlayTime(7, "d1")); }, 5},
      {"GetPlayTime(7, \"d2\")", [] { return Value(LevelData::GetPlayTime(7, "d2")); }, 6},
      {"GetPlayTime(7, \"x\")", [] { return Value(LevelData::GetPlayTime(7, "x")); }, 9},
      {"GetPlayTime(5, \"x\")", [] { return Value(LevelData::GetPlayTime(5, "x")); }, 0},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(Show(c.expected), Show(c.read())) << c.what;
}

TEST(LevelDataTest, AFreshStoreReadsAsANewPlayer) {
  DataWorld w;
  // With no song stored the current song is 1, so the getters below that take no song number look
  // for song 1's records and find none.
  EXPECT_EQ(1, LevelData::GetNowMusicID());
  EXPECT_EQ(0, LevelData::IsWJ());
  EXPECT_EQ("d1", LevelData::GetNowLevelDiff());
  EXPECT_EQ(0, LevelData::GetNowLevelScore());
  EXPECT_EQ(0, LevelData::GetNowLevelScoreWJ());
  EXPECT_FLOAT_EQ(0.0f, LevelData::GetNowLevelPer());
  EXPECT_EQ("W", LevelData::GetNowGrade());
  EXPECT_EQ(0, LevelData::GetNowStar());
  EXPECT_FLOAT_EQ(1.0f, LevelData::GetUserSpeed());
  EXPECT_EQ("F", LevelData::GetSpeedIsUnlocked());
  EXPECT_FLOAT_EQ(0.0f, LevelData::GetADUnlockPer(3));
  EXPECT_EQ(0, LevelData::GetPlayTime(1, Diff::d2));
  EXPECT_FALSE(w.store->HasKey("NowMusicID")) << "defaults are not written";
}

TEST(LevelDataTest, SongOneIsUnlockedFromTheFirstTimeAnythingAsks) {
  DataWorld w;
  EXPECT_EQ(0, LevelData::GetMusicUnlocked(2));
  EXPECT_FALSE(w.store->HasKey("Unlocked2"));
  // Asking about song 1 also writes: the unlock is stored by the read itself. Song 2 above gets a
  // plain 0 and no key.
  EXPECT_EQ(1, LevelData::GetMusicUnlocked(1));
  EXPECT_EQ(1, w.store->GetInt("Unlocked1", 0));

  DataWorld again;  // the rule holds for the current-song form too, on a fresh store
  EXPECT_EQ(1, LevelData::GetNowMusicUnlocked());
  EXPECT_EQ(1, again.store->GetInt("Unlocked1", 0));
  LevelData::SetMusicUnlocked(1, 0);
  EXPECT_EQ(1, LevelData::GetMusicUnlocked(1)) << "a stored 0 on song 1 is put right again";
}

TEST(LevelDataTest, ASongNumberOfZeroIsNeverReturnedOrStored) {
  DataWorld w;
  // The setter stores 1 in place of 0 and logs it once.
  LevelData::SetNowMusicID(0);
  EXPECT_EQ(1, w.store->GetInt("NowMusicID", -1));
  EXPECT_EQ(1, Log::Count(kMusicIdZero));

  DataWorld broken;
  // Here the zero is already in the store, so the getter has to mend it. It writes the 1 back as
  // well, which is why GetLevelID below finds a good number and logs nothing more.
  broken.store->SetInt("NowMusicID", 0);
  EXPECT_EQ(1, LevelData::GetNowMusicID());
  EXPECT_EQ(1, broken.store->GetInt("NowMusicID", -1));
  EXPECT_EQ(1, Log::Count(kMusicIdZero)) << "TestWorld clears the log";
  EXPECT_EQ("level1", LevelData::GetLevelID());
  EXPECT_EQ(1, Log::Count(kMusicIdZero)) << "put right once";
}

// One best-only setter: its key, and a way to call it.
struct BestSetter {
  // `set` returns whether the value became the new best.
  const char* key;
  std::function<bool(int32_t)> set;
};

struct BestStep {
  int32_t value;
  bool newBest;
  int32_t storedAfter;  // -1: nothing stored
};

TEST(LevelDataTest, ScoresAndStarsAreStoredOnlyWhenStrictlyBetter) {
  const BestSetter setters[] = {
      {"NowLevelScore12d2", [](int32_t v) { return LevelData::SetNowLevelScore(v); }},
      {"NowLevelScoreWJ12d2", [](int32_t v) { return LevelData::SetNowLevelScoreWJ(v); }},
      {"NowStarNum12", [](int32_t v) { return LevelData::SetHighNowStar(v); }},
  };
  // A missing record counts as 0, so a first result of 0 is not better and stores nothing. After
  // 100, a second 100 and a 99 are refused and 101 replaces it.
  const BestStep steps[] = {{0, false, -1},    {1, true, 1},     {100, true, 100},
                            {100, false, 100}, {99, false, 100}, {101, true, 101}};
  for (const BestSetter& setter : setters) {
    // The steps assume that there is no record yet, so each setter gets an empty store.
    DataWorld w;
    ChooseSong12Hard();
    for (const BestStep& step : steps) {
      EXPECT_EQ(step.newBest, setter.set(step.value)) << setter.key << " " << step.value;
      EXPECT_EQ(step.storedAfter, w.store->GetInt(setter.key, -1)) << setter.key << " " << step.value;
    }
  }
}

// `newBest` is the expected return value. The two stored fields are what the store must hold after
// the step, with -1 and "<absent>" for no record.
struct PerStep {
  float percent;
  const char* grade;
  bool newBest;
  float storedPer;
  const char* storedGrade;
};

// The percentage alone decides, and the grade goes along with it. At an equal 96.0 the "SS" is
// refused although its letter differs, and a first 0.0 leaves both keys unwritten.
TEST(LevelDataTest, TheGradeIsStoredOnlyWithABetterPercentage) {
  DataWorld w;
  ChooseSong12Hard();
  const PerStep steps[] = {
      {0.0f, "D", false, -1.0f, "<absent>"}, {96.0f, "S", true, 96.0f, "S"},
      {95.5f, "A", false, 96.0f, "S"},  // a lower percentage keeps the old grade
      {96.0f, "SS", false, 96.0f, "S"},      {101.5f, "SSS", true, 101.5f, "SSS"},
  };
  for (const PerStep& step : steps) {
    EXPECT_EQ(step.newBest, LevelData::SetNowLevelPer(step.percent, step.grade)) << step.percent;
    EXPECT_FLOAT_EQ(step.storedPer, w.store->GetFloat("NowLevelPer12d2", -1.0f)) << step.percent;
    EXPECT_EQ(step.storedGrade, w.store->GetString("NowGrade12d2", "<absent>")) << step.percent;
  }
  EXPECT_EQ("SSS", LevelData::GetNowGrade());
  EXPECT_FLOAT_EQ(101.5f, LevelData::GetNowLevelPer());
}

TEST(LevelDataTest, EachDifficultyKeepsItsOwnRecords) {
  DataWorld w;
  LevelData::SetNowMusicID(12);
  LevelData::SetNowLevelDiff("d1");
  LevelData::SetNowLevelScore(300);
  LevelData::SetNowLevelScoreWJ(10);
  LevelData::SetNowLevelPer(80.0f, "B");

  // Changing the difficulty only changes which keys are used. The d2 records start empty, so 5 and
  // 200 count as new bests although d1 holds 10 and 300.
  LevelData::SetNowLevelDiff("d2");
  EXPECT_EQ(0, LevelData::GetNowLevelScore());
  EXPECT_EQ("W", LevelData::GetNowGrade());
  EXPECT_TRUE(LevelData::SetNowLevelScoreWJ(5)) << "the endless best of d2 is separate";
  EXPECT_TRUE(LevelData::SetNowLevelScore(200));

  // Back on d1 the earlier results must be untouched by the lower ones stored for d2.
  LevelData::SetNowLevelDiff("d1");
  EXPECT_EQ(300, LevelData::GetNowLevelScore());
  EXPECT_EQ(10, LevelData::GetNowLevelScoreWJ());
  EXPECT_EQ("B", LevelData::GetNowGrade());
  EXPECT_EQ(300, w.store->GetInt("NowLevelScore12d1", -1));
  EXPECT_EQ(200, w.store->GetInt("NowLevelScore12d2", -1));
  EXPECT_EQ(10, w.store->GetInt("NowLevelScoreWJ12d1", -1));
  EXPECT_EQ(5, w.store->GetInt("NowLevelScoreWJ12d2", -1));

  // Song 13 has nothing stored, so its difficulty and score are the defaults, "d1" and 0.
  LevelData::SetNowMusicID(13);
  EXPECT_EQ("d1", LevelData::GetNowLevelDiff()) << "every song remembers its own difficulty";
  EXPECT_EQ(0, LevelData::GetNowLevelScore());
}

TEST(LevelDataTest, EveryFrameReadsAndUnchangedWritesDoNotTouchTheStore) {
  DataWorld w;
  ChooseSong12Hard();
  // Mixes reads with writes of values that stay the same from frame to frame. It includes a grade
  // with no record, so a missing key has to be remembered too and not looked up each time.
  auto screenFrame = [] {
    LevelData::GetNowMusicID();
    LevelData::GetNowLevelDiff();
    LevelData::GetNowLevelScore();
    LevelData::GetNowGrade();
    LevelData::GetGrade(12, "d1");
    LevelData::GetNowMusicUnlocked();
    LevelData::GetUserSpeed();
    LevelData::SetNowLevelDiff("d2");
    LevelData::SetNowMusicStarNum(4);
    LevelData::SetNowPass(1);
    LevelData::SetHighNowStar(2);
  };
  // The first frame fills the cache and makes the real writes. The counters are reset after it, so
  // the 120 frames that follow must cost nothing.
  screenFrame();
  w.store->reads = w.store->writes = 0;
  for (int frame = 0; frame < 120; ++frame) screenFrame();
  EXPECT_EQ(0, w.store->reads);
  EXPECT_EQ(0, w.store->writes);
}

TEST(LevelDataTest, APlaysBestScorePercentageAndGradeAreReadBackOnTheNextRun) {
  // The store is created outside the block so that it outlives the first world, as saved data
  // outlives a run of the game.
  auto store = std::make_shared<MemoryPreferenceStore>();
  {
    DataWorld play(store);
    ChooseSong12Hard();
    EXPECT_TRUE(LevelData::SetNowLevelScore(98765));
    EXPECT_TRUE(LevelData::SetNowLevelPer(97.25f, "SS"));
  }
  DataWorld nextRun(store);
  // Drops the reads made during the first run, so the check below counts the second run's alone.
  store->reads = 0;
  EXPECT_EQ(12, LevelData::GetNowMusicID());
  EXPECT_EQ("d2", LevelData::GetNowLevelDiff());
  EXPECT_EQ(98765, LevelData::GetNowLevelScore());
  EXPECT_FLOAT_EQ(97.25f, LevelData::GetNowLevelPer());
  EXPECT_EQ("SS", LevelData::GetNowGrade());
  EXPECT_EQ(98765, LevelData::GetScore(12, "d2"));
  EXPECT_EQ("SS", LevelData::GetGrade(12, "d2"));
  EXPECT_GT(store->reads, 0) << "read from the store, not from a cache of the last run";
  EXPECT_FALSE(LevelData::SetNowLevelScore(98765)) << "the stored best still counts";
}

}  // namespace
