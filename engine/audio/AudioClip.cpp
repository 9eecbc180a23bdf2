/*
 * Builds audio clips from files, from samples made by code or as views of frames kept elsewhere,
 * and answers which frames may be read now. Loading goes from a resource name to a path, the first
 * four bytes pick the decoder, and the decoder fills storage allocated up front. Producer and
 * readers meet in a few atomics: a ready prefix and one window ahead of it. Samples are written
 * before the ready count is released, so a reader that acquires the count also sees them. A fed
 * clip asks its feed instead. A factory that fails logs an error and returns an empty clip, not
 * null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace {
// An OGG longer than this many seconds is decoded on a worker thread while it already plays.
constexpr int64_t kStreamAboveSeconds = 4;
// At 48000 Hz a chunk is about 85 ms of sound. The ready count rises in steps of at most this
// size, and the worker looks at cancel_ between two of them.
constexpr int kDecodeChunkFrames = 4096;

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter:
// 44 AC 00 00 (hex) gives 44100.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// On failure `out` keeps what it held.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  const std::optional<std::string> bytes = RegularFile::Read(path);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return true;
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }
}  // namespace

AudioClip::AudioClip(std::string name, int64_t frames, int channels, int frequency, bool allocate)
    : name_(std::move(name)), frames_(std::max<int64_t>(frames, 0)), channels_(channels), frequency_(frequency) {
  // The two spare samples keep the block non-empty for a clip of 0 frames; 10 stereo frames get 22
  // floats. Views pass allocate = false because their samples belong to someone else.
  if (allocate) data_.reset(new float[size_t(frames_ * channels_) + 2]);  // filled before marked ready
}

std::shared_ptr<AudioClip> AudioClip::CreateProgressiveView(std::string name, int64_t frames, int channels,
                                                            int frequency, const float* data,
                                                            std::shared_ptr<const void> owner) {
  if (!data || frames <= 0 || channels < 1 || channels > 2 || frequency <= 0) {
    Log::Error("AudioClip: bad view for " + name);
    return Empty(std::move(name));
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency, false));
  // Set before the clip is handed out, so no other thread can see it without its samples. From
  // here data() returns the view, and writableData() returns null.
  clip->view_ = data;
  clip->owner_ = std::move(owner);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFedView(std::string name, int64_t frames, int channels, int frequency,
                                                    const int16_t* pcm, std::shared_ptr<ClipFeed> feed) {
  if (!pcm || !feed || frames <= 0 || channels < 1 || channels > 2 || frequency <= 0) {
    Log::Error("AudioClip: bad view for " + name);
    return Empty(std::move(name));
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency, false));
  // A non-null pcm16_ is what sends the mixer down its 16-bit path; data() stays null for such a
  // clip.
  clip->pcm16_ = pcm;
  clip->feed_ = std::move(feed);
  return clip;
}

int64_t AudioClip::framesReady() const {
  // Capped at the clip's length, so ready() compares like with like. The window is not counted
  // here, because this is the run that starts at frame 0.
  if (feed_) return std::min(frames_, feed_->ReadyFrom(0));
  return ready_.load(std::memory_order_acquire);
}

int64_t AudioClip::ReadyEnd(int64_t frame) const {
  // There is nothing to read at or past the end: frame 100 of a 100-frame clip returns 100, an
  // empty run.
  if (frame < 0 || frame >= frames_) return std::max<int64_t>(frame, 0);
  if (feed_) return std::min(frames_, frame + feed_->ReadyFrom(frame));
  const int64_t ready = ready_.load(std::memory_order_acquire);
  if (ready >= frames_) return frames_;
  const int64_t wb = windowBegin_.load(std::memory_order_acquire);
  const int64_t we = windowEnd_.load(std::memory_order_acquire);
  // The window lengthens the run only if it touches the prefix. With 300 frames ready and a window
  // of 200 to 800, frame 100 gives 800; with a window of 500 to 800 there is a gap, and it gives
  // 300.
  if (frame < ready) return (we > ready && wb <= ready) ? we : ready;
  // A frame beyond the prefix can still lie in the window, and then the run ends where the window
  // does.
  if (frame >= wb && frame < we) return we;
  return frame;
}

void AudioClip::NotePlaying(int64_t frame) const {
  if (feed_) feed_->PlayingAt(frame);
}

void AudioClip::Request(int64_t frame) const {
  // The clamp allows frames_ itself, so a request past the end reaches the feed as the end of the
  // clip.
  if (feed_) feed_->Want(std::clamp<int64_t>(frame, 0, frames_));
}

AudioClip::~AudioClip() {
  // The flag has to be set before the join, or the join would last until the whole file is
  // decoded. The join has to finish before the members go, because the worker writes through a raw
  // pointer to this clip.
  cancel_ = true;
  if (producer_.joinable()) producer_.join();
}

std::shared_ptr<AudioClip> AudioClip::Empty(std::string name) {
  // Mono at 48000 Hz is a valid format, so code that divides by the rate needs no special case.
  // With 0 frames the clip counts as ready at once.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), 0, 1, 48000));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t frames, int channels, int frequency,
                                             const float* data) {
  if (frames < 0 || channels < 1 || channels > 2 || frequency < 1000 || frequency > 384000 || (frames > 0 && !data)) {
    Log::Error("AudioClip: bad PCM for " + name);
    return Empty(std::move(name));
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency));
  // The samples are copied, so the caller may free `data` as soon as this returns.
  std::memcpy(clip->data_.get(), data, size_t(frames * channels) * sizeof(float));
  clip->ready_.store(frames, std::memory_order_release);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateProgressive(std::string name, int64_t frames, int channels, int frequency) {
  if (frames < 0 || channels < 1 || channels > 2 || frequency < 1000 || frequency > 384000) {
    Log::Error("AudioClip: bad format for " + name);
    return Empty(std::move(name));
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency));
}

void AudioClip::Write(int64_t firstFrame, const float* data, int64_t count) {
  if (view_ || !data_) return;  // a view's frames belong to its producer
  // A block that does not fit is refused whole, not cut: 10 frames at frame 995 of a 1000-frame
  // clip write nothing.
  if (firstFrame < 0 || count <= 0 || firstFrame + count > frames_) return;
  if (firstFrame < ready_.load(std::memory_order_relaxed)) return;  // ready frames are read-only
  const int64_t wb = windowBegin_.load(std::memory_order_relaxed), we = windowEnd_.load(std::memory_order_relaxed);
  // Both ranges exclude their end. With a window of 500 to 800, writing 400 to 500 is allowed,
  // while 400 to 501 overlaps it and is dropped.
  if (firstFrame < we && firstFrame + count > wb) return;  // nor are the window's
  std::memcpy(data_.get() + firstFrame * channels_, data, size_t(count * channels_) * sizeof(float));
}

void AudioClip::MarkWindowReady(int64_t begin, int64_t end) {
  if (feed_) return;
  // Clamping `end` against the new `begin` means a reversed range becomes an empty one. In a
  // 1000-frame clip, 900 to 1200 becomes 900 to 1000.
  begin = std::clamp<int64_t>(begin, 0, frames_);
  end = std::clamp<int64_t>(end, begin, frames_);
  // The end is published last so that a reader never sees a window wider than what was written.
  if (windowEnd_.load(std::memory_order_relaxed) <= windowBegin_.load(std::memory_order_relaxed) ||
      begin != windowBegin_.load(std::memory_order_relaxed)) {
    windowEnd_.store(begin, std::memory_order_release);
    windowBegin_.store(begin, std::memory_order_release);
  }
  if (end > windowEnd_.load(std::memory_order_relaxed)) windowEnd_.store(end, std::memory_order_release);
}

void AudioClip::MarkReady(int64_t frames) {
  if (feed_) return;  // the feed says what is ready
  frames = std::min(frames, frames_);
  // The release store makes the samples written before it visible to a reader that acquires the
  // count. A lower count is ignored, since frames once ready may already be playing.
  if (frames > ready_.load(std::memory_order_relaxed)) ready_.store(frames, std::memory_order_release);
}

// Decoders. Each returns a clip or logs one error line and returns an empty one.
struct AudioClipLoader {
  static std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& path, const std::string& why) {
    Log::Error("AudioClip: cannot load " + path + ": " + why);
    return AudioClip::Empty(name);
  }

  static std::shared_ptr<AudioClip> Wav(const std::string& name, const std::string& path,
                                        const std::vector<uint8_t>& bytes) {
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
      return Fail(name, path, "not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t at = 12;
    // The loop needs a full 8-byte chunk header, which also keeps the subtraction for `avail` from
    // going below zero.
    while (at + 8 <= n) {
      const uint32_t size = U32(b + at + 4);
      const uint8_t* body = b + at + 8;
      const size_t avail = n - at - 8;
      if (std::memcmp(b + at, "fmt ", 4) == 0) {
        if (size < 16 || avail < 16) return Fail(name, path, "short format chunk");
        format = U16(body);
        channels = U16(body + 2);
        rate = int(U32(body + 4));
        bits = U16(body + 14);
        // 0xFFFE marks the extensible WAV header; the real format code is then in the first two
        // bytes of the sub-format field, 24 bytes into the chunk.
        if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);
      } else if (std::memcmp(b + at, "data", 4) == 0) {
        pcm = body;
        // A file cut short, or one with an oversized length field, yields the samples that are
        // there.
        pcmBytes = std::min<size_t>(size, avail);
      }
      // Chunks are padded to an even length without counting the pad byte: a chunk of size 5 moves
      // on by 8 + 5 + 1 = 14.
      at += 8 + size_t(size) + (size & 1);
    }
    if (!pcm || channels == 0) return Fail(name, path, "no format or data chunk");
    if (channels < 1 || channels > 2) return Fail(name, path, "unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 384000) return Fail(name, path, "unsupported sample rate " + std::to_string(rate));
    const bool isFloat = format == 3 && bits == 32;
    const bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) return Fail(name, path, "unsupported sample format");
    const size_t bytesPerSample = size_t(bits / 8);
    // Only whole frames count: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
    const int64_t frames = int64_t(pcmBytes / (bytesPerSample * size_t(channels)));
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(name, frames, channels, rate));
    float* out = clip->data_.get();
    const size_t count = size_t(frames * channels);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* s = pcm + i * bytesPerSample;
      float v = 0;
      if (isFloat) {
        std::memcpy(&v, s, 4);
        // The test is negated because any comparison with NaN is false; the plain opposite test
        // would let NaN through into the mix.
        if (!(v >= -4.0f && v <= 4.0f)) v = 0;  // NaN or junk
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about
        // 0.992.
        v = (float(s[0]) - 128.0f) / 128.0f;
      } else if (bits == 16) {
        v = float(int16_t(U16(s))) / 32768.0f;
      } else if (bits == 24) {
        // The three bytes go into the top of the word so that the shift back down carries the
        // sign: FF FF FF becomes -1.
        const int32_t x = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
        v = float(x) / 8388608.0f;
      } else {
        v = float(double(int32_t(U32(s))) / 2147483648.0);
      }
      out[i] = v;
    }
    clip->ready_.store(frames, std::memory_order_release);
    return clip;
  }

  static std::shared_ptr<AudioClip> Ogg(const std::string& name, const std::string& path,
                                        std::shared_ptr<std::vector<uint8_t>> bytes) {
    int err = 0;
    // The decoder reads from `bytes` in place, so the vector has to outlive it. From here every
    // way out has to close `v`, either directly or through FinishDecode.
    stb_vorbis* v = stb_vorbis_open_memory(bytes->data(), int(bytes->size()), &err, nullptr);
    if (!v) return Fail(name, path, "not a readable OGG Vorbis file (error " + std::to_string(err) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int64_t frames = int64_t(stb_vorbis_stream_length_in_samples(v));
    if (info.channels < 1 || frames <= 0 || info.sample_rate < 1000) {
      stb_vorbis_close(v);
      return Fail(name, path, "OGG stream has no samples");
    }
    const int channels = std::min(info.channels, 2);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(name, frames, channels, int(info.sample_rate)));
    // The first chunk is decoded here so that a broken stream fails now, not while playing.
    if (!DecodeChunk(clip.get(), v, info.channels)) {
      stb_vorbis_close(v);
      return Fail(name, path, "OGG stream cannot be decoded");
    }
    // Short sounds are complete on return: at 44100 Hz that means up to 176400 frames.
    if (frames <= kStreamAboveSeconds * int64_t(info.sample_rate)) {
      while (!clip->ready() && DecodeChunk(clip.get(), v, info.channels)) {
      }
      FinishDecode(clip.get(), v, path);
      return clip;
    }
    AudioClip* raw = clip.get();
    const int fileChannels = info.channels;
    // The worker holds a raw pointer, as a shared one would keep the clip alive while it decodes;
    // the destructor joins the thread instead. It takes its own reference to `bytes`, since the
    // caller's goes away, and from here on it alone uses `v`.
    clip->producer_ = std::thread([raw, v, fileChannels, bytes, path] {
      while (!raw->cancel_.load(std::memory_order_relaxed) && !raw->ready() && DecodeChunk(raw, v, fileChannels)) {
      }
      FinishDecode(raw, v, path);
    });
    return clip;
  }

  // Decodes up to one chunk after the ready frames. False at the end of the stream or on error.
  static bool DecodeChunk(AudioClip* clip, stb_vorbis* v, int fileChannels) {
    const int64_t at = clip->ready_.load(std::memory_order_relaxed);
    // The last chunk is shorter: with 8192 of 10000 frames ready it asks for 1808, so the decoder
    // cannot write past the storage.
    const int64_t want = std::min<int64_t>(kDecodeChunkFrames, clip->frames_ - at);
    if (want <= 0) return false;
    (void)fileChannels;  // stb_vorbis folds extra channels into the ones asked for
    float* dst = clip->data_.get() + at * clip->channels_;
    // The size passed in counts floats, while the result counts frames per channel; that is why
    // only the first is multiplied by the channels.
    const int got = stb_vorbis_get_samples_float_interleaved(v, clip->channels_, dst, int(want) * clip->channels_);
    if (got <= 0) return false;
    clip->ready_.store(at + got, std::memory_order_release);
    return true;
  }

  // A stream that ended early leaves silence after what was decoded, so playback never waits.
  static void FinishDecode(AudioClip* clip, stb_vorbis* v, const std::string& path) {
    stb_vorbis_close(v);
    // A cancelled clip is being destroyed, so its missing frames are not an error.
    if (!clip->ready() && !clip->cancel_.load()) {
      Log::Error("AudioClip: " + path + " ended early at frame " + std::to_string(clip->framesReady()));
      clip->ready_.store(clip->frames_, std::memory_order_release);
    }
  }
};

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name) {
  if (name.empty()) name = StemOf(path);
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!ReadFile(path, *bytes)) return AudioClipLoader::Fail(name, path, "missing or unreadable file");
  // The content decides, not the extension, so a WAV file named .ogg still loads. The size test
  // keeps the comparison inside the buffer.
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0) return AudioClipLoader::Ogg(name, path, bytes);
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "RIFF", 4) == 0) return AudioClipLoader::Wav(name, path, *bytes);
  return AudioClipLoader::Fail(name, path, "neither WAV nor OGG");
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourceName) {
  auto file = Resources::FindFile(resourceName, {".ogg", ".wav"});
  // The clip is named by the last part only: "Music/aurora" becomes "aurora".
  const std::string name = StemOf(resourceName);
  if (!file) {
    Log::Error("AudioClip: no audio resource " + resourceName + " (.ogg or .wav) under " + Resources::Root());
    return Empty(name);
  }
  return LoadFile(*file, name);
}
