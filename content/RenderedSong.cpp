/*
 * A worker fills one sample buffer chunk by chunk while other threads read from it. A chunk goes
 * from kPending to kWorking in ClaimChunk and to kDone in RenderClaimed, which takes the audio
 * from the stored song or synthesises it. Claiming and finishing happen under mutex_, but readers
 * need no lock: the release store of a finished state or of framesReady_ pairs with their acquire
 * load and makes the samples visible. The focus and the range set by Ask decide what ClaimChunk
 * hands out next.
 */
#include "content/RenderedSong.h"

#include <algorithm>
#include <cmath>

#include "content/SongComposer.h"
#include "content/SongFile.h"
#include "content/SongRenderer.h"

namespace {
constexpr int64_t kChunk = SongRenderer::kChunkFrames;
// Rounded up, so a lead that is not a whole number of chunks is still covered.
constexpr int64_t kLeadChunks = (RenderedSong::kLeadFrames + kChunk - 1) / kChunk;
}  // namespace

RenderedSong::RenderedSong(Song song) : name_(song.name), totalFrames_(song.totalFrames), song_(std::move(song)) {
  // Uses up the once flag, so Composition() returns song_ directly and does not dereference
  // pending_, which is null here.
  std::call_once(composeOnce_, [] {});
  composed_.store(true, std::memory_order_release);
  samples_ = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(totalFrames_) * 2);
  chunkCount_ = SongRenderer::ChunkCount(song_);
  state_ = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(chunkCount_));
  for (int64_t c = 0; c < chunkCount_; ++c) state_[static_cast<size_t>(c)].store(kPending);
}

RenderedSong::RenderedSong(const SongInfo& info, int64_t totalFrames)
    : name_(info.resource), totalFrames_(totalFrames), pending_(std::make_unique<SongInfo>(info)) {
  // ChunkCount takes a Song, so song_ carries just the name and length until Composition()
  // replaces it.
  song_.name = name_;
  song_.totalFrames = totalFrames_;
  samples_ = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(totalFrames_) * 2);
  chunkCount_ = SongRenderer::ChunkCount(song_);
  state_ = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(chunkCount_));
  for (int64_t c = 0; c < chunkCount_; ++c) state_[static_cast<size_t>(c)].store(kPending);
}

// Defined here because the header only forward-declares SongFile, and unique_ptr needs the
// complete type to delete it.
RenderedSong::~RenderedSong() = default;

const Song& RenderedSong::Composition() const {
  std::call_once(composeOnce_, [this] {
    Song song = SongComposer::Compose(*pending_);
    // The length was promised before composing: a song longer than that is cut, a shorter one
    // ends in silence (the catalog gives the composed length, so neither happens in the game).
    song.totalFrames = totalFrames_;
    song_ = std::move(song);
    composed_.store(true, std::memory_order_release);
  });
  return song_;
}

void RenderedSong::SetStored(std::unique_ptr<SongFile> stored) {
  stored_ = std::move(stored);
  storedChecked_ = true;
}

int16_t RenderedSong::ToPcm16(float sample) {
  const float x = sample == sample ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;  // NaN as silence
  return static_cast<int16_t>(std::lrint(x * 32767.0f));
}

// Walks over finished chunks from the end of the gapless prefix, or from frame's own chunk if that
// lies later. With chunks 0, 1 and 3 done, a frame in chunk 1 is ready up to the end of chunk 1,
// and one in chunk 3 up to the end of chunk 3.
int64_t RenderedSong::ReadyFrom(int64_t frame) const {
  if (frame < 0 || frame >= TotalFrames()) return 0;
  const int64_t prefix = FramesReady();
  if (prefix >= TotalFrames()) return TotalFrames() - frame;
  int64_t c = std::max(frame, prefix) / kChunk;
  if (frame >= prefix && state_[static_cast<size_t>(c)].load(std::memory_order_acquire) != kDone) return 0;
  while (c < chunkCount_ && state_[static_cast<size_t>(c)].load(std::memory_order_acquire) == kDone) ++c;
  return std::max<int64_t>(0, std::min(TotalFrames(), c * kChunk) - frame);
}

