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

  struct ChartMeasure {
    double notesPerSecond = 0;   // over the whole clip
    double topPatternShare = 0;  // share of 8-note windows that repeat the most common one
    int notes = 0, holds = 0, doubles = 0;
    int holdLengths = 0;      // distinct held-note lengths, in sixteenths
    double offbeatShare = 0;  // share of notes off the eighth-note grid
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
