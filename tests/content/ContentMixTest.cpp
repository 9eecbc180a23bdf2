// The music as a listener hears it: chart notes on onsets of the rendered mix, a balanced and
// wide mix with louder choruses, and songs of one style that differ in their backing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "content/ChartBuilder.h"
#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongLevels.h"
#include "content/SongRenderer.h"
#include "content/tools/SongAnalysis.h"

namespace {

// Returns interleaved stereo: frame f is at 2 * f and 2 * f + 1, so the buffer holds two floats
// per frame. The mask has one bit per voice, and leaving it out renders the full mix.
std::vector<float> Render(const Song& song, uint32_t mask = SongRenderer::kAllVoices) {
  std::vector<float> out(static_cast<size_t>(song.totalFrames) * 2);
  SongRenderer::RenderAll(song, out.data(), mask);
  return out;
}

// Takes its own copy because it sorts. The rank is rounded down without interpolation: for four
// values and p = 0.5 the index is 1.5, cut to 1, the second smallest. p has to lie between 0 and
// 1, and an empty list gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Level of a part where it plays, in dB.
double PartDb(const Song& song, Voice v) {
  // The voice's enum value is its bit in the mask, so this renders that part without the others.
  const std::vector<float> part = Render(song, 1u << static_cast<int>(v));
  double sq = 0;
  int64_t active = 0;
  // Windows are 4800 frames long, and a shorter remainder at the end is left out.
  for (int64_t w = 0; w + 4800 <= song.totalFrames; w += 4800) {
    double s = 0;
    for (int64_t f = 2 * w; f < 2 * (w + 4800); ++f)
      s += static_cast<double>(part[static_cast<size_t>(f)]) * part[static_cast<size_t>(f)];
    // 9600 is the number of samples in a stereo window. A mean square of 1e-7 is -70 dB; quieter
    // windows are skipped, so a part that rests for half the song does not measure lower for it.
    if (s / 9600.0 > 1e-7) sq += s, active += 4800;
  }
  // The factor 2 turns frames into samples. A part that never sounds gets -120, which avoids
  // dividing by zero.
  return active ? 10.0 * std::log10(sq / (2.0 * static_cast<double>(active))) : -120.0;
}

}  // namespace

// Sanitizer builds look for memory faults, not for content faults: they check every eighth song
// (all styles), which keeps the pass within minutes on a two-core machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSongStride = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in a nested #if because a preprocessor without __has_feature could not
// parse the call, even behind a defined() in the same condition.
constexpr size_t kSongStride = 8;
#else
constexpr size_t kSongStride = 1;
#endif
#else
constexpr size_t kSongStride = 1;
#endif

TEST(ContentMix, EveryChartNoteStartsOnAnOnsetHeardInTheMix) {
  const auto& songs = SongCatalog::Get().Songs();
  // Guards all and faults, which the worker threads share.
  std::mutex mutex;
  std::vector<double> all;
  std::vector<std::string> faults;
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when it cannot tell; the clamp then still gives two threads.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // The atomic counter hands each index to one thread only. With a stride of 8 they get 0, 8,
      // 16 and so on, and a thread ends when its index passes the last song.
      for (size_t i; (i = next.fetch_add(kSongStride)) < songs.size();) {
        const Song song = SongComposer::Compose(songs[i]);
        const std::vector<float> mix = Render(song);
        const std::vector<int64_t> onsets = SongAnalysis::Onsets(mix.data(), song.totalFrames);
        for (int diff = 1; diff <= 2; ++diff) {
          const Chart chart = ChartBuilder::Build(song, songs[i], diff);
          std::vector<double> ms;
          for (const auto* list : {&chart.taps, &chart.holds}) {
            for (const ChartEvent& e : *list) {
              ms.push_back(1000.0 * static_cast<double>(SongAnalysis::NearestDistance(onsets, e.start)) /
                           kSongSampleRate);
            }
          }
          // Locked only after the song is rendered and its distances are computed, so threads do
          // not wait on each other for the slow part.
          std::lock_guard<std::mutex> lock(mutex);
          // The median is judged per chart as well as over all notes, since one badly placed chart
          // would vanish in the overall figure.
          if (Percentile(ms, 0.5) > 5.0) faults.push_back(songs[i].resource + std::to_string(diff));
          all.insert(all.end(), ms.begin(), ms.end());
        }
      }
    });
  }
  // After the joins no thread writes any more, so the results can be read without the lock.
  for (std::thread& t : pool) t.join();
  EXPECT_TRUE(faults.empty()) << "charts whose median note is off the heard onsets: " << faults.size() << ", first "
                              << (faults.empty() ? "" : faults.front());
  // Keeps the percentiles below from passing on too few notes. The bound shrinks with the stride:
  // 30000 / 8 = 3750.
  EXPECT_GT(all.size(), 30000u / kSongStride);
  EXPECT_LE(Percentile(all, 0.5), 5.0) << "median distance from a note to the nearest heard onset, ms";
  EXPECT_LE(Percentile(all, 0.99), 15.0) << "99th percentile of that distance, ms";
}

