#pragma once
// Measures of a rendered song and of its charts, shared by the content check tool and the
// content tests: where a listener hears note starts (spectral-flux onsets of the mix), how the
// energy spreads over the spectrum, how wide the stereo image is, and how dense and varied a
// chart reads. Pure functions; any thread.
#include <array>
#include <cstdint>
#include <vector>

#include "content/ChartBuilder.h"
#include "content/Song.h"

class SongAnalysis {
 public:
  // Frames of the onsets heard in interleaved stereo `mix` of `frames` frames, ascending.
  static std::vector<int64_t> Onsets(const float* mix, int64_t frames);
  // Distance in frames from `frame` to the nearest of the sorted `onsets` (large when none).
  static int64_t NearestDistance(const std::vector<int64_t>& onsets, int64_t frame);

  // Bands of BandShares: below 120 Hz, 120-500, 500-2000, 2000-5000, above 5000.
  static constexpr int kBands = 5;
  static const char* BandName(int band);
  // Share of the energy of frames [begin, end) in each band, in dB (0 dB = all of it).
  static std::array<double, kBands> BandShares(const float* mix, int64_t begin, int64_t end);
  // Spectral centroid of frames [begin, end), in Hz.
  static double Centroid(const float* mix, int64_t begin, int64_t end);
  // RMS of both channels over frames [begin, end), in dBFS (-120 for silence).
  static double RmsDb(const float* mix, int64_t begin, int64_t end);
  // Correlation of left and right over the whole mix: 1 is mono.
  static double Correlation(const float* mix, int64_t frames);
  // Integrated loudness of the whole mix as EBU R128 measures it (libebur128), in LUFS.
  static double LoudnessLufs(const float* mix, int64_t frames);
  // How the top of the spectrum falls: the energy above 5 kHz against the 2-5 kHz band (dB), and
  // the slope of the energy per octave over the octaves 2.5-5, 5-10 and 10-20 kHz (dB per octave;
  // pink noise is 0, a finished mix falls).
  struct TopEnd {
    double above5kDb = 0;
    double slopeDbPerOctave = 0;
    double octaveDb[3] = {0, 0, 0};  // 2.5-5, 5-10, 10-20 kHz, each against the whole mix
  };
  static TopEnd MeasureTopEnd(const float* mix, int64_t begin, int64_t end);
  // Share of the energy of a mono signal of pitch f0 (Hz) that lies off its harmonics, in dB: the
  // aliasing an oscillator leaves (below -60 dB for a band-limited one).
  static double InharmonicDb(const float* mix, int64_t begin, int64_t end, double f0);  // off by f0/6 or more

  struct ChartMeasure {
    double notesPerSecond = 0;   // over the whole clip
    double topPatternShare = 0;  // share of 8-note windows that repeat the most common one
    int notes = 0, holds = 0, doubles = 0;
    int holdLengths = 0;           // distinct held-note lengths, in sixteenths
    double offbeatShare = 0;       // share of notes off the eighth-note grid
    double firstNoteSeconds = 0;   // from the music's first beat to the first note
    double longestGapSeconds = 0;  // longest stretch without a note (a held note counts while held)
    double peakPerSecond = 0;      // notes per second over the busiest two seconds
    // Runs of notes read as lanes and the gaps between them (in sixteenths): the share of the
    // distinct 8-note runs that occur only once, and the share of notes that lie in a 12-note
    // run occurring again in the same chart (a repeat the player can learn).
    double uniqueRuns8 = 0;
    double repeatedNotes12 = 0;
  };
  static ChartMeasure Measure(const Chart& chart, const Song& song);
};
