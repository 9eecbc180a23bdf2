#pragma once
// What the mixer outputs, written to a 16-bit stereo WAV file while the game runs (the
// `--record-audio FILE` flag), so a play can be listened to or measured.
//
// The audio thread hands each rendered buffer to Push, which only copies it into a lock-free
// ring; the main thread writes the ring to the file once a frame (Drain). A ring that fills
// (the main thread stalled for seconds) drops what does not fit and counts it. Close writes
// what is left and the header's sizes; it is also done on destruction.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class AudioRecorder {
 public:
  // A recorder writing to `path`, or null with the reason in `error`.
  static std::unique_ptr<AudioRecorder> Open(const std::string& path, std::string& error);
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  // The rate the header gives; set before the first Push (the mixer does when attached).
  void SetSampleRate(int rate) { rate_ = rate; }
  int sampleRate() const { return rate_; }

  // --- audio thread ---
  void Push(const float* stereo, int frames);

  // --- main thread ---
  void Drain();
  // Writes the rest and the header; false when the file could not be written whole.
  bool Close();
  int64_t framesWritten() const { return written_ / 2; }
  int64_t framesDropped() const { return dropped_.load(std::memory_order_relaxed) / 2; }
  const std::string& path() const { return path_; }

 private:
  AudioRecorder(std::FILE* file, std::string path);
  void WriteHeader();

  std::FILE* file_ = nullptr;
  std::string path_;
  int rate_ = 48000;
  std::vector<int16_t> ring_;
  std::atomic<uint64_t> head_{0};  // written by the audio thread
  std::atomic<uint64_t> tail_{0};  // written by the main thread
  std::atomic<uint64_t> dropped_{0};
  std::atomic<bool> closed_{false};
  int64_t written_ = 0;  // samples in the file
  bool failed_ = false;
};