TEST(ContentMix, MixesAreBalancedWideAndLiftTheChoruses) {
  // The first song of each style.
  std::map<int, const SongInfo*> byStyle;
  for (const SongInfo& info : SongCatalog::Get().Songs()) {
    if (info.number == 0) continue;
    const int style = SongComposer::Compose(info).style;
    if (!byStyle.count(style)) byStyle[style] = &info;
  }
  // The loop below visits only styles that were found, so a style without a song has to stop the
  // test here.
  ASSERT_EQ(byStyle.size(), static_cast<size_t>(SongComposer::kStyleCount));
  for (const auto& [style, info] : byStyle) {
    SCOPED_TRACE(std::string(StyleName(style)) + " " + info->resource);
    const Song song = SongComposer::Compose(*info);
    const std::vector<float> mix = Render(song);
    float peak = 0;
    for (float x : mix) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 0.9f) << "limited below full scale";
    const auto bands = SongAnalysis::BandShares(mix.data(), 0, song.totalFrames);
    // As energy ratios, -2.5 dB is about 0.56 and the -27 dB below about 0.002.
    EXPECT_LE(bands[0], -2.5) << "the low end takes less than about half of the energy";
    EXPECT_GE(bands[3], -27.0) << "presence (2-5 kHz) is heard, even in the darker styles";
    EXPECT_LE(SongAnalysis::Correlation(mix.data(), song.totalFrames), 0.95) << "not mono";
    double verse = 0, chorus = 0;
    int64_t vn = 0, cn = 0;
    for (const SongSection& sec : song.sections) {
      // A bar is 16 steps, so this is the section's length in frames. The cast comes first to keep
      // the product in 64 bits.
      const int64_t len = static_cast<int64_t>(sec.bars) * 16 * song.stepSamples;
      // Levels are turned back into power and weighted by length before averaging, because
      // decibels do not average linearly. Two equally long sections at -20 and -14 dB have powers
      // 0.01 and 0.04, mean 0.025, which is -16 dB and not -17.
      const double p = std::pow(10.0, SongAnalysis::RmsDb(mix.data(), sec.start, sec.start + len) / 10) * len;
      if (sec.kind == SectionKind::Verse) verse += p, vn += len;
      if (sec.kind == SectionKind::Chorus) chorus += p, cn += len;
    }
    // Both lengths are divisors in the lift, so a song without a verse or a chorus stops here.
    ASSERT_GT(vn, 0);
    ASSERT_GT(cn, 0);
    const double lift = 10 * std::log10(chorus / cn) - 10 * std::log10(verse / vn);
    // The allowed lift of 1.5 to 4 dB means 1.4 to 2.5 times the verse's mean power.
    EXPECT_GE(lift, 1.5) << "choruses are louder than verses";
    EXPECT_LE(lift, 4.0);
    // PartDb skips silent windows, so parts are compared by their level while playing, not by how
    // much of the song they fill.
    const double lead = PartDb(song, Voice::Lead);
    EXPECT_GT(lead, PartDb(song, Voice::Chord) + 2.0) << "the lead sits on top of the chords";
    EXPECT_GT(lead, PartDb(song, Voice::Bass)) << "and of the bass";
  }
}

