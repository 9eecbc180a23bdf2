#pragma once
// Sampled audio: interleaved frames at the clip's own rate, 1 or 2 channels, held as float or,
// for a fed view, as 16-bit PCM.
//
// A clip is made four ways:
//  - decoded from a WAV or OGG file (Load, LoadFile). A missing or corrupt file gives an empty
//    clip (frames() == 0) and one error line; never an exception.
//  - from PCM made by code (Create).
//  - progressively (CreateProgressive): the length is known up front and the storage is
//    allocated at once; a producer thread fills frames in order and publishes how many are
//    ready (Write + MarkReady). The mixer plays only ready frames and waits, silent, at the
//    first frame that is not ready yet. OGG files longer than a few seconds load this way,
//    decoded on a worker thread owned by the clip.
//  - as a fed view (CreateFedView): 16-bit frames made and owned by a ClipFeed, which says
//    which frames are ready (any runs of them, not only a prefix) and hears where the clip
//    plays and which position is wanted next.
//
// Clips are shared (std::shared_ptr) and immutable once ready; the audio callback reads them
// through raw pointers kept alive by the mixer.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ClipFeed.h"

class AudioClip {
 public:
  // PCM made by code: `data` holds frames * channels interleaved samples in -1..1.
  static std::shared_ptr<AudioClip> Create(std::string name, int64_t frames, int channels, int frequency,
                                           const float* data);
  // Storage for `frames` frames, none ready yet. The producer calls Write and MarkReady.
  static std::shared_ptr<AudioClip> CreateProgressive(std::string name, int64_t frames, int channels, int frequency);
  // Frames produced elsewhere and read in place: `data` holds frames * channels interleaved
  // samples and stays valid while `owner` lives (the clip keeps it). The producer publishes its
  // progress with MarkReady and MarkWindowReady; Write is refused.
  static std::shared_ptr<AudioClip> CreateProgressiveView(std::string name, int64_t frames, int channels, int frequency,
                                                          const float* data, std::shared_ptr<const void> owner);
  // 16-bit frames made by `feed` and read in place: `pcm` holds frames * channels interleaved
  // samples (full scale 32767) and stays valid while `feed` lives (the clip keeps it).
  static std::shared_ptr<AudioClip> CreateFedView(std::string name, int64_t frames, int channels, int frequency,
                                                  const int16_t* pcm, std::shared_ptr<ClipFeed> feed);
  // A resource by name without extension ("Music/aurora" -> <root>/Music/aurora.ogg or .wav).
  static std::shared_ptr<AudioClip> Load(const std::string& resourceName);
  // A file by path; the format is read from its first bytes.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string name = {});
  // An empty clip (no frames) under a name.
  static std::shared_ptr<AudioClip> Empty(std::string name);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int64_t frames() const { return frames_; }
  int64_t samples() const { return frames_; }  // per channel, as the game counts them
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.0f; }
  bool empty() const { return frames_ == 0; }

  // Frames that may be read from the start without a gap; rises to frames(). Any thread.
  int64_t framesReady() const;
  bool ready() const { return framesReady() >= frames_; }

  // Producer thread: copies `count` frames at `firstFrame` (must not be ready yet).
  void Write(int64_t firstFrame, const float* data, int64_t count);
  // Producer thread: the first `frames` frames are written. Never lowers the count.
  void MarkReady(int64_t frames);
  // Producer thread: frames [begin, end) are written too, ahead of the ready prefix (a song's
  // preview, rendered from its chorus first). The window only grows; once the prefix reaches
  // it, MarkReady covers it. Frames inside the window are read-only from then on.
  void MarkWindowReady(int64_t begin, int64_t end);
  // Whether frames [frame, frame + 1] may be read (what the mixer interpolates). Any thread.
  bool FramePairReady(int64_t frame) const {
    const int64_t end = ReadyEnd(frame);
    return frame + 1 < end || (end >= frames_ && frame < end);
  }
  // The end (exclusive) of the run of ready frames that holds `frame`; `frame` itself when it
  // is not ready. Any thread, lock-free.
  int64_t ReadyEnd(int64_t frame) const;
  // Frames ready from `frame` on without a gap (0 when it is not ready). Any thread.
  int64_t ReadyFrom(int64_t frame) const { return std::max<int64_t>(0, ReadyEnd(frame) - frame); }
  // The mixer plays this clip at `frame` (audio thread, once per buffer). Lock-free.
  void NotePlaying(int64_t frame) const;
  // Frames from `frame` on are wanted next: a fed clip's producer makes them first. Main thread.
  void Request(int64_t frame) const;
  // Direct access to the storage for a producer writing in place (frames not yet ready only);
  // null for a view.
  float* writableData() { return view_ ? nullptr : data_.get(); }

  // Interleaved float samples; only ready frames are valid. Null for a 16-bit clip.
  const float* data() const { return view_ ? view_ : data_.get(); }
  // Interleaved 16-bit samples of a fed view (null otherwise); only ready frames are valid.
  const int16_t* pcm16() const { return pcm16_; }
  bool isPcm16() const { return pcm16_ != nullptr; }

 private:
  AudioClip(std::string name, int64_t frames, int channels, int frequency, bool allocate = true);
  friend struct AudioClipLoader;

  std::string name_;
  int64_t frames_ = 0;
  int channels_ = 1;
  int frequency_ = 48000;
  std::unique_ptr<float[]> data_;
  const float* view_ = nullptr;     // a view's samples, kept alive by owner_
  const int16_t* pcm16_ = nullptr;  // a fed view's samples, kept alive by feed_
  std::shared_ptr<const void> owner_;
  std::shared_ptr<ClipFeed> feed_;
  std::atomic<int64_t> ready_{0};
  std::atomic<int64_t> windowBegin_{0};
  std::atomic<int64_t> windowEnd_{0};
  std::atomic<bool> cancel_{false};
  std::thread producer_;  // a decoder filling this clip, joined on destruction
};
