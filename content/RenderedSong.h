#pragma once
// A song's audio as 16-bit stereo PCM, synthesised chunk by chunk while it plays, into a buffer
// allocated whole up front (its pages are touched only as chunks are written).
//
// What is rendered follows a focus: the position a listener plays at (PlayingAt, from the audio
// thread) or asks for (Prioritise: a new play, a preview, a seek). The chunks from the focus to
// kLeadFrames past it are rendered first, in order; beyond that nothing is rendered until the
// focus moves on, so the synthesis keeps a steady lead over playback instead of making the whole
// song at once. WaitReady / WaitRange also ask for what they wait for.
//
// Readers may read any frame that is ready; ready frames only ever grow and never change. The
// bytes are the same whatever order the chunks were rendered in.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/Song.h"
#include "content/SongCatalog.h"

class SongFile;

class RenderedSong {
 public:
  // How far ahead of the focus the song is kept rendered.
  static constexpr int64_t kLeadFrames = 6 * int64_t(kSongSampleRate);

  explicit RenderedSong(Song song);
  // A song of `totalFrames` frames (info.totalFrames when that is known) composed from `info`
  // only when first needed: by the render worker before it synthesises a chunk, or by the first
  // Composition() call. Cheap to make on the main thread.
  RenderedSong(const SongInfo& info, int64_t totalFrames);
  ~RenderedSong();
  RenderedSong(const RenderedSong&) = delete;
  RenderedSong& operator=(const RenderedSong&) = delete;

  const std::string& Name() const { return name_; }
  int SampleRate() const { return kSongSampleRate; }
  int Channels() const { return 2; }
  int64_t TotalFrames() const { return totalFrames_; }
  // Interleaved stereo, 2 * TotalFrames() samples at full scale 32767. Read only ready frames.
  const int16_t* Samples() const { return samples_.get(); }
  // The composition, composed now on the calling thread if nobody has yet. Any thread.
  const Song& Composition() const;
  // Whether the composition has been made (diagnostics, tests). Any thread.
  bool Composed() const { return composed_.load(std::memory_order_acquire); }
  // The stored form of one synthesised sample (clamped to -1..1, rounded to the nearest step).
  static int16_t ToPcm16(float sample);

  // Frames ready from frame 0 without a gap. Any thread.
  int64_t FramesReady() const { return framesReady_.load(std::memory_order_acquire); }
  // Frames ready from `frame` onwards without a gap (0 if `frame` is not ready). Any thread,
  // lock-free.
  int64_t ReadyFrom(int64_t frame) const;
  bool IsComplete() const { return FramesReady() >= TotalFrames(); }

  // A listener plays at `frame`. Audio thread: lock-free, never waits.
  void PlayingAt(int64_t frame);
  // Renders the chunks from `frame` on first. Any thread.
  void Prioritise(int64_t frame);
  // Block until frames [0, frames) / [begin, begin + count) are ready or the time-out passes,
  // asking for them meanwhile; true if ready. For tests and tools; the frame loop never waits.
  bool WaitReady(int64_t frames, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  bool WaitRange(int64_t begin, int64_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60));

  // The render worker's side. Called once, before the song is shared: wakes the worker when
  // this song wants more rendered.
  void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }
  // The next chunk worth rendering now, marked as being rendered; -1 when everything within
  // the lead of the focus (and everything waited for) is ready or being rendered.
  int64_t ClaimChunk();
  // Chunks are read from `stored` where it holds them intact, instead of synthesised. Called
  // once, before the song is shared.
  void SetStored(std::unique_ptr<SongFile> stored);
  // Whether SetStored was called (render worker's bookkeeping).
  bool StoredChecked() const { return storedChecked_; }
  // Renders a claimed chunk through `scratch` (SongRenderer::kChunkFrames * 2 floats), reading
  // it from the stored song when it can. True when this made the song complete.
  bool RenderClaimed(int64_t chunk, float* scratch);
  // Frames synthesised rather than read from a stored song; a complete song with any is worth
  // storing. Render worker's thread.
  int64_t FramesSynthesised() const { return synthesisedFrames_; }
  // Every chunk is rendered or being rendered.
  bool AllClaimed() const;

 private:
  enum : uint8_t { kPending = 0, kWorking = 1, kDone = 2 };
  int64_t ClaimFrom(int64_t first, int64_t end);  // mutex_ held
  void Ask(int64_t begin, int64_t end);

  std::string name_;
  int64_t totalFrames_ = 0;
  std::unique_ptr<SongInfo> pending_;  // what to compose from; null once composed (composeOnce_)
  mutable std::once_flag composeOnce_;
  mutable std::atomic<bool> composed_{false};
  mutable Song song_;                   // written once, under composeOnce_
  std::unique_ptr<int16_t[]> samples_;  // not cleared: only ready frames are read
  std::unique_ptr<std::atomic<uint8_t>[]> state_;
  int64_t chunkCount_ = 0;
  std::atomic<int64_t> framesReady_{0};
  std::atomic<int64_t> focus_{0};
  std::function<void()> wake_;
  std::unique_ptr<SongFile> stored_;  // used by the render worker only
  int64_t synthesisedFrames_ = 0;     // (render worker)
  bool storedChecked_ = false;        // (render worker)
  mutable std::mutex mutex_;
  mutable std::condition_variable ready_;
  int64_t askBegin_ = 0, askEnd_ = 0;  // chunks waited for (mutex_)
  int64_t claimed_ = 0;                // (mutex_)
};