void RenderedSong::PlayingAt(int64_t frame) { focus_.store(frame, std::memory_order_relaxed); }

void RenderedSong::Prioritise(int64_t frame) {
  focus_.store(std::clamp<int64_t>(frame, 0, TotalFrames()), std::memory_order_relaxed);
  if (wake_) wake_();
}

void RenderedSong::Ask(int64_t begin, int64_t end) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Begin rounds down and end rounds up, so partly covered chunks are rendered whole. A new
    // request replaces the previous range.
    askBegin_ = std::clamp<int64_t>(begin / kChunk, 0, chunkCount_);
    askEnd_ = std::clamp<int64_t>((end + kChunk - 1) / kChunk, askBegin_, chunkCount_);
  }
  // Called after the lock is released, so a callback that claims a chunk at once does not deadlock
  // on mutex_.
  if (wake_) wake_();
}

int64_t RenderedSong::ClaimFrom(int64_t first, int64_t end) {
  for (int64_t c = std::max<int64_t>(first, 0); c < std::min(end, chunkCount_); ++c) {
    if (state_[static_cast<size_t>(c)].load(std::memory_order_relaxed) == kPending) {
      state_[static_cast<size_t>(c)].store(kWorking, std::memory_order_relaxed);
      ++claimed_;
      return c;
    }
  }
  return -1;
}

int64_t RenderedSong::ClaimChunk() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (claimed_ >= chunkCount_) return -1;
  // Prioritise accepts TotalFrames() itself and PlayingAt does not clamp, so the focus is brought
  // back to an existing chunk here.
  const int64_t focus = std::clamp<int64_t>(focus_.load(std::memory_order_relaxed) / kChunk, 0, chunkCount_ - 1);
  const int64_t c = ClaimFrom(focus, focus + kLeadChunks);
  return c >= 0 ? c : ClaimFrom(askBegin_, askEnd_);
}

bool RenderedSong::AllClaimed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return claimed_ >= chunkCount_;
}

bool RenderedSong::RenderClaimed(int64_t chunk, float* scratch) {
  const int64_t first = chunk * kChunk;
  const int64_t frames = std::min(kChunk, TotalFrames() - first);
  int16_t* out = samples_.get() + first * 2;
  if (!stored_ || !stored_->ReadChunk(chunk, out)) {
    SongRenderer::RenderChunk(Composition(), chunk, scratch);
    for (int64_t i = 0; i < frames * 2; ++i) out[i] = ToPcm16(scratch[i]);
    synthesisedFrames_ += frames;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  state_[static_cast<size_t>(chunk)].store(kDone, std::memory_order_release);
  // Chunks can finish out of order: with 0, 1 and 3 done the prefix stays at two chunks, and
  // finishing 2 moves it to four.
  int64_t c = FramesReady() / kChunk;
  while (c < chunkCount_ && state_[static_cast<size_t>(c)].load(std::memory_order_relaxed) == kDone) ++c;
  const int64_t ready = std::min(TotalFrames(), c * kChunk);
  framesReady_.store(ready, std::memory_order_release);
  ready_.notify_all();
  if (ready >= TotalFrames()) stored_.reset();  // everything is in memory: close the file
  return ready >= TotalFrames();
}

bool RenderedSong::WaitReady(int64_t frames, std::chrono::milliseconds timeout) {
  return WaitRange(0, frames, timeout);
}

bool RenderedSong::WaitRange(int64_t begin, int64_t count, std::chrono::milliseconds timeout) {
  begin = std::clamp<int64_t>(begin, 0, TotalFrames());
  count = std::min(count, TotalFrames() - begin);
  if (count <= 0) return true;
  if (ReadyFrom(begin) >= count) return true;
  Ask(begin, begin + count);
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked under the mutex that RenderClaimed holds while publishing, so a
  // wake-up cannot slip in between check and sleep.
  return ready_.wait_for(lock, timeout, [&] { return ReadyFrom(begin) >= count; });
}
