#pragma once
// Cuts the note charts of a song from its composition: every note starts on the exact sample of
// a drum hit, a lead note or a chord of the music. Difficulty 1 is the easier chart ("d1"),
// 2 the harder ("d2"); density rises with the song's star count and with the difficulty.
#include <cstdint>
#include <string>
#include <vector>

#include "content/Song.h"

struct SongInfo;

struct ChartEvent {
  int64_t start = 0;
  int64_t end = 0;
  int payload = 1;  // 1 left lane, 2 right lane, 11 both
};

struct Chart {
  std::string clip;
  int64_t totalSamples = 0;
  std::vector<ChartEvent> taps;   // track "Elect"
  std::vector<ChartEvent> holds;  // track "long"
};

class ChartBuilder {
 public:
  // Smallest distance between two notes of one lane: the hardest hit window.
  static constexpr int64_t kMinLaneGap = kSongSampleRate * 120 / 1000;

  static Chart Build(const Song& song, const SongInfo& info, int difficulty);
  // Notes per second of music the chart aims at.
  static double TargetDensity(int stars, int difficulty, bool tutorial);
  // Most notes per second over any two seconds of the chart.
  static double PeakDensity(int stars, int difficulty, bool tutorial);
  // Longest stretch of music without a note the chart allows (it places fewer).
  static constexpr int64_t kMaxGapEasy = 8 * kSongSampleRate;
  static constexpr int64_t kMaxGapHard = 6 * kSongSampleRate;
  // The first note comes at most this long after the music's first beat.
  static constexpr int64_t kMaxFirstNote = 3 * kSongSampleRate;
  // The chart file (docs/chart-format.md).
  static std::string ToJson(const Chart& chart);
};
