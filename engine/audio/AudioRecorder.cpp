/*
 * Converts the mixer's float stereo to 16-bit samples in a ring and moves them from there into a
 * WAV file. Push advances head_ and Drain advances tail_; both are running sample counts, masked
 * only for indexing, so their difference is what waits to be written. Open writes a provisional
 * header with no data length, and Close writes it again with the final sizes and rate.
 */
#include "engine/audio/AudioRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace {
// Must stay a power of two, since Push and Drain wrap their indices with size - 1 as a mask.
constexpr size_t kRingSamples = size_t(1) << 21;  // ~21 s of 48 kHz stereo

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xff);
  p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

std::unique_ptr<AudioRecorder> AudioRecorder::Open(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<AudioRecorder> r(new AudioRecorder(f, path));
  r->WriteHeader();
  return r;
}

AudioRecorder::AudioRecorder(std::FILE* file, std::string path)
    : file_(file), path_(std::move(path)), ring_(kRingSamples, 0) {}

AudioRecorder::~AudioRecorder() { Close(); }

void AudioRecorder::WriteHeader() {
  unsigned char h[44];
  // written_ counts samples of two bytes: one second at 48000 Hz is 96000 samples, so 192000 data
  // bytes and a RIFF size of 192036. The cap keeps 36 + data within 32 bits.
  const uint32_t data = uint32_t(std::min<int64_t>(written_ * 2, 0xffffffffLL - 36));
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, 2);  // stereo
  Put32(h + 24, uint32_t(rate_));
  Put32(h + 28, uint32_t(rate_) * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
  std::fseek(file_, 0, SEEK_END);
}

void AudioRecorder::Push(const float* stereo, int frames) {
  if (closed_.load(std::memory_order_acquire)) return;
  const uint64_t head = head_.load(std::memory_order_relaxed);
  const uint64_t tail = tail_.load(std::memory_order_acquire);
  const uint64_t want = uint64_t(frames) * 2;
  const uint64_t room = ring_.size() - (head - tail);
  // Takes whole frames only, so left and right stay in step after a drop: with room for 6 of 8
  // samples, 6 go in and 2 count as dropped, which is one frame.
  const uint64_t n = std::min(want, room - room % 2);
  const size_t mask = ring_.size() - 1;
  for (uint64_t i = 0; i < n; ++i) {
    const float s = std::clamp(stereo[i], -1.0f, 1.0f);
    ring_[size_t((head + i) & mask)] = int16_t(std::lround(s * 32767.0f));
  }
  // Release makes the samples visible to Drain before the new head is.
  head_.store(head + n, std::memory_order_release);
  if (n < want) dropped_.fetch_add(want - n, std::memory_order_relaxed);
}

void AudioRecorder::Drain() {
  if (!file_) return;
  const uint64_t head = head_.load(std::memory_order_acquire);
  uint64_t tail = tail_.load(std::memory_order_relaxed);
  const size_t mask = ring_.size() - 1;
  unsigned char buf[8192];
  while (tail < head) {
    const uint64_t n = std::min<uint64_t>(head - tail, sizeof buf / 2);
    for (uint64_t i = 0; i < n; ++i) Put16(buf + 2 * i, uint16_t(ring_[size_t((tail + i) & mask)]));
    if (std::fwrite(buf, 2, size_t(n), file_) != size_t(n)) failed_ = true;
    tail += n;
    written_ += int64_t(n);
  }
  tail_.store(tail, std::memory_order_release);
}

bool AudioRecorder::Close() {
  if (!file_) return !failed_;
  closed_.store(true, std::memory_order_release);
  // Draining first brings written_ up to date for the header's sizes.
  Drain();
  WriteHeader();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (const int64_t lost = framesDropped())
    Log::Warning("Audio: the recording " + path_ + " lost " + std::to_string(lost) + " frames (the game stalled)");
  if (failed_) Log::Error("Audio: the recording " + path_ + " could not be written whole");
  return !failed_;
}