TEST(ContentMix, SongsOfOneStyleDifferInTheirBacking) {
  // A song's backing: the steps of the first verse bar where kick, backbeat, bass and chords
  // start, and the chord roots of verse and chorus.
  std::map<int, std::set<std::string>> backings;
  std::map<int, int> counts;
  for (const SongInfo& info : SongCatalog::Get().Songs()) {
    if (info.number == 0) continue;
    const Song song = SongComposer::Compose(info);
    std::string grid;
    std::vector<int> verseRoots, chorusRoots;
    for (const SongSection& sec : song.sections) {
      if (sec.kind != SectionKind::Verse && sec.kind != SectionKind::Chorus) continue;
      const int64_t bar = 16 * song.stepSamples;
      for (const SongEvent& e : song.events) {
        // Only the first four bars of a section are read.
        if (e.start < sec.start || e.start >= sec.start + 4 * bar) continue;
        // A bass note exactly on a bar line stands for the chord root. The remainder drops the
        // octave, so pitches 40 and 52 both count as 4.
        if (e.voice == Voice::Bass && (e.start - sec.start) % bar == 0) {
          (sec.kind == SectionKind::Verse ? verseRoots : chorusRoots).push_back(e.pitch % 12);
        }
        const bool backing = e.voice == Voice::Kick || e.voice == Voice::Snare || e.voice == Voice::Clap ||
                             e.voice == Voice::Bass || e.voice == Voice::Chord;
        if (backing && sec.kind == SectionKind::Verse && e.start < sec.start + bar) {
          // Each entry is the voice number and the step. The division rounds down: with steps of
          // 5000 samples, a sound 12,300 into the bar is in step 2.
          grid += std::to_string(static_cast<int>(e.voice)) + ":" +
                  std::to_string((e.start - sec.start) / song.stepSamples) + " ";
        }
      }
      // Stops as soon as both progressions are known; later sections add nothing to the roots or
      // the grid.
      if (!verseRoots.empty() && !chorusRoots.empty()) break;
    }
    // A song that yields no bar-line bass note for one of the two sections is not compared.
    if (!verseRoots.empty() && !chorusRoots.empty()) {
      EXPECT_NE(verseRoots, chorusRoots) << info.resource << ": the chorus moves to another progression";
    }
    backings[song.style].insert(grid);
    ++counts[song.style];
  }
  for (const auto& [style, set] : backings) {
    // Equal grids merge in the set while counts has every song, so a style of ten songs needs at
    // least six different grids.
    EXPECT_GE(static_cast<double>(set.size()), 0.6 * counts[style])
        << StyleName(style) << ": most songs of the style have a backing of their own";
  }
}

TEST(ContentMix, SongsShareOneLoudnessAndAFinishedTopEnd) {
  const auto& songs = SongCatalog::Get().Songs();
  // Every song; in sanitizer builds the first song of each style.
  std::vector<size_t> which;
  std::set<int> seen;
  for (size_t i = 0; i < songs.size(); ++i) {
    // With a stride of 1 the condition is already met and nothing is composed here. Otherwise
    // insert reports true only for the first song of a style.
    if (kSongStride == 1 || (songs[i].number != 0 && seen.insert(SongComposer::Compose(songs[i]).style).second))
      which.push_back(i);
  }
  std::mutex mutex;
  std::vector<std::string> faults;
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  std::set<int> styles;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // The counter runs over the chosen list, so k has to be translated into a catalog index
      // before use.
      for (size_t k; (k = next.fetch_add(1)) < which.size();) {
        const size_t i = which[k];
        const Song song = SongComposer::Compose(songs[i]);
        const std::vector<float> mix = Render(song);
        const double lufs = SongAnalysis::LoudnessLufs(mix.data(), song.totalFrames);
        const SongAnalysis::TopEnd top = SongAnalysis::MeasureTopEnd(mix.data(), 0, song.totalFrames);
        // Measuring is finished by now; the lock covers the shared styles and faults.
        std::lock_guard<std::mutex> lock(mutex);
        styles.insert(song.style);
        const std::string name = std::to_string(i) + " " + songs[i].resource + " (" + StyleName(song.style) + ")";
        if (std::fabs(lufs - kSongLoudnessLufs) > 1.0)
          faults.push_back(name + ": " + std::to_string(lufs) + " LUFS (levels: content_check --levels)");
        if (top.above5kDb > 0.0) faults.push_back(name + ": more energy above 5 kHz than at 2-5 kHz");
        // Each octave from 2.5 kHz up holds less than the one below (pink noise: all equal).
        if (top.slopeDbPerOctave > -2.0 || top.octaveDb[1] > top.octaveDb[0] || top.octaveDb[2] > top.octaveDb[1] - 1.0)
          faults.push_back(name + ": the top octaves do not fall (" + std::to_string(top.slopeDbPerOctave) +
                           " dB per octave)");
      }
    });
  }
  for (std::thread& t : pool) t.join();
  // Guards against passing because a style was left out of the chosen songs.
  EXPECT_EQ(styles.size(), static_cast<size_t>(SongComposer::kStyleCount)) << "every style is measured";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults.front());
}

