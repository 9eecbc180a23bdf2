#pragma once
// A song's audio, rendered progressively by background threads into a buffer that is allocated
// whole up front. Readers (the audio callback, a preview) may read any frame that is ready; the
// ready frames only ever grow. The bytes are the same whatever order the chunks were rendered in.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/Song.h"

class RenderedSong {
 public:
  explicit RenderedSong(Song song);
  RenderedSong(const RenderedSong&) = delete;
  RenderedSong& operator=(const RenderedSong&) = delete;

  const std::string& Name() const { return song_.name; }
  int SampleRate() const { return kSongSampleRate; }
  int Channels() const { return 2; }
  int64_t TotalFrames() const { return song_.totalFrames; }
  // Interleaved stereo, 2 * TotalFrames() floats. Read only frames that are ready.
  const float* Samples() const { return samples_.get(); }
  const Song& Composition() const { return song_; }

  // Frames ready from frame 0 without a gap. Any thread.
  std::atomic<int64_t> framesReady{0};
  // Frames ready from `frame` onwards without a gap (0 if `frame` is not ready). Any thread.
  int64_t ReadyFrom(int64_t frame) const;
  bool IsComplete() const { return framesReady.load(std::memory_order_acquire) >= TotalFrames(); }

  // Renders the chunks from `frame` to the end first, then the rest. Any thread.
  void Prioritise(int64_t frame);
  // Blocks until frames [0, frames) are ready or the time-out passes; true if ready. For tests
  // and tools; the frame loop never waits.
  bool WaitReady(int64_t frames, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  // Blocks until frames [begin, begin + count) are ready or the time-out passes.
  bool WaitRange(int64_t begin, int64_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

  // Render workers: claim the next chunk to render (-1 if none left) and report it done.
  int64_t ClaimChunk();
  void RenderClaimed(int64_t chunk);

 private:
  enum : uint8_t { kPending = 0, kWorking = 1, kDone = 2 };
  Song song_;
  std::unique_ptr<float[]> samples_;  // not cleared: only ready frames are read
  std::unique_ptr<std::atomic<uint8_t>[]> state_;
  int64_t chunkCount_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable ready_;
  int64_t priorityChunk_ = 0;
  int64_t claimed_ = 0;
};
