// content_check [--songs N,N,...] [--threads N] [--markdown] [--charts] [--per-song] [--levels FILE]: renders every
// song and measures its charts and its mix. Prints, by star count and difficulty, how dense and how varied the charts
// read; how far every chart note is from an onset heard in the rendered mix; the stereo width by style; and, for the
// songs named with --songs, band energies, part levels and verse against chorus. --markdown prints the difficulty table
// as content/README.md shows it; --charts measures the charts only, without rendering; --per-song lists every song's
// chart measures;
// --levels FILE measures every song's loudness (EBU R128) and writes the levels that bring them
// to the common loudness (content/SongLevels.inc).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/ChartBuilder.h"
#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongLevels.h"
#include "content/SongRenderer.h"
#include "content/tools/SongAnalysis.h"

namespace {

// One chart of one song. The stars are copied from the song so that a row can be grouped by rating
// without looking the song up again.
struct ChartRow {
  int stars, diff;
  SongAnalysis::ChartMeasure m;
};

// What Examine finds out about one song. With --charts the fields measured from the mix keep their
// zeros and the distance lists stay empty.
struct SongResult {
  int number = 0, style = 0, bpm = 0;
  double correlation = 0, lufs = 0, rmsDb = 0;
  SongAnalysis::TopEnd top;
  std::vector<ChartRow> charts;
  std::vector<double> distancesMs;             // every note of both charts
  std::map<int, std::vector<double>> byVoice;  // the same by the loudest-charted voice at the note
};

// The voice a note most likely follows: of the events starting on its sample, the one the
// charts prefer.
int VoiceAt(const Song& song, int64_t start) {
  // The order is the preference, with the first voice found winning. The hats are not in it, so a
  // note that falls together with nothing but a hat gives -1.
  static const Voice kOrder[] = {Voice::Crash, Voice::Lead, Voice::Snare, Voice::Clap,
                                 Voice::Kick,  Voice::Bass, Voice::Chord, Voice::Arp};
  // The binary search relies on song.events being sorted by start. The loop below then reads the
  // events that share exactly this sample.
  auto it = std::lower_bound(song.events.begin(), song.events.end(), start,
                             [](const SongEvent& e, int64_t v) { return e.start < v; });
  uint32_t seen = 0;
  for (; it != song.events.end() && it->start == start; ++it) {
    // Echoes are left out, so a note is not credited to a voice that merely repeats there.
    if (!(it->flags & kEcho)) seen |= 1u << static_cast<int>(it->voice);
  }
  for (Voice v : kOrder) {
    if (seen & (1u << static_cast<int>(v))) return static_cast<int>(v);
  }
  return -1;
}

// The names are indexed by the numeric value of Voice, so their order must follow that enum. The
// -1 from VoiceAt prints as "?".
const char* VoiceName(int v) {
  static const char* const kNames[] = {"kick",  "snare", "clap",  "hat",  "openhat",
                                       "crash", "bass",  "chord", "lead", "arp"};
  return v >= 0 && v < 10 ? kNames[v] : "?";
}

// Picks the nearest rank without interpolating: for 4 values and p = 0.5 the index is floor(1.5 +
// 0.5) = 2, the third smallest. With p = 0 and p = 1 it gives the minimum and the maximum, which
// the tables below use. The vector is taken by value because it gets sorted, and an empty one
// gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Composes one song, renders and measures its mix unless chartsOnly is set, then builds and
// measures both charts. It works on local data and returns the result, so main can run it on
// several threads at once.
SongResult Examine(const SongInfo& info, bool chartsOnly) {
  SongResult r;
  r.number = info.number;
  const Song song = SongComposer::Compose(info);
  r.style = song.style;
  r.bpm = song.bpmTimes100 / 100;
  std::vector<float> mix;
  std::vector<int64_t> onsets;
  if (!chartsOnly) {
    // Two floats per frame, as RenderAll writes interleaved stereo.
    mix.resize(static_cast<size_t>(song.totalFrames) * 2);
    SongRenderer::RenderAll(song, mix.data());
    r.correlation = SongAnalysis::Correlation(mix.data(), song.totalFrames);
    r.lufs = SongAnalysis::LoudnessLufs(mix.data(), song.totalFrames);
    r.rmsDb = SongAnalysis::RmsDb(mix.data(), 0, song.totalFrames);
    r.top = SongAnalysis::MeasureTopEnd(mix.data(), 0, song.totalFrames);
    onsets = SongAnalysis::Onsets(mix.data(), song.totalFrames);
  }
  for (int diff = 1; diff <= 2; ++diff) {
    const Chart chart = ChartBuilder::Build(song, info, diff);
    r.charts.push_back({info.stars, diff, SongAnalysis::Measure(chart, song)});
    // Without a rendered mix there are no onsets to compare the notes with.
    if (chartsOnly) continue;
    // A hold counts by its start; where it ends plays no part in the distance.
    for (const auto* list : {&chart.taps, &chart.holds}) {
      for (const ChartEvent& e : *list) {
        const double ms =
            1000.0 * static_cast<double>(SongAnalysis::NearestDistance(onsets, e.start)) / kSongSampleRate;
        r.distancesMs.push_back(ms);
        r.byVoice[VoiceAt(song, e.start)].push_back(ms);
      }
    }
  }
  return r;
}

// Prints the detailed report for one song. It composes and renders the song afresh, as Examine
// does not keep its mix, and so it also works after a run with --charts.
void Describe(const SongInfo& info) {
  const Song song = SongComposer::Compose(info);
  std::vector<float> mix(static_cast<size_t>(song.totalFrames) * 2);
  SongRenderer::RenderAll(song, mix.data());
  std::printf("\nsong %d %s (%s, %d stars, %.1f bpm)\n", info.number, info.resource.c_str(), StyleName(song.style),
              info.stars, song.bpmTimes100 / 100.0);
  const auto bands = SongAnalysis::BandShares(mix.data(), 0, song.totalFrames);
  std::printf("  bands dB:");
  for (int b = 0; b < SongAnalysis::kBands; ++b)
    std::printf(" %s %.1f", SongAnalysis::BandName(b), bands[static_cast<size_t>(b)]);
  const SongAnalysis::TopEnd top = SongAnalysis::MeasureTopEnd(mix.data(), 0, song.totalFrames);
  std::printf(
      "\n  mix %.1f dBFS RMS, %.1f LUFS, L/R correlation %.3f; above 5 kHz %+.1f dB against 2-5 kHz, octaves "
      "2.5-5/5-10/10-20 kHz %.1f/%.1f/%.1f dB (%+.1f dB per octave)\n",
      SongAnalysis::RmsDb(mix.data(), 0, song.totalFrames), SongAnalysis::LoudnessLufs(mix.data(), song.totalFrames),
      SongAnalysis::Correlation(mix.data(), song.totalFrames), top.above5kDb, top.octaveDb[0], top.octaveDb[1],
      top.octaveDb[2], top.slopeDbPerOctave);
  struct Part {
    const char* name;
    uint32_t mask;
  };
  // The same bit layout that RenderAll expects in its voiceMask.
  auto bit = [](Voice v) { return 1u << static_cast<int>(v); };
  const Part parts[] = {{"lead", bit(Voice::Lead)},
                        {"bass", bit(Voice::Bass)},
                        {"chords", bit(Voice::Chord)},
                        {"arp", bit(Voice::Arp)},
                        {"kick", bit(Voice::Kick)},
                        {"snare+clap", bit(Voice::Snare) | bit(Voice::Clap)},
                        {"hats", bit(Voice::HatClosed) | bit(Voice::HatOpen)}};
  std::printf("  parts dB RMS (while playing):");
  std::vector<float> part(mix.size());
  for (const Part& p : parts) {
    // The buffer is reused for each part. The voices left out still duck the mix, so the level is
    // the one the part has within the full song.
    SongRenderer::RenderAll(song, part.data(), p.mask);
    // RMS over the frames where the part sounds, so a part that plays only in choruses is
    // measured as loud as it is when it plays.
    double sq = 0;
    int64_t active = 0;
    // Goes through the song in windows of 4800 frames; a shorter remainder at the end is not
    // measured.
    for (int64_t w = 0; w + 4800 <= song.totalFrames; w += 4800) {
      double s = 0;
      for (int64_t f = w; f < w + 4800; ++f) s += part[2 * f] * part[2 * f] + part[2 * f + 1] * part[2 * f + 1];
      // A window holds 4800 * 2 = 9600 samples, so this is its mean square. The threshold of 1e-7
      // corresponds to -70 dB; quieter windows count as the part not playing.
      if (s / 9600.0 > 1e-7) sq += s, active += 4800;
    }
    // The factor 2 stands for the two channels, as active counts frames. A part that never sounds
    // is shown as -120 dB.
    const double db = active ? 10.0 * std::log10(std::max(1e-12, sq / (2.0 * active))) : -120.0;
    std::printf(" %s %.1f", p.name, db);
  }
  std::printf("\n");
  // Verse against chorus: level and brightness.
  double vSq = 0, cSq = 0, vCen = 0, cCen = 0;
  int64_t vN = 0, cN = 0;
  for (const SongSection& sec : song.sections) {
    // A bar has 16 steps, and stepSamples is the length of one step in frames.
    const int64_t len = static_cast<int64_t>(sec.bars) * 16 * song.stepSamples;
    if (sec.kind != SectionKind::Verse && sec.kind != SectionKind::Chorus) continue;
    const double db = SongAnalysis::RmsDb(mix.data(), sec.start, sec.start + len);
    const double cen = SongAnalysis::Centroid(mix.data(), sec.start, sec.start + len);
    // Levels are turned back into power before they are averaged. Two equally long sections at -10
    // and -20 dB have powers 0.1 and 0.01, whose mean of 0.055 is -12.6 dB, not -15.
    if (sec.kind == SectionKind::Verse)
      vSq += std::pow(10.0, db / 10) * len, vN += len, vCen += cen * len;
    else
      cSq += std::pow(10.0, db / 10) * len, cN += len, cCen += cen * len;
  }
  // A song that lacks either kind of section has nothing to compare, and the check also keeps the
  // divisions below from dividing by zero.
  if (vN && cN) {
    std::printf("  verse %.1f dB %.0f Hz, chorus %.1f dB %.0f Hz (chorus %+.1f dB)\n", 10 * std::log10(vSq / vN),
                vCen / vN, 10 * std::log10(cSq / cN), cCen / cN, 10 * std::log10(cSq / cN) - 10 * std::log10(vSq / vN));
  }
}

// Measures every song's loudness and writes the levels that bring each to kSongLoudnessLufs (the
// limiter makes loudness not quite linear in the gain, so each song is measured again until it
// is within a tenth of a LU).
int WriteLevels(const char* path, int threads) {
  // One thread pool shares the whole catalog. Each worker takes the next index from the atomic
  // counter and writes to that index alone, so levels and measured need no lock.
  const auto& songs = SongCatalog::Get().Songs();
  std::vector<int> levels(songs.size(), 0);
  std::vector<double> measured(songs.size(), 0);
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < songs.size();) {
        Song song = SongComposer::Compose(songs[i]);
        std::vector<float> mix(static_cast<size_t>(song.totalFrames) * 2);
        // Starts from 0 dB and replaces the gain the song was composed with, so the new levels do
        // not depend on those in use.
        int cdb = 0;
        for (int round = 0; round < 6; ++round) {
          // The level is in hundredths of a dB, hence the division by 100 * 20. A value of -250 is
          // -2.5 dB, a gain of about 0.75.
          song.timbre.gain = static_cast<float>(std::pow(10.0, cdb / 2000.0));
          SongRenderer::RenderAll(song, mix.data());
          measured[i] = SongAnalysis::LoudnessLufs(mix.data(), song.totalFrames);
          // Positive when the song is too quiet. If it is 2.5 LU too loud, off is -2.5 and the
          // level drops by 250.
          const double off = kSongLoudnessLufs - measured[i];
          // Leaves before the level is changed again, so the stored level is the one that was just
          // measured.
          if (std::fabs(off) < 0.1) break;
          cdb += static_cast<int>(std::lround(off * 100.0));
        }
        levels[i] = cdb;
      }
    });
  }
  // The results may be read only once all workers have finished.
  for (std::thread& t : pool) t.join();
  std::string text = "// Generated by content_check --levels: hundredths of a dB per song, the tutorial first.\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    // Sixteen values go on a line, and the last value also ends with a comma and a line break.
    text += std::to_string(levels[i]) + (i + 1 < levels.size() ? ((i + 1) % 16 == 0 ? ",\n" : ", ") : ",\n");
  }
  // Binary mode keeps the line ends as they are on each platform. The result of fclose is checked
  // as well, because buffered bytes may not reach the disk until then.
  FILE* f = std::fopen(path, "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "content_check: cannot write %s\n", path);
    return 1;
  }
  // The bounds start far outside the range of real loudness values, so the first song replaces
  // both.
  double lo = 1e9, hi = -1e9;
  for (double v : measured) lo = std::min(lo, v), hi = std::max(hi, v);
  std::printf("levels for %zu songs written to %s; measured %.2f to %.2f LUFS with them\n", levels.size(), path, lo,
              hi);
  return 0;
}

}  // namespace