TEST(ContentMix, SongsOfOneStyleHaveTheirOwnDrumKitAndBass) {
  // One closed hat and one kick with each song's kit, measured: where the hat rings and how long
  // the kick lasts differ between the songs of a style, and so does the bass sound.
  auto single = [](const Song& like, Voice v) {
    Song s;
    s.name = "kit";
    // One second with a single event. The measurements below read up to frame 12000, so the song
    // must not be shorter than that.
    s.totalFrames = kSongSampleRate;
    // Only the timbre is taken over. Length, velocity and position are fixed, so the differences
    // measured come from the kit and not from the composition.
    s.timbre = like.timbre;
    SongEvent e;
    e.start = 0;
    e.length = v == Voice::Kick ? 12000 : 6000;
    e.voice = v;
    e.velocity = 110;
    s.events.push_back(e);
    return Render(s);
  };
  std::map<int, std::vector<double>> hatHz, kickMs;
  std::map<int, std::set<int>> bassWaves;
  for (const SongInfo& info : SongCatalog::Get().Songs()) {
    if (info.number == 0) continue;
    const Song song = SongComposer::Compose(info);
    const std::vector<float> hat = single(song, Voice::HatOpen);
    // The open hat is struck for 6000 frames, and the first 8192 are measured to find where its
    // energy is centred.
    hatHz[song.style].push_back(SongAnalysis::Centroid(hat.data(), 0, 8192));
    const std::vector<float> kick = single(song, Voice::Kick);
    float peak = 0;
    int64_t last = 0;
    // Reads the left channel only. The peak needs a pass of its own, since the threshold below
    // depends on it.
    for (int64_t f = 0; f < 12000; ++f) peak = std::max(peak, std::fabs(kick[static_cast<size_t>(2 * f)]));
    for (int64_t f = 0; f < 12000; ++f) {
      // Keeps the last frame above half the peak, not the first one below it, because the wave
      // crosses zero in every cycle. The relative threshold makes the result independent of the
      // kick's loudness.
      if (std::fabs(kick[static_cast<size_t>(2 * f)]) > 0.5f * peak) last = f;
    }
    kickMs[song.style].push_back(1000.0 * static_cast<double>(last) / kSongSampleRate);
    // The bass is not rendered; its wave number is read from the timbre.
    bassWaves[song.style].insert(song.timbre.bassWave);
  }
  // The three maps are filled together for each song, so a style found here is in the others too
  // and its lists are not empty.
  for (const auto& [style, hz] : hatHz) {
    SCOPED_TRACE(StyleName(style));
    const auto [hzLo, hzHi] = std::minmax_element(hz.begin(), hz.end());
    EXPECT_GE(*hzHi - *hzLo, 1000.0) << "the hats of a style ring at different heights";
    const auto [msLo, msHi] = std::minmax_element(kickMs[style].begin(), kickMs[style].end());
    // A ratio rather than a difference: if the shortest kick lasts 80 ms, the longest has to reach
    // 100.
    EXPECT_GE(*msHi, 1.25 * *msLo) << "the kicks of a style last differently";
    EXPECT_GE(bassWaves[style].size(), 2u) << "the songs of a style use more than one bass sound";
  }
}
