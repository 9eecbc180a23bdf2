// The song table resource "music" and the files its rows name.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "content/SongCatalog.h"
#include "content/SongLibrary.h"
#include "tests/content/ContentTestSupport.h"

namespace {

// One song of the table. LoadTable fills it by position, so the members must stay in the order of
// columns 1 to 9; column 0, the song number, is checked there and not kept.
struct Row {
  std::string name, resource;
  int stars, preview, scene, effect, effectSecond, threshold, unlockType;
};

// Takes digits only, so "-3", "+3", " 3" and an empty field give 0 and set `ok` to false. It never
// sets `ok` to true: the caller does that once, and one flag then covers a whole row. A number too
// large for int makes std::stoi throw.
int ParseInt(const std::string& s, bool& ok) {
  if (s.empty()) return ok = false, 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return ok = false, 0;
  }
  return std::stoi(s);
}

// A line without ten fields is reported and skipped, which moves the later songs down by one
// index; tests that look songs up by number therefore assert 152 rows first. A row with a bad
// number is reported but kept, with 0 in that field.
std::vector<Row> LoadTable() {
  std::vector<Row> rows;
  const std::string text = ReadFile(ResDir() / "music.txt");
  std::vector<std::string> lines = Split(text, '\n');
  EXPECT_EQ(lines.size(), 153u) << "a header and 152 songs, line-feed separated, no trailing line";
  // Starts at 1 to pass over the header, so `i` is also the song number expected in column 0.
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = Split(lines[i], ',');
    EXPECT_EQ(f.size(), 10u) << "line " << i;
    if (f.size() != 10) continue;
    bool ok = true;
    Row r{f[1],
          f[2],
          ParseInt(f[3], ok),
          ParseInt(f[4], ok),
          ParseInt(f[5], ok),
          ParseInt(f[6], ok),
          ParseInt(f[7], ok),
          ParseInt(f[8], ok),
          ParseInt(f[9], ok)};
    EXPECT_TRUE(ok) << "line " << i << " has a non-integer in columns 3 to 9: " << lines[i];
    EXPECT_EQ(f[0], std::to_string(i));
    rows.push_back(r);
  }
  return rows;
}

// rfind from position 0 can match only at the start, so this compares the eight signature bytes
// and does not search or decode the rest.
bool IsPng(const std::filesystem::path& p) { return ReadFile(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

}  // namespace

TEST(ContentTable, RowsHaveValidFieldsAndSongsFitTheirNumbers) {
  std::vector<Row> rows = LoadTable();
  ASSERT_EQ(rows.size(), 152u);
  std::set<std::string> resources, titles;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const int n = static_cast<int>(i) + 1;
    SCOPED_TRACE("song " + std::to_string(n) + " " + r.resource);
    EXPECT_FALSE(r.name.empty());
    EXPECT_TRUE(titles.insert(r.name).second) << "titles are unique";
    EXPECT_TRUE(resources.insert(r.resource).second) << "resource names are unique";
    EXPECT_NE(r.resource, "beat");
    // With letters only, no name can end in the digit that is appended to it for the chart files.
    for (char c : r.resource) EXPECT_TRUE(c >= 'a' && c <= 'z') << r.resource;
    EXPECT_GE(r.stars, 2);
    EXPECT_LE(r.stars, 10);
    if (n <= 15) {
      EXPECT_LE(r.stars, 4) << "the first songs are approachable";
    }
    EXPECT_GE(r.scene, 1);
    EXPECT_LE(r.scene, 3);
    EXPECT_GE(r.effect, 1);
    EXPECT_LE(r.effect, 3);
    const double seconds = static_cast<double>(SongLibrary::FrameCount(r.resource)) / kSongSampleRate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 150.0);
    // A preview that starts at second 45 needs a song longer than 55 seconds.
    EXPECT_LT(r.preview + 10, seconds) << "the preview has music to play";
    EXPECT_GT(r.effectSecond, 0);
    EXPECT_LT(r.effectSecond + 1, seconds - 10000.0 / kSongSampleRate) << "the effect fires before the song ends";
    EXPECT_TRUE(r.unlockType >= 1 && r.unlockType <= 3);
  }
  // Ratings ramp up: later blocks are harder on average.
  double early = 0, late = 0;
  // Songs 1 to 30 against songs 122 to 151: both sums have 30 terms, so comparing them compares
  // the averages.
  for (int i = 0; i < 30; ++i)
    early += rows[static_cast<size_t>(i)].stars, late += rows[static_cast<size_t>(121 + i)].stars;
  EXPECT_LT(early, late);
  std::set<int> used;
  for (const Row& r : rows) used.insert(r.stars);
  // The loop above holds each rating within 2 to 10, so nine distinct values leave none out.
  EXPECT_EQ(used.size(), 9u) << "every rating from 2 to 10 occurs";
}

