#pragma once
// Turns a composed song into stereo float audio at kSongSampleRate.
//
// The song is rendered in fixed chunks of kChunkFrames. Each chunk is a pure function of the song
// and the chunk's index: its effects (filters, reverb, limiter) start from silence a fixed
// pre-roll before the chunk and settle before its first frame. Chunks can therefore be rendered
// in any order, on any thread, and always give the same samples.
#include <cstdint>

#include "content/Song.h"

class SongRenderer {
 public:
  static constexpr int kChunkFrames = 48000;
  static constexpr int kPrerollFrames = 18000;

  static int64_t ChunkCount(const Song& song) { return (song.totalFrames + kChunkFrames - 1) / kChunkFrames; }

  // Writes frames [chunk * kChunkFrames, min(total, (chunk + 1) * kChunkFrames)) as interleaved
  // stereo into out (2 floats per frame). Safe to call concurrently for different chunks.
  static void RenderChunk(const Song& song, int64_t chunk, float* out);
  // The same with only the voices whose bit (1 << Voice) is set in voiceMask: the other voices
  // are left out of the mix but still duck it, so a part sounds as it does in the full mix.
  static void RenderChunk(const Song& song, int64_t chunk, float* out, uint32_t voiceMask);

  // The whole song into out (2 * totalFrames floats); used by tools and tests.
  static void RenderAll(const Song& song, float* out);
  static void RenderAll(const Song& song, float* out, uint32_t voiceMask);
  static constexpr uint32_t kAllVoices = (1u << static_cast<int>(Voice::Count)) - 1;
};
