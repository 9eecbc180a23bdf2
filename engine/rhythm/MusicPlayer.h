#pragma once
// Plays a note chart's clip and keeps the music clock of the chart.
//
// The clip plays on the AudioSource of the player's own object (added if missing). The clock
// (GetLatestProcessedSample) is read from the audio thread's published position: the head of
// the last rendered buffer, moved on at the clip's rate times the pitch for the clock time
// that has passed since that buffer began, never beyond the end of that buffer. Between two
// reads it never goes backwards, except after a seek or a restart, which it follows at once.
// Once the clip has played out it holds the clip's length until the next seek or Play.
// The clock time comes from the world's clock (stepped in tests); SetClock replaces it.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class AudioSource;
class AudioClip;
class Clock;
class NoteChart;

class MusicPlayer : public Component {
 public:
  // Makes `chart` the playing chart (index 0 of the loaded charts) and puts its clip (by name,
  // from AudioClips) on the audio source, stopped at its start. Does not start playing.
  void LoadChart(std::shared_ptr<NoteChart> chart);
  // Starts or resumes the clip; after the clip has played out it starts again from 0.
  void Play();
  void Pause();
  // Stops and rewinds to the start.
  void Stop();
  bool IsPlaying() const;
  // Moves the clip's position (samples of the clip); keeps playing or paused as it was. A
  // clip still being synthesised makes the samples from there first; until they are ready the
  // music waits there, silent, and the clock holds (see ReadySamplesFrom).
  void SeekToSample(int sample);
  // Samples of the playing chart's clip ready to play from `sample` on without a gap (0 when
  // that sample is not ready yet; up to the clip's end). A play that seeks or rewinds keeps
  // its lead-in going until enough are ready.
  int ReadySamplesFrom(int sample) const;
  // Asks for the samples from `sample` on to be made first, without moving the position (a
  // rewind about to happen).
  void PrepareFrom(int sample);

  // The latest sample of the playing chart's clip that the audio has reached (see above).
  int GetLatestProcessedSample();
  // The same as a fraction of a sample (for measurements).
  double GetLatestProcessedSampleExact();
  // The position (clip samples, fractional) at clock time `time`, past or future, by the same
  // extrapolation from the last rendered buffer as the clock above, without its hold against
  // going backwards: what the music had reached at an input's own moment. Does not move the clock.
  double PositionAt(double time) const;
  // The clock time the position is read at now (the world's clock, or SetClock's).
  double ClockTime() const { return Now(); }
  // The clock time of the last GetLatestProcessedSample read.
  double lastReadTime() const { return lastRead_; }
  // Samples per second of the playing chart's clip (0 with no chart).
  int SampleRate() const;
  // Length in samples of the clip named `clipName` (0 when there is no such clip).
  int GetTotalSamples(const std::string& clipName) const;

  const std::shared_ptr<NoteChart>& playingChart() const;
  std::shared_ptr<NoteChart> GetLoadedChart(int index) const;
  int loadedChartCount() const { return int(charts_.size()); }

  AudioSource* audioSource();
  void SetAudioSource(AudioSource* source) { source_ = source; }
  // The clock the position is extrapolated with; null restores the world's.
  void SetClock(const Clock* clock) { clock_ = clock; }

 protected:
  void Awake() override;

 private:
  double Now() const;

  AudioSource* source_ = nullptr;
  const Clock* clock_ = nullptr;
  std::vector<std::shared_ptr<NoteChart>> charts_;
  std::shared_ptr<AudioClip> clip_;
  double floor_ = 0;
  double lastRead_ = 0;
  uint32_t floorGen_ = 0;
};