TEST(ContentTable, BlockOpenersUnlockByStarsThatAPlayerAtGradeSCanReach) {
  std::vector<Row> rows = LoadTable();
  ASSERT_EQ(rows.size(), 152u);
  int previous = -1;
  // Blocks of five open at songs 16, 21 and so on up to 71; song n is at index n - 1.
  for (int opener = 16; opener <= 71; opener += 5) {
    const Row& r = rows[static_cast<size_t>(opener - 1)];
    SCOPED_TRACE("opener " + std::to_string(opener));
    EXPECT_EQ(r.unlockType, 1);
    EXPECT_GT(r.threshold, previous) << "thresholds progress";
    previous = r.threshold;
    // Stars a player earns with 80 % of the earlier songs at "S" on both difficulties.
    int atS = 0;
    for (int m = 1; m < opener; ++m) atS += SongCatalog::StarsAtGradeS(rows[static_cast<size_t>(m - 1)].stars);
    // Integer division rounds both bounds down: with `atS` at 101, the threshold must lie from 50
    // to 80.
    EXPECT_LE(r.threshold, atS * 8 / 10);
    EXPECT_GE(r.threshold, atS / 2) << "the stars still mean something";
    // Within the block the other unlock kinds are mixed, and star unlocks ask a little more.
    std::set<int> kinds;
    // The other four songs of the block, 17 to 20 for opener 16. The opener's own kind is not
    // counted, so these four must show two kinds among themselves.
    for (int k = 1; k < 5; ++k) {
      const Row& s = rows[static_cast<size_t>(opener - 1 + k)];
      kinds.insert(s.unlockType);
      if (s.unlockType == 1) {
        EXPECT_GE(s.threshold, r.threshold);
      }
    }
    EXPECT_GE(kinds.size(), 2u);
  }
  for (int n = 1; n <= 15; ++n) {
    const Row& r = rows[static_cast<size_t>(n - 1)];
    if (r.unlockType == 1) {
      EXPECT_EQ(r.threshold, 0) << "song " << n << " is free for a new player";
    }
  }
  // Together with the loop above, this makes song 1 a star unlock with threshold 0.
  EXPECT_EQ(rows[0].unlockType, 1);
}

TEST(ContentTable, EveryResourceARowNamesExists) {
  std::vector<Row> rows = LoadTable();
  const auto res = ResDir();
  for (const Row& r : rows) {
    EXPECT_TRUE(IsPng(res / "Cover" / (r.resource + ".png"))) << r.resource;
    EXPECT_TRUE(std::filesystem::exists(res / "Chartbook" / (r.resource + "1.json"))) << r.resource;
    EXPECT_TRUE(std::filesystem::exists(res / "Chartbook" / (r.resource + "2.json"))) << r.resource;
    EXPECT_TRUE(SongLibrary::HasSong(r.resource)) << r.resource;
    EXPECT_TRUE(SongLibrary::HasSong("Music/" + r.resource)) << "the preview clip of " << r.resource;
  }
  EXPECT_TRUE(std::filesystem::exists(res / "Chartbook" / "beat1.json"));
  EXPECT_TRUE(std::filesystem::exists(res / "Chartbook" / "beat2.json"));
  EXPECT_TRUE(SongLibrary::HasSong("beat"));
  // A name that must fail; without it, a HasSong that always answers true would pass.
  EXPECT_FALSE(SongLibrary::HasSong("nosuchsong"));
  for (int i = 1; i <= 15; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.png", i);
    EXPECT_TRUE(IsPng(res / "icon" / name)) << name;
  }
  for (const char* g : {"D", "C", "B", "A", "S", "SS", "SSS", "W"}) {
    EXPECT_TRUE(IsPng(res / "Grade" / (std::string(g) + ".png"))) << g;
  }
  // The medal sprites the medal panel and the song list name.
  for (const char* m : {"HZ_None", "HZ_3", "HZ_2", "HZ_995", "HZ_998", "HZ_100", "HZ_3_2", "HZ_2_2", "HZ_995_2",
                        "HZ_998_2", "HZ_100_2", "c_Yin", "c_GLOD", "wing1", "wing2"}) {
    EXPECT_TRUE(IsPng(res / "Medal" / (std::string(m) + ".png"))) << m;
  }
  for (const char* u : {"star_on", "star_off", "lock", "diamond", "energy", "heart", "button_green", "panel", "disc"}) {
    EXPECT_TRUE(IsPng(res / "UI" / (std::string(u) + ".png"))) << u;
  }
}
