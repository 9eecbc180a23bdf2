#include "content/RenderedSong.h"

#include <algorithm>

#include "content/SongRenderer.h"

RenderedSong::RenderedSong(Song song) : song_(std::move(song)) {
  samples_ = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(song_.totalFrames) * 2);
  chunkCount_ = SongRenderer::ChunkCount(song_);
  state_ = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(chunkCount_));
  for (int64_t c = 0; c < chunkCount_; ++c) state_[static_cast<size_t>(c)].store(kPending);
}

int64_t RenderedSong::ReadyFrom(int64_t frame) const {
  if (frame < 0 || frame >= TotalFrames()) return 0;
  int64_t c = frame / SongRenderer::kChunkFrames;
  while (c < chunkCount_ && state_[static_cast<size_t>(c)].load(std::memory_order_acquire) == kDone) ++c;
  return std::max<int64_t>(0, std::min(TotalFrames(), c * SongRenderer::kChunkFrames) - frame);
}

void RenderedSong::Prioritise(int64_t frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  priorityChunk_ = std::clamp<int64_t>(frame / SongRenderer::kChunkFrames, 0, std::max<int64_t>(0, chunkCount_ - 1));
}

int64_t RenderedSong::ClaimChunk() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (claimed_ >= chunkCount_) return -1;
  for (int64_t i = 0; i < chunkCount_; ++i) {
    int64_t c = (priorityChunk_ + i) % chunkCount_;
    if (state_[static_cast<size_t>(c)].load(std::memory_order_relaxed) == kPending) {
      state_[static_cast<size_t>(c)].store(kWorking, std::memory_order_relaxed);
      ++claimed_;
      return c;
    }
  }
  return -1;
}

void RenderedSong::RenderClaimed(int64_t chunk) {
  SongRenderer::RenderChunk(song_, chunk, samples_.get() + chunk * SongRenderer::kChunkFrames * 2);
  std::lock_guard<std::mutex> lock(mutex_);
  state_[static_cast<size_t>(chunk)].store(kDone, std::memory_order_release);
  int64_t c = framesReady.load(std::memory_order_relaxed) / SongRenderer::kChunkFrames;
  while (c < chunkCount_ && state_[static_cast<size_t>(c)].load(std::memory_order_relaxed) == kDone) ++c;
  framesReady.store(std::min(TotalFrames(), c * SongRenderer::kChunkFrames), std::memory_order_release);
  ready_.notify_all();
}

bool RenderedSong::WaitReady(int64_t frames, std::chrono::milliseconds timeout) const {
  frames = std::min(frames, TotalFrames());
  std::unique_lock<std::mutex> lock(mutex_);
  return ready_.wait_for(lock, timeout, [&] { return framesReady.load(std::memory_order_acquire) >= frames; });
}

bool RenderedSong::WaitRange(int64_t begin, int64_t count, std::chrono::milliseconds timeout) const {
  begin = std::clamp<int64_t>(begin, 0, TotalFrames());
  count = std::min(count, TotalFrames() - begin);
  if (count <= 0) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  return ready_.wait_for(lock, timeout, [&] { return ReadyFrom(begin) >= count; });
}