// Parses the options, examines the songs in parallel, then prints the reports from one thread.
// With --levels it writes the levels and does nothing else. It returns 2 for wrong usage and 1
// when the levels cannot be written.
int main(int argc, char** argv) {
  std::vector<int> describe;
  // Uses half of the hardware threads. The count may be reported as 0 when it is unknown, and the
  // lower bound of 1 covers that case.
  int threads = std::max(1u, std::thread::hardware_concurrency() / 2);
  bool markdown = false, chartsOnly = false, perSong = false;
  const char* levelsPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    // An option that takes a value matches only if another argument follows; otherwise it ends up
    // in the usage message.
    if (!std::strcmp(argv[i], "--songs") && i + 1 < argc) {
      // strtok cuts the argument into pieces in place, and atoi turns a piece that is not a number
      // into 0, which selects the tutorial.
      for (char* tok = std::strtok(argv[++i], ","); tok; tok = std::strtok(nullptr, ","))
        describe.push_back(std::atoi(tok));
    } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--markdown")) {
      markdown = true;
    } else if (!std::strcmp(argv[i], "--charts")) {
      chartsOnly = true;
    } else if (!std::strcmp(argv[i], "--per-song")) {
      perSong = true;
    } else if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) {
      levelsPath = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: content_check [--songs N,N,...] [--threads N] [--markdown] [--charts] [--per-song] "
                   "[--levels FILE]\n");
      return 2;
    }
  }
  if (levelsPath) return WriteLevels(levelsPath, threads);
  const auto& songs = SongCatalog::Get().Songs();
  // Sized before the threads start, so each worker can fill its own slot without a lock, and the
  // results stay in catalog order whichever song finishes first.
  std::vector<SongResult> results(songs.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < songs.size();) results[i] = Examine(songs[i], chartsOnly);
    });
  }
  for (std::thread& t : pool) t.join();

  // Difficulty by star count (the tutorial is row "tut").
  std::map<std::pair<int, int>, std::vector<SongAnalysis::ChartMeasure>> byLevel;
  std::vector<double> all;
  double worstP95 = 0;
  int worstSong = 0;
  std::map<int, std::pair<double, int>> corr;
  std::map<int, std::vector<double>> byVoice;
  for (const SongResult& r : results) {
    // The tutorial gets key 0 whatever its rating, which keeps it out of the star rows and puts it
    // first in the sorted map.
    for (const ChartRow& c : r.charts) byLevel[{r.number == 0 ? 0 : c.stars, c.diff}].push_back(c.m);
    all.insert(all.end(), r.distancesMs.begin(), r.distancesMs.end());
    for (const auto& [v, d] : r.byVoice) byVoice[v].insert(byVoice[v].end(), d.begin(), d.end());
    const double p95 = Percentile(r.distancesMs, 0.95);
    // Stays at 0 with --charts, as there are no distances then; on a tie the earlier song is kept.
    if (p95 > worstP95) worstP95 = p95, worstSong = r.number;
    // The tutorial is left out of the averages by style.
    if (r.number) corr[r.style].first += r.correlation, ++corr[r.style].second;
  }
  // Collects one field, chosen by a pointer to member, from all charts of a row.
  auto column = [](const std::vector<SongAnalysis::ChartMeasure>& v, double SongAnalysis::ChartMeasure::*field) {
    std::vector<double> out;
    for (const auto& m : v) out.push_back(m.*field);
    return out;
  };
  // Recovers the length from the note count and the density: 300 notes at 2.5 per second take 120
  // seconds, or 2 minutes, so 10 holds make 5 per minute. The rates are then averaged, each chart
  // counting the same. The lower bounds avoid a division by zero for a chart without notes.
  auto perMinute = [](const std::vector<SongAnalysis::ChartMeasure>& v, int SongAnalysis::ChartMeasure::*field) {
    double sum = 0;
    for (const auto& m : v) sum += m.*field / std::max(1e-9, m.notes / std::max(1e-9, m.notesPerSecond) / 60.0);
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  if (markdown) {
    // The header, the rule below it and the row format further down must keep the same 14 columns.
    std::printf(
        "| stars | diff | songs | notes/s median (min-max) | busiest 2 s median (max) | first note max | longest gap "
        "max | 8-note runs heard once | top 8-note run (max) | notes in a repeated 12-note run (min) | holds/min | "
        "hold lengths | "
        "both-lane/min | off-beat |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  } else {
    std::printf(
        "stars diff songs notes/s med (min-max)  peak2s med (max)  first max  gap max  once8  top8  rep12 (min)  "
        "holds/min lengths doubles/min offbeat\n");
  }
  for (const auto& [key, v] : byLevel) {
    const std::string stars = key.first == 0 ? "tut" : std::to_string(key.first);
    const std::vector<double> nps = column(v, &SongAnalysis::ChartMeasure::notesPerSecond);
    const std::vector<double> peak = column(v, &SongAnalysis::ChartMeasure::peakPerSecond);
    const std::vector<double> first = column(v, &SongAnalysis::ChartMeasure::firstNoteSeconds);
    const std::vector<double> gap = column(v, &SongAnalysis::ChartMeasure::longestGapSeconds);
    const std::vector<double> once = column(v, &SongAnalysis::ChartMeasure::uniqueRuns8);
    const std::vector<double> rep = column(v, &SongAnalysis::ChartMeasure::repeatedNotes12);
    std::vector<double> lengths;
    // Gathered by hand, as column accepts only pointers to double members.
    for (const auto& m : v) lengths.push_back(m.holdLengths);
    const double offbeat = mean(column(v, &SongAnalysis::ChartMeasure::offbeatShare));
    // Both formats receive the same argument list, so a change to the order or type of a
    // conversion must be made in both and in the call below.
    const char* fmt =
        markdown ? "| %s | d%d | %zu | %.2f (%.2f-%.2f) | %.1f (%.1f) | %.1f s | %.1f s | %.0f %% | %.1f %% | %.0f %% "
                   "(%.0f %%) | %.1f | %.1f | %.1f | %.0f %% |\n"
                 : "%5s d%d %5zu %5.2f (%.2f-%.2f) %8.1f (%4.1f) %8.1fs %7.1fs %5.0f%% %4.1f%% %5.0f%% (%3.0f%%) "
                   "%8.1f %7.1f %10.1f %6.0f%%\n";
    // Next to the typical values this prints the extremes that show trouble: the latest first
    // note, the longest gap, the largest share of a single run and the smallest share of repeated
    // notes.
    std::printf(fmt, stars.c_str(), key.second, v.size(), Percentile(nps, 0.5), Percentile(nps, 0.0),
                Percentile(nps, 1.0), Percentile(peak, 0.5), Percentile(peak, 1.0), Percentile(first, 1.0),
                Percentile(gap, 1.0), 100 * mean(once),
                100 * Percentile(column(v, &SongAnalysis::ChartMeasure::topPatternShare), 1.0), 100 * mean(rep),
                100 * Percentile(rep, 0.0), perMinute(v, &SongAnalysis::ChartMeasure::holds), mean(lengths),
                perMinute(v, &SongAnalysis::ChartMeasure::doubles), 100 * offbeat);
  }
  // The climb: each rating's slowest chart against the median two ratings below, and the top two
  // ratings against the two below them.
  for (int d = 1; d <= 2; ++d) {
    std::printf("%sd%d climb:", markdown ? "\n" : "", d);
    // Pools the densities of the given ratings at difficulty d. A rating without songs is skipped,
    // and Percentile turns an empty pool into 0.
    auto levelOf = [&](std::initializer_list<int> stars) {
      std::vector<double> out;
      for (int st : stars) {
        auto it = byLevel.find({st, d});
        if (it == byLevel.end()) continue;
        for (const auto& m : it->second) out.push_back(m.notesPerSecond);
      }
      return out;
    };
    // Starts at 4 and compares each rating with the one two below it, so ratings 2 to 8 serve as
    // the reference.
    for (int st = 4; st <= 10; ++st) {
      // The slowest chart must be strictly faster than the reference median; an equal value is
      // also marked.
      std::printf(" %d: slowest %.2f vs median(%d) %.2f%s", st, Percentile(levelOf({st}), 0.0), st - 2,
                  Percentile(levelOf({st - 2}), 0.5),
                  Percentile(levelOf({st}), 0.0) > Percentile(levelOf({st - 2}), 0.5) ? "" : " (NOT above)");
    }
    // The lower bound keeps the ratio finite if there are no songs rated 7 or 8.
    std::printf("; 9-10 median %.2f = %.2f x the 7-8 median\n", Percentile(levelOf({9, 10}), 0.5),
                Percentile(levelOf({9, 10}), 0.5) / std::max(1e-9, Percentile(levelOf({7, 8}), 0.5)));
  }
  if (perSong) {
    std::printf(
        "\nsong style bpm stars: per difficulty notes/s, busiest 2 s, first note, longest gap, repeated-12 share, top "
        "8-note run\n");
    for (const SongResult& r : results) {
      // Uses the song number as an index, which requires the catalog to list the songs in number
      // order starting from 0.
      const SongInfo& info = songs[static_cast<size_t>(r.number)];
      std::printf("%3d %-8s %3d %2d", r.number, StyleName(r.style), r.bpm, info.stars);
      for (const ChartRow& c : r.charts) {
        std::printf("  d%d %.2f %.1f %.1fs %.1fs %3.0f%% %4.1f%%", c.diff, c.m.notesPerSecond, c.m.peakPerSecond,
                    c.m.firstNoteSeconds, c.m.longestGapSeconds, 100 * c.m.repeatedNotes12, 100 * c.m.topPatternShare);
      }
      std::printf("\n");
    }
  }
  // The statistics below need rendered mixes, so a run with --charts ends here. Songs named with
  // --songs are still rendered for their own report.
  if (chartsOnly) {
    for (int n : describe) {
      // Numbers outside the catalog are ignored without a message.
      if (n >= 0 && n < static_cast<int>(songs.size())) Describe(songs[static_cast<size_t>(n)]);
    }
    return 0;
  }
  std::printf(
      "\nonset distance over %zu notes: median %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms; worst chart "
      "p95 %.1f ms (song %d)\n",
      all.size(), Percentile(all, 0.5), Percentile(all, 0.95), Percentile(all, 0.99), Percentile(all, 1.0), worstP95,
      worstSong);
  // The map is ordered by voice number, so notes without a known voice, under -1, come first.
  for (const auto& [v, d] : byVoice) {
    std::printf("  %-6s %6zu notes: median %.1f ms, p95 %.1f ms, p99 %.1f ms, over 15 ms %zu\n", VoiceName(v), d.size(),
                Percentile(d, 0.5), Percentile(d, 0.95), Percentile(d, 0.99),
                static_cast<size_t>(std::count_if(d.begin(), d.end(), [](double x) { return x > 15.0; })));
  }
  std::printf("L/R correlation by style:");
  // An entry appears in corr only together with a count of at least 1, so the division is defined.
  for (const auto& [style, c] : corr) std::printf(" %s %.3f", StyleName(style), c.first / c.second);
  std::printf("\n");
  // Loudness and top end, by style and over all songs.
  {
    std::map<int, std::vector<const SongResult*>> byStyle;
    // The key -1 gives the tutorial a line of its own ahead of the styles.
    for (const SongResult& r : results) byStyle[r.number == 0 ? -1 : r.style].push_back(&r);
    // Prints the range of each measure within one group. The loudness spread is the maximum minus
    // the minimum, so it shows how far the songs are from sounding equally loud.
    auto line = [](const char* name, const std::vector<const SongResult*>& v) {
      std::vector<double> lufs, rms, above, slope;
      for (const SongResult* r : v) {
        lufs.push_back(r->lufs), rms.push_back(r->rmsDb), above.push_back(r->top.above5kDb);
        slope.push_back(r->top.slopeDbPerOctave);
      }
      std::printf(
          "  %-9s %3zu songs: %.1f to %.1f LUFS (spread %.1f LU), RMS %.1f to %.1f dBFS, above 5 kHz against "
          "2-5 kHz %+.1f to %+.1f dB, top octaves %+.1f to %+.1f dB per octave\n",
          name, v.size(), Percentile(lufs, 0), Percentile(lufs, 1), Percentile(lufs, 1) - Percentile(lufs, 0),
          Percentile(rms, 0), Percentile(rms, 1), Percentile(above, 0), Percentile(above, 1), Percentile(slope, 0),
          Percentile(slope, 1));
    };
    std::printf("loudness (EBU R128, target %.1f LUFS) and top end:\n", kSongLoudnessLufs);
    std::vector<const SongResult*> every;
    // Pointers into results stay valid because the vector is not resized after the threads have
    // filled it. The tutorial is included in this group.
    for (const SongResult& r : results) every.push_back(&r);
    line("all", every);
    for (const auto& [style, v] : byStyle) line(style < 0 ? "tutorial" : StyleName(style), v);
  }
  for (int n : describe) {
    if (n >= 0 && n < static_cast<int>(songs.size())) Describe(songs[static_cast<size_t>(n)]);
  }
  return 0;
}
