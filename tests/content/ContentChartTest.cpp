// Every chart of every song: well formed, inside its clip, playable, and on the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/ChartBuilder.h"
#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/tools/SongAnalysis.h"
#include "tests/content/ContentTestSupport.h"

namespace {

// One chart event as its file stores it: start and end are sample positions in the song, equal for
// a tap. The payload is lane 1 or 2, or 11 for a tap that takes both lanes. Load fills these and
// Check spreads them over the lanes.
struct Note {
  int64_t start, end;
  int payload;
};

// The "Elect" track goes to taps, the "long" track to holds. If the JSON does not parse, both stay
// empty and total stays 0.
struct LoadedChart {
  int64_t total = 0;
  std::vector<Note> taps, holds;
};

LoadedChart Load(const std::string& resource, int diff, const Song& song) {
  LoadedChart out;
  const auto path = ResDir() / "Chartbook" / (resource + std::to_string(diff) + ".json");
  // With exceptions switched off, a malformed file comes back as a discarded value, so it is
  // reported with its path and the remaining charts are still checked.
  nlohmann::json j = nlohmann::json::parse(ReadFile(path), nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << path;
  if (j.is_discarded()) return out;
  // A missing key yields the default given here, which then fails the comparison instead of
  // throwing.
  EXPECT_EQ(j.value("format", 0), 1);
  EXPECT_EQ(j.value("clip", std::string()), resource) << "the clip is the chart name without its digit";
  EXPECT_EQ(j.value("sampleRate", 0), kSongSampleRate);
  out.total = j.value("totalSamples", int64_t{0});
  EXPECT_EQ(out.total, song.totalFrames) << "totalSamples is the rendered song's length";
  std::set<std::string> names;
  for (const auto& track : j.at("tracks")) {
    const std::string name = track.at("name").get<std::string>();
    EXPECT_TRUE(names.insert(name).second) << "duplicate track " << name;
    EXPECT_TRUE(name == "Elect" || name == "long") << name;
    // Starting at -1 lets a first event at sample 0 pass. Events with equal starts also count as
    // sorted.
    int64_t last = -1;
    for (const auto& e : track.at("events")) {
      EXPECT_TRUE(e.size() == 3 && e[0].is_number_integer() && e[1].is_number_integer() && e[2].is_number_integer());
      Note n{e[0].get<int64_t>(), e[1].get<int64_t>(), e[2].get<int>()};
      EXPECT_GE(n.start, last) << name << " events are sorted";
      last = n.start;
      EXPECT_GE(n.start, 0);
      EXPECT_LE(n.end, out.total);
      // Stricter than the line above: in a song of 1,000,000 samples a note may end at 989,999 but
      // not at 990,000.
      EXPECT_LT(n.end, out.total - 10000) << "every note is played before the song counts as finished";
      if (name == "Elect") {
        EXPECT_EQ(n.start, n.end);
        EXPECT_TRUE(n.payload == 1 || n.payload == 2 || n.payload == 11) << n.payload;
        out.taps.push_back(n);
      } else {
        EXPECT_GT(n.end, n.start) << "a held note ends after it starts";
        EXPECT_TRUE(n.payload == 1 || n.payload == 2) << n.payload;
        out.holds.push_back(n);
      }
    }
  }
  // The track of held notes may be absent; the tap track may not.
  EXPECT_TRUE(names.count("Elect"));
  return out;
}

// Onsets re-derived from the composition: the first sample of every sound the listener hears as
// a new note (delay repeats excluded).
std::set<int64_t> Onsets(const Song& song) {
  // Sounds that start together collapse into one entry. Check looks notes up by exact sample, so a
  // note one sample off an onset fails.
  std::set<int64_t> out;
  for (const SongEvent& e : song.events) {
    if (!(e.flags & kEcho)) out.insert(e.start);
  }
  return out;
}

// Totals for one chart. A note for both lanes adds one to doubles, and measure is taken from a
// freshly built chart, not from the file.
struct Stats {
  double nps = 0;
  size_t holds = 0, doubles = 0;
  SongAnalysis::ChartMeasure measure;
};

// Composes the song again and holds the stored chart against it. Failed expectations do not stop
// the function, so the caller gets figures for each chart either way.
Stats Check(const SongInfo& info, int diff) {
  const Song song = SongComposer::Compose(info);
  LoadedChart c = Load(info.resource, diff, song);
  const std::set<int64_t> onsets = Onsets(song);
  std::map<int, std::vector<Note>> lanes;
  Stats st;
  for (const std::vector<Note>* list : {&c.taps, &c.holds}) {
    for (const Note& n : *list) {
      EXPECT_TRUE(onsets.count(n.start)) << info.resource << diff << ": note at " << n.start << " is on no onset";
      // A payload of 11 is entered in lanes 1 and 2, so the note must keep its distance from its
      // neighbours in both.
      if (n.payload == 11) {
        ++st.doubles;
        const SongEvent* accent = nullptr;
        for (const SongEvent& e : song.events) {
          if (e.start == n.start && (e.flags & kAccent)) accent = &e;
        }
        EXPECT_NE(accent, nullptr) << "a note for both lanes marks an accent";
        lanes[1].push_back(n), lanes[2].push_back(n);
      } else {
        lanes[n.payload].push_back(n);
      }
    }
  }
  for (auto& [lane, notes] : lanes) {
    // The taps were added before the holds, so a lane is in time order only after this sort, and
    // the gap check compares neighbours.
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    for (size_t i = 1; i < notes.size(); ++i) {
      // The gap runs from the end of the earlier note, so a hold occupies its lane until it ends.
      // A hold from 1000 to 5000 followed by a note at 4000 gives -1000 and fails.
      EXPECT_GE(notes[i].start - notes[i - 1].end, ChartBuilder::kMinLaneGap)
          << info.resource << diff << " lane " << lane << ": notes at " << notes[i - 1].start << " and "
          << notes[i].start << " are closer than the hardest hit window";
    }
  }
  st.holds = c.holds.size();
  st.measure = SongAnalysis::Measure(ChartBuilder::Build(song, info, diff), song);
  EXPECT_EQ(st.measure.notes, static_cast<int>(c.taps.size() + c.holds.size())) << "the files are the built charts";
  // The density is averaged over the whole song, including parts without notes: 300 notes in 150
  // seconds give 2.0.
  st.nps = (c.taps.size() + c.holds.size()) / (static_cast<double>(song.totalFrames) / kSongSampleRate);
  return st;
}

}  // namespace

TEST(ContentCharts, EveryChartIsWellFormedPlayableAndOnTheMusic) {
  const auto& songs = SongCatalog::Get().Songs();
  // stars -> difficulty -> (sum of densities, count)
  std::map<int, std::map<int, std::pair<double, int>>> npsByStars;
  size_t holds = 0, doubles = 0;
  for (const SongInfo& info : songs) {
    // Songs numbered 0 stay out of the star averages, so they cannot shift the climb tested below.
    if (info.number == 0) continue;
    Stats easy = Check(info, 1);
    Stats hard = Check(info, 2);
    EXPECT_LT(easy.nps, hard.nps) << info.resource << ": the second difficulty is denser";
    EXPECT_GT(easy.nps, 0.4) << info.resource;
    EXPECT_LT(hard.nps, 5.0) << info.resource;
    for (const Stats* st : {&easy, &hard}) {
      // No figure takes over a chart: the commonest run of eight notes (lanes, holds and gaps)
      // is a small share of the chart, even though a chorus that comes back reads as before.
      EXPECT_LE(st->measure.topPatternShare, 0.2) << info.resource << " repeats one figure";
      // Variety is asked for only from ten held notes up; a chart with fewer may give them all one
      // length.
      if (st->holds >= 10) {
        EXPECT_GE(st->measure.holdLengths, 2) << info.resource << ": held notes of varied lengths";
      }
    }
    holds += easy.holds + hard.holds;
    doubles += easy.doubles + hard.doubles;
    for (int d = 1; d <= 2; ++d) {
      npsByStars[info.stars][d].first += d == 1 ? easy.nps : hard.nps;
      npsByStars[info.stars][d].second += 1;
    }
  }
  EXPECT_GT(holds, 2000u) << "sustained notes become held notes";
  EXPECT_GT(doubles, 600u) << "accents become notes for both lanes";
  // Density follows the star count on both difficulties.
  auto mean = [&](int stars, int d) { return npsByStars[stars][d].first / std::max(1, npsByStars[stars][d].second); };
  for (int d = 1; d <= 2; ++d) {
    // Each rating is compared with the one below, so the loop starts at 3 and 2 is the lowest
    // used. After a mean of 1.50 the next has to exceed 1.55.
    for (int stars = 3; stars <= 10; ++stars) {
      EXPECT_GT(mean(stars, d), mean(stars - 1, d) + 0.05)
          << "d" << d << ": " << stars << " stars against " << stars - 1;
    }
  }
  EXPECT_GE(mean(9, 2), 3.5);
  EXPECT_GE(mean(10, 2), 3.5);
  EXPECT_LE(mean(2, 1), 1.0) << "the gentlest charts stay gentle";
}

// The measures a player feels first: how soon the first note comes, how long the chart leaves
// them waiting, how the ratings climb, and whether a chorus that comes back can be learnt.
TEST(ContentCharts, ChartsStartAtOnceClimbWithTheStarsAndRepeatWithTheMusic) {
  std::map<int, std::map<int, std::vector<SongAnalysis::ChartMeasure>>> byStars;  // stars -> diff -> charts
  for (const SongInfo& info : SongCatalog::Get().Songs()) {
    const Song song = SongComposer::Compose(info);
    for (int diff = 1; diff <= 2; ++diff) {
      // These charts come straight from the builder; the stored files are held against it in
      // Check.
      const Chart chart = ChartBuilder::Build(song, info, diff);
      const SongAnalysis::ChartMeasure m = SongAnalysis::Measure(chart, song);
      const std::string name = info.resource + std::to_string(diff);
      EXPECT_GE(m.firstNoteSeconds, 0.0) << name;
      EXPECT_LE(m.firstNoteSeconds, 3.0) << name << ": the first note comes soon after the first beat";
      EXPECT_LE(m.longestGapSeconds, diff == 1 ? 8.0 : 6.0) << name << ": no long stretch without a note";
      EXPECT_GE(m.repeatedNotes12, 0.4) << name << ": music that repeats is charted alike";
      EXPECT_GE(m.uniqueRuns8, 0.2) << name << ": and the chart is more than one figure";
      if (diff == 1) {
        // The easier chart holds one thing at a time: nothing starts while a note is held.
        for (const ChartEvent& h : chart.holds) {
          for (const auto* list : {&chart.taps, &chart.holds}) {
            for (const ChartEvent& e : *list) {
              // Both bounds are strict: a note may start together with the held one or exactly at
              // its end. This also lets the held note meet itself in the list without failing.
              EXPECT_FALSE(e.start > h.start && e.start < h.end)
                  << name << ": a note at " << e.start << " while the one at " << h.start << " is held";
            }
          }
        }
      }
      // Songs numbered 0 have to pass the limits above but take no part in the comparison of
      // ratings.
      if (info.number != 0) byStars[info.stars][diff].push_back(m);
    }
  }
  // Gathers one measure, chosen by member pointer, over several ratings. The result is sorted
  // because front() is read as the minimum and median indexes the middle.
  auto values = [&](std::initializer_list<int> stars, int diff, double SongAnalysis::ChartMeasure::*field) {
    std::vector<double> out;
    for (int st : stars) {
      for (const auto& m : byStars[st][diff]) out.push_back(m.*field);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  // Takes the upper middle of an even count: of four values, the third. An empty list gives 0.
  auto median = [](const std::vector<double>& v) { return v.empty() ? 0.0 : v[v.size() / 2]; };
  const auto nps = &SongAnalysis::ChartMeasure::notesPerSecond;
  const auto peak = &SongAnalysis::ChartMeasure::peakPerSecond;
  for (int diff = 1; diff <= 2; ++diff) {
    // The comparison reaches two ratings down, so it starts at 4.
    for (int stars = 4; stars <= 10; ++stars) {
      const std::vector<double> level = values({stars}, diff, nps);
      // This has to stop the test, since front() on an empty vector is undefined.
      ASSERT_FALSE(level.empty());
      EXPECT_GT(level.front(), median(values({stars - 2}, diff, nps)))
          << "d" << diff << ": the slowest " << stars << "-star chart against the median two ratings below";
    }
    for (int stars = 3; stars <= 10; ++stars) {
      // Neighbouring ratings may tie here; the strict rise is asked only of the pooled pairs
      // further down.
      EXPECT_GE(median(values({stars}, diff, peak)), median(values({stars - 1}, diff, peak)))
          << "d" << diff << ": the busiest two seconds rise with the rating (" << stars << " stars)";
    }
    EXPECT_GT(median(values({9, 10}, diff, peak)), median(values({7, 8}, diff, peak))) << "d" << diff;
    // Both difficulties differ by design: the harder one holds more, and more at once.
    double easyHolds = 0, hardHolds = 0;
    for (int stars = 2; stars <= 10; ++stars) {
      for (const auto& m : byStars[stars][1]) easyHolds += m.holds;
      for (const auto& m : byStars[stars][2]) hardHolds += m.holds;
    }
    // Held notes are summed over all ratings from 2 to 10, so single charts may differ: 400 on the
    // easier side call for more than 600 on the harder.
    EXPECT_GT(hardHolds, 1.5 * easyHolds);
  }
  EXPECT_GE(median(values({9, 10}, 2, nps)), 1.25 * median(values({7, 8}, 2, nps)))
      << "the top two ratings are clearly the hardest";
  EXPECT_GE(median(values({10}, 1, nps)), 2.5) << "the easier chart of a 10-star song is a real step up";
}

TEST(ContentCharts, TutorialChartsAreSlowAndSimple) {
  const SongInfo& info = SongCatalog::Get().Songs()[0];
  // The limits below suit this song only, so the test stops if another one comes first in the
  // catalog.
  ASSERT_EQ(info.resource, "beat");
  Stats easy = Check(info, 1);
  Stats hard = Check(info, 2);
  EXPECT_LE(easy.nps, 0.8);
  EXPECT_LE(hard.nps, 1.5);
  EXPECT_LT(easy.nps, hard.nps);
  // The counts are unsigned and cannot cancel out, so a zero sum means neither chart has any.
  EXPECT_EQ(easy.holds + hard.holds, 0u);
  EXPECT_EQ(easy.doubles + hard.doubles, 0u);
}
