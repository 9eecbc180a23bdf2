#pragma once
// Composes a song from its catalog entry: style, tempo, key, form, drums, bass, chords, lead.
// Pure and deterministic: the same entry always gives the same events, on every thread.
#include "content/Song.h"

struct SongInfo;

class SongComposer {
 public:
  static Song Compose(const SongInfo& info);
  static constexpr int kStyleCount = 7;
  // Silence before the first downbeat and after the last bar (release and reverb tails).
  static constexpr int kLeadInFrames = 12000;
  static constexpr int kTailFrames = 2 * kSongSampleRate;
};
