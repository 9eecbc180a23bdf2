/*
 * Checks how CSV splits text into rows and fields, turns fields into numbers, names and scene
 * indexes, and logs what it can't read. Most tests set up a TestWorld, load a table from memory,
 * then compare both the returned value and the logged errors. The world has to come first, because
 * the shared CSV's table lasts only as long as its world. The file-loading tests point Resources
 * at a temporary folder instead, and the last test reads the built table under the normal root, if
 * there is one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/CSV.h"
#include "data/FileController.h"
#include "data/SavedDataHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeaderRow = "注意，row不要取0，0是标题";

// Line 0 is the header; line 5 ends in a carriage return; line 6 holds odd numbers.
const char* kTable =
    "id,name,res,star,preview,scene,effect,effectAt,unlockStars,unlockType\n"
    "1,First Light,first_light,2,30,1,1,12,0,1\n"
    "2,Two,two,3,20,2,1,15,4,1\n"
    "3,Three,three,4,10,3,2,20,8,2\n"
    "4,Four,four,5,10,1,2,25,12,3\n"
    "5,Five,five,7,40,2,3,30,16,1\r\n"
    "6, 12 ,-4,+4,abc,7x,,99999999999,\t8\t,+-3\n";

// Counts from the start of the current TestWorld, since a new world clears the log.
int ErrorCount() {
  int n = 0;
  for (const LogLine& line : Log::Lines()) n += line.level == LogLevel::Error;
  return n;
}

// A resource folder of its own for one test; the previous folder comes back at the end.
class ResourceDir {
 public:
  // The old root is saved before SetRoot replaces it, so the destructor can put it back. The
  // process id in the name keeps test processes that run side by side out of each other's folder.
  ResourceDir() : old_(Resources::Root()) {
    dir_ = fs::temp_directory_path() / ("data-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    Resources::SetRoot(dir_.string());
  }
  // The root goes back before the folder is deleted, so Resources is not left pointing at a
  // missing folder. Passing an error_code keeps a failed removal from throwing out of the
  // destructor.
  ~ResourceDir() {
    Resources::SetRoot(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the caller loads it. Binary mode keeps "\r\n" as written.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file, std::ios::binary) << text; }

 private:
  std::string old_;
  fs::path dir_;
};

TEST(CSVTest, SplitsAtEveryLineFeedAndCommaKeepingEmptyPiecesAndCarriageReturns) {
  TestWorld tw;
  CSV* csv = CSV::GetInstance();
  csv->LoadFromText("h0,h1\r\nA,,B\r\n,\n");
  // The line "," gives two empty fields, while the end of the text after the last line feed gives
  // a row of its own with one empty field.
  const std::vector<std::vector<std::string>> expected = {{"h0", "h1\r"}, {"A", "", "B\r"}, {"", ""}, {""}};
  EXPECT_EQ(expected, csv->m_ArrayData);
  EXPECT_EQ("B\r", csv->getString(1, 2)) << "fields are not trimmed";
  EXPECT_EQ(csv, CSV::GetInstance());
}

struct IntCase {
  int row;
  int col;
  int32_t expected;
  const char* failLine;  // null: no failure
};

TEST(CSVTest, GetIntParsesTheFieldOrLogsTheFailureAndGivesZero) {
  const IntCase cases[] = {
      {1, 3, 2, nullptr},
      {5, 3, 7, nullptr},
      {5, 9, 1, nullptr},  // the last field, with the carriage return before the line feed
      {6, 1, 12, nullptr},
      {6, 2, -4, nullptr},
      {6, 3, 4, nullptr},
      {6, 8, 8, nullptr},
      {5, 40, 0, "getInt fail,row:5,col:40"},
      {5, -1, 0, "getInt fail,row:5,col:-1"},
      {200, 3, 0, "getInt fail,row:200,col:3"},
      {-2, 3, 0, "getInt fail,row:-2,col:3"},
      {6, 4, 0, "getInt fail,row:6,col:4"},  // "abc"
      {6, 5, 0, "getInt fail,row:6,col:5"},  // "7x"
      {6, 6, 0, "getInt fail,row:6,col:6"},  // empty
      {6, 7, 0, "getInt fail,row:6,col:7"},  // beyond 32 bits
      {6, 9, 0, "getInt fail,row:6,col:9"},  // "+-3"
      {2, 1, 0, "getInt fail,row:2,col:1"},  // a name
  };
  // A new world for each case empties the log, so ErrorCount sees this case's errors alone.
  for (const IntCase& c : cases) {
    TestWorld tw;
    CSV::GetInstance()->LoadFromText(kTable);
    EXPECT_EQ(c.expected, CSV::GetInstance()->getInt(c.row, c.col)) << c.row << "," << c.col;
    if (c.failLine) {
      EXPECT_TRUE(Log::Contains(c.failLine, LogLevel::Error)) << c.failLine;
      EXPECT_EQ(2, ErrorCount()) << "the fail line, then the failure itself";
    } else {
      EXPECT_EQ(0, ErrorCount()) << c.row << "," << c.col;
    }
  }
}

TEST(CSVTest, RowZeroIsTheHeaderAndReadsSongOneInstead) {
  TestWorld tw;
  CSV::GetInstance()->LoadFromText(kTable);
  // Row 0 is read as row 1, whose star column holds 2. The read itself succeeds, so the header
  // warning is the one error logged.
  EXPECT_EQ(2, CSV::GetInstance()->getInt(0, 3));
  EXPECT_TRUE(Log::Contains(kHeaderRow, LogLevel::Error));
  EXPECT_EQ(1, ErrorCount());

  EXPECT_EQ(0, CSV::GetInstance()->getInt(0, 40));
  EXPECT_TRUE(Log::Contains("getInt fail,row:1,col:40", LogLevel::Error)) << "the row actually read";
}

// An unloaded table has no rows, so this takes the same way out as a row past the end: zero and
// two error lines.
TEST(CSVTest, GetIntBeforeTheTableIsLoadedFailsSafely) {
  TestWorld tw;
  EXPECT_EQ(0, CSV::GetInstance()->getInt(1, 3));
  EXPECT_TRUE(Log::Contains("getInt fail,row:1,col:3", LogLevel::Error));
  EXPECT_EQ(2, ErrorCount());
}

TEST(CSVTest, NamesAndStringsAsStoredAndAMissingFieldGivesAnEmptyString) {
  TestWorld tw;
  CSV* csv = CSV::GetInstance();
  csv->LoadFromText(kTable);
  EXPECT_EQ("First Light", csv->GetName(1));
  EXPECT_EQ("first_light", csv->getString(1, 2));
  // The count is 152 although kTable lists six songs, so it does not come from the loaded rows.
  // That is why song 152 below is a valid number with no row behind it.
  EXPECT_EQ(152, csv->getMusicClount());
  EXPECT_EQ(0, ErrorCount());

  EXPECT_EQ("", csv->GetName(152));
  EXPECT_TRUE(Log::Contains("getString fail,row:152,col:1", LogLevel::Error));
}

// What the play takes from a line: the resource name its chart, cover and preview are found by,
// and the scenery to switch on. A name that would reach outside the resource folder, or a
// scene number at the edge of the integer range, must give "none" and never a wrong value.
TEST(CSVTest, ResourceNamesMustBePlainAndSceneNumbersNeverWrap) {
  // The scene index is the scene number less one, with -1 for none: "3" gives 2 and 2147483647
  // gives 2147483646. Zero and negative numbers give -1, including -2147483648, where subtracting
  // one would overflow. A number past the 32-bit range also gives -1.
  const struct {
    const char* resource;
    const char* scene;
    const char* name;  // what GetResourceName gives
    int sceneIndex;
  } cases[] = {
      {"first_light", "1", "first_light", 0},
      {"two", "3", "two", 2},
      {"../../x", "2", "", 1},
      {"..", "-2147483648", "", -1},
      {"Cover/a", "0", "", -1},
      {"a\\b", "2147483647", "", 2147483646},
      {"", "-1", "", -1},
      {"x\ry", "x", "", -1},
      {".", "2147483648", "", -1},
      {"ok.name-2", " 4\r", "ok.name-2", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    TestWorld tw;
    CSV csv;
    // The resource lands in column 2 and the scene in column 5 of row 1, after a one-field header
    // row.
    csv.LoadFromText(std::string("h\n1,Song,") + c.resource + ",3,0," + c.scene + ",1,2,0,1");
    EXPECT_EQ(c.name, csv.GetResourceName(1));
    EXPECT_EQ(c.sceneIndex, csv.GetSceneIndex(1));
    // An unusable name, the empty one included, must be reported exactly once, and a usable one
    // not at all.
    int reported = 0;
    for (const LogLine& line : Log::Lines())
      reported += line.text.find("has an unusable resource name") != std::string::npos;
    EXPECT_EQ(std::string(c.name).empty() ? 1 : 0, reported);
  }
}

TEST(CSVTest, TheTableBelongsToItsWorld) {
  {
    TestWorld first;
    CSV::GetInstance()->LoadFromText(kTable);
  }
  TestWorld second;
  EXPECT_TRUE(CSV::GetInstance()->m_ArrayData.empty());
}

TEST(CSVTest, FileControllerStartLoadsTheSongTableAndKeepsTheScreenOn) {
  ResourceDir res;
  res.Write("music.txt", kTable);
  TestWorld tw;
  int keepOn = 0;
  // The hook is replaced before the component exists, so a call made at any point of its start is
  // counted.
  SavedDataHooks::Current().keepScreenOn = [&] { ++keepOn; };
  GameObject::Create("FileController")->AddComponent<FileController>();
  EXPECT_TRUE(CSV::GetInstance()->m_ArrayData.empty()) << "loaded when the object starts";
  tw.Step();
  // Eight rows are the header, six songs and the empty row after the final line feed.
  EXPECT_EQ(8u, CSV::GetInstance()->m_ArrayData.size());
  EXPECT_EQ("Five", CSV::GetInstance()->GetName(5));
  EXPECT_EQ(7, CSV::GetInstance()->getInt(5, 3));
  EXPECT_EQ(1, keepOn);
  // Further steps must not run the start work again.
  tw.Step(3);
  EXPECT_EQ(1, keepOn);
}

TEST(CSVTest, AMissingSongTableIsReportedAndLeavesTheTableEmpty) {
  ResourceDir res;
  TestWorld tw;
  // The folder has no song table. Rows are loaded first to show that a failed loadFile drops them
  // and does not leave old songs behind.
  CSV::GetInstance()->LoadFromText(kTable);
  CSV::GetInstance()->loadFile();
  EXPECT_TRUE(CSV::GetInstance()->m_ArrayData.empty());
  // Checked before the getInt below, which logs errors of its own.
  EXPECT_EQ(1, ErrorCount());
  EXPECT_EQ(0, CSV::GetInstance()->getInt(1, 3));
}

// The table the content build writes, when there is one: every song the game lists must be
// there with the columns the screens read.
TEST(CSVTest, TheBuiltSongTableHoldsEverySong) {
  TestWorld tw;
  if (!Resources::LoadText("music")) GTEST_SKIP() << "no song table in " << Resources::Root();
  CSV* csv = CSV::GetInstance();
  csv->loadFile();
  // Row 0 is the header, so 152 songs need at least 153 rows. This also keeps the index in the
  // loop within range.
  ASSERT_GT(csv->m_ArrayData.size(), size_t(csv->getMusicClount()));
  for (int n = 1; n <= csv->getMusicClount(); ++n) {
    ASSERT_GE(csv->m_ArrayData[size_t(n)].size(), 10u) << "song " << n;
    EXPECT_FALSE(csv->GetName(n).empty()) << "song " << n;
    EXPECT_FALSE(csv->getString(n, 2).empty()) << "song " << n;
    // getInt gives 0 for a field it can't parse, which is outside 2 to 10, so a broken star column
    // fails here too.
    const int stars = csv->getInt(n, 3);
    EXPECT_TRUE(stars >= 2 && stars <= 10) << "song " << n << " stars " << stars;
  }
  EXPECT_EQ(0, ErrorCount());
}

}  // namespace
