/*
 * Mixes voices into interleaved stereo on the audio thread while the main thread steers them
 * without a mutex. Main-thread calls become numbered commands in a queue; Render applies them,
 * mixes, publishes the voices that play or changed, and last of all reports the highest number
 * applied. Collect relies on that number to drop replaced clips and give voices back, and it also
 * moves on commands that did not fit the queue, so it has to be called regularly. Status and
 * RecentOutput read published copies, not the audio thread's own state.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/MasterBus.h"
#include "engine/core/Log.h"

namespace {
// Masking with kRecent - 1 then replaces a modulo, and it stays right when the 32-bit head wraps.
// At 48000 Hz the history covers about 21 ms.
constexpr int kRecent = 1024;  // power of two
}

struct AudioMixer::Command {
  enum Type : uint8_t { SetClip, Play, Pause, Resume, Stop, Seek, Params };
  Type type = Params;
  int voice = 0;
  uint64_t seq = 0;
  // A raw pointer: ownership stays in MainSide, so the audio thread never frees a clip.
  AudioClip* clip = nullptr;
  // In a Play command a negative value means go on from the voice's current position.
  double position = -1;
  uint32_t seekGen = 0;
  VoiceParams params;
};

// Audio-thread state of a voice.
struct AudioMixer::Voice {
  AudioClip* clip = nullptr;
  VoiceState state = VoiceState::Stopped;
  double position = 0;
  VoiceParams params;
  uint64_t seq = 0;
  // Copied from the command that last set the position and published beside it, so a caller can
  // tell whether a status already reflects its own seek.
  uint32_t seekGen = 0;
  // Counts natural ends only; SetClip, Stop, Seek and a Play with a position set it back to 0.
  int64_t endCount = 0;
  bool dirty = true;     // publish even when not playing
  bool runFresh = true;  // the next buffer played starts a new unbroken stretch
  double runStart = 0;
  // True once the history holds only zeros, so an idle voice does not clear it again in each
  // buffer.
  bool recentSilent = true;
  uint32_t recentHead = 0;
};

// Written by the audio thread once per buffer, read by the main thread (a sequence lock).
struct alignas(64) AudioMixer::Published {
  // Odd while the audio thread is writing. The sample history and its head are outside this check
  // and are read without a retry.
  std::atomic<uint32_t> version{0};
  std::atomic<uint64_t> seq{0};
  std::atomic<uint32_t> seekGen{0};
  std::atomic<uint8_t> state{0};
  std::atomic<uint8_t> loop{0};
  std::atomic<double> position{0};
  std::atomic<double> advanced{0};
  std::atomic<double> time{0};
  std::atomic<double> bufferSeconds{0};
  std::atomic<double> runStart{0};
  std::atomic<int64_t> clipFrames{0};
  std::atomic<int64_t> endCount{0};
  std::atomic<uint32_t> recentHead{0};
  std::atomic<float> recent[kRecent];
};

// Main-thread bookkeeping of a voice.
struct AudioMixer::MainSide {
  bool inUse = false;
  bool autoRelease = false;
  bool releasing = false;
  uint64_t lastSent = 0;
  // Number of the command that took the clip away; the voice is free once that one is applied.
  uint64_t releaseSeq = 0;
  std::shared_ptr<AudioClip> clip;
  // Each clip is paired with the number of the command that replaced it.
  std::vector<std::pair<uint64_t, std::shared_ptr<AudioClip>>> retired;  // freed once applied
};

double VoiceStatus::PositionAt(double now) const {
  if (state != VoiceState::Playing || bufferSeconds <= 0) return position;
  // A buffer stamped in the future (filled ahead of play) is extrapolated backwards from
  // its head, at most by its own length.
  if (loop) {
    const double f = std::clamp((now - time) / bufferSeconds, -1.0, 1.0);
    // With a buffer that began at 1000 and advanced 256, a time halfway through gives 1128, and
    // half a buffer before it gives 872. Just after the loop start the backward estimate stops at
    // 0.
    double p = std::max(0.0, position + f * advanced);
    if (clipFrames > 0 && p >= double(clipFrames)) p = std::fmod(p, double(clipFrames));
    return p;
  }
  const double f = std::min((now - time) / bufferSeconds, 1.0);
  // Going backwards, the estimate may not pass the start of the unbroken stretch: position 1000,
  // advance 256 and runStart 900 give 900 one buffer earlier, not 744. The inner min covers a
  // runStart that lies after the position.
  return std::max({0.0, std::min(runStart, position), position + f * advanced});
}

AudioMixer::AudioMixer(const AudioConfig& config) : config_(config) {
  // The limits apply to the mixer's own copy of the config, and the sizes allocated below rely on
  // them.
  config_.sampleRate = std::clamp(config_.sampleRate, 8000, 192000);
  config_.bufferFrames = std::clamp(config_.bufferFrames, 16, 8192);
  config_.maxVoices = std::clamp(config_.maxVoices, 1, 1024);
  config_.commandCapacity = std::max(config_.commandCapacity, 64);
  queue_ = std::make_unique<SpscQueue<Command>>(size_t(config_.commandCapacity));
  overflow_ = std::make_unique<std::vector<Command>>();
  voices_ = std::make_unique<Voice[]>(size_t(config_.maxVoices));
  published_ = std::make_unique<Published[]>(size_t(config_.maxVoices));
  bus_ = std::make_unique<MasterBus>(config_.sampleRate);
  main_ = std::make_unique<MainSide[]>(size_t(config_.maxVoices));
  for (int i = 0; i < config_.maxVoices; ++i)
    for (auto& r : published_[size_t(i)].recent) r.store(0, std::memory_order_relaxed);
}

AudioMixer::~AudioMixer() = default;

int AudioMixer::AcquireVoice() {
  for (int i = 0; i < config_.maxVoices; ++i) {
    MainSide& m = main_[size_t(i)];
    if (!m.inUse) {
      m.inUse = true;
      m.autoRelease = m.releasing = false;
      return i;
    }
  }
  if (!warnedFull_) Log::Warning("AudioMixer: all " + std::to_string(config_.maxVoices) + " voices are in use");
  // One warning is enough until Collect has freed a voice, which clears this flag.
  warnedFull_ = true;
  return -1;
}

void AudioMixer::ReleaseVoice(int voice) {
  if (voice < 0 || voice >= config_.maxVoices || !main_[size_t(voice)].inUse) return;
  MainSide& m = main_[size_t(voice)];
  // The voice stays in use until this command is applied, so a new owner cannot get it while the
  // audio thread may still be reading the old clip.
  m.releaseSeq = SetClip(voice, nullptr);
  m.releasing = true;
  m.autoRelease = false;
}

void AudioMixer::ReleaseWhenDone(int voice) {
  // Only a mark; Collect does the release once the voice has stopped.
  if (voice >= 0 && voice < config_.maxVoices) main_[size_t(voice)].autoRelease = true;
}

uint64_t AudioMixer::Send(Command c) {
  if (c.voice < 0 || c.voice >= config_.maxVoices) return 0;
  // Numbers are given out in sending order, and the queue keeps that order, so "applied up to n"
  // also covers all earlier commands.
  c.seq = nextSeq_++;
  main_[size_t(c.voice)].lastSent = c.seq;
  // Commands wait in order behind any that did not fit last time.
  if (!overflow_->empty() || !queue_->TryPush(c)) overflow_->push_back(c);
  return c.seq;
}

uint64_t AudioMixer::SetClip(int voice, std::shared_ptr<AudioClip> clip, uint32_t seekGen) {
  if (voice < 0 || voice >= config_.maxVoices) return 0;
  Command c;
  c.type = Command::SetClip;
  c.voice = voice;
  c.seekGen = seekGen;
  // The clip itself is kept alive by `m.clip` below, for as long as the audio thread can reach
  // this pointer.
  c.clip = clip.get();
  const uint64_t seq = Send(c);
  MainSide& m = main_[size_t(voice)];
  // The old clip cannot be dropped here: the audio thread may be in the middle of a buffer with it
  // until command `seq` is applied.
  if (m.clip) m.retired.emplace_back(seq, std::move(m.clip));
  m.clip = std::move(clip);
  return seq;
}

uint64_t AudioMixer::Play(int voice, double startFrame, uint32_t seekGen) {
  Command c;
  c.type = Command::Play;
  c.voice = voice;
  c.seekGen = seekGen;
  c.position = startFrame;
  return Send(c);
}

uint64_t AudioMixer::Pause(int voice) {
  Command c;
  c.type = Command::Pause;
  c.voice = voice;
  return Send(c);
}

uint64_t AudioMixer::Resume(int voice) {
  Command c;
  c.type = Command::Resume;
  c.voice = voice;
  return Send(c);
}

// Unlike Pause, this also rewinds to frame 0, and Resume does not start the voice again.
uint64_t AudioMixer::Stop(int voice, uint32_t seekGen) {
  Command c;
  c.type = Command::Stop;
  c.voice = voice;
  c.seekGen = seekGen;
  return Send(c);
}

uint64_t AudioMixer::Seek(int voice, double frame, uint32_t seekGen) {
  Command c;
  c.type = Command::Seek;
  c.voice = voice;
  c.position = std::max(frame, 0.0);
  c.seekGen = seekGen;
  return Send(c);
}

uint64_t AudioMixer::SetParams(int voice, const VoiceParams& params) {
  Command c;
  c.type = Command::Params;
  c.voice = voice;
  c.params = params;
  // A pitch of at least 0.5 keeps the position moving forward.
  c.params.pitch = std::clamp(params.pitch, 0.5f, 3.0f);
  c.params.pan = std::clamp(params.pan, -1.0f, 1.0f);
  c.params.volume = std::max(params.volume, 0.0f);
  return Send(c);
}

VoiceStatus AudioMixer::Status(int voice) const {
  VoiceStatus s;
  if (voice < 0 || voice >= config_.maxVoices) return s;
  const Published& p = published_[size_t(voice)];
  for (;;) {
    const uint32_t v1 = p.version.load(std::memory_order_acquire);
    // A write is under way, so try again. Only the reader repeats; the audio thread never waits
    // for it.
    if (v1 & 1u) continue;
    s.seq = p.seq.load(std::memory_order_relaxed);
    s.seekGen = p.seekGen.load(std::memory_order_relaxed);
    s.state = VoiceState(p.state.load(std::memory_order_relaxed));
    s.loop = p.loop.load(std::memory_order_relaxed) != 0;
    s.position = p.position.load(std::memory_order_relaxed);
    s.advanced = p.advanced.load(std::memory_order_relaxed);
    s.time = p.time.load(std::memory_order_relaxed);
    s.bufferSeconds = p.bufferSeconds.load(std::memory_order_relaxed);
    s.runStart = p.runStart.load(std::memory_order_relaxed);
    s.clipFrames = p.clipFrames.load(std::memory_order_relaxed);
    s.endCount = p.endCount.load(std::memory_order_relaxed);
    // Keeps the loads above from moving past the second look at the version. If the version
    // changed meanwhile, the fields may come from two buffers and are read again.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (p.version.load(std::memory_order_relaxed) == v1) return s;
  }
}

uint64_t AudioMixer::lastSent(int voice) const {
  return voice >= 0 && voice < config_.maxVoices ? main_[size_t(voice)].lastSent : 0;
}

const std::shared_ptr<AudioClip>& AudioMixer::clip(int voice) const {
  // Gives the returned reference something lasting to refer to when the voice number is invalid.
  static const std::shared_ptr<AudioClip> none;
  return voice >= 0 && voice < config_.maxVoices ? main_[size_t(voice)].clip : none;
}

void AudioMixer::RecentOutput(int voice, float* out, int count) const {
  count = std::clamp(count, 0, kRecent);
  if (voice < 0 || voice >= config_.maxVoices) {
    std::fill(out, out + count, 0.0f);
    return;
  }
  const Published& p = published_[size_t(voice)];
  const uint32_t head = p.recentHead.load(std::memory_order_acquire);
  // Oldest sample first: with the head at 1500 and a count of 3, slots 473 to 475 are read (1497
  // to 1499, less 1024).
  for (int i = 0; i < count; ++i)
    out[i] = p.recent[(head - uint32_t(count) + uint32_t(i)) & (kRecent - 1)].load(std::memory_order_relaxed);
}

void AudioMixer::Collect() {
  while (!overflow_->empty() && queue_->TryPush(overflow_->front())) overflow_->erase(overflow_->begin());
  // Pairs with the release store at the end of Render: what that buffer published is visible
  // before anything is freed or judged below.
  const uint64_t applied = applied_.load(std::memory_order_acquire);
  for (int i = 0; i < config_.maxVoices; ++i) {
    MainSide& m = main_[size_t(i)];
    // A clip replaced by command 7 goes once 7 or a later number is applied, since the voice has
    // let go of it by then.
    if (!m.retired.empty()) std::erase_if(m.retired, [applied](const auto& r) { return r.first <= applied; });
    if (!m.inUse) continue;
    if (m.releasing && applied >= m.releaseSeq) {
      m.inUse = m.releasing = false;
      warnedFull_ = false;
    } else if (m.autoRelease && !m.releasing && applied >= m.lastSent) {
      // Looked at only after the voice's last command was applied; otherwise a Play still in the
      // queue would look like a sound that has finished.
      if (Status(i).state == VoiceState::Stopped) ReleaseVoice(i);
    }
  }
}

int AudioMixer::voicesInUse() const {
  int n = 0;
  // Voices waiting for their release to be applied are counted too.
  for (int i = 0; i < config_.maxVoices; ++i) n += main_[size_t(i)].inUse ? 1 : 0;
  return n;
}

// --- audio thread ---

void AudioMixer::Apply(const Command& c) {
  Voice& v = voices_[size_t(c.voice)];
  v.seq = c.seq;
  v.dirty = true;
  // A jump, a pause or a new clip ends the unbroken stretch, so PositionAt will not estimate back
  // across it. Volume, pan and pitch changes do not.
  if (c.type != Command::Params) v.runFresh = true;
  switch (c.type) {
    case Command::SetClip:
      // From here the audio thread no longer refers to the previous clip. The voice's volume, pan,
      // pitch and loop setting stay as they were.
      v.clip = c.clip;
      v.state = VoiceState::Stopped;
      v.position = 0;
      v.seekGen = c.seekGen;
      v.endCount = 0;
      break;
    case Command::Play:
      if (c.position >= 0) {
        v.position = c.position;
        v.seekGen = c.seekGen;
        v.endCount = 0;
      }
      // Without a clip, or with an empty one, the state stays as it is.
      if (v.clip && v.clip->frames() > 0) v.state = VoiceState::Playing;
      break;
    case Command::Pause:
      // Only a playing voice can pause; otherwise a Pause that arrives after the sound ended would
      // let a later Resume start it again.
      if (v.state == VoiceState::Playing) v.state = VoiceState::Paused;
      break;
    case Command::Resume:
      if (v.state == VoiceState::Paused) v.state = VoiceState::Playing;
      break;
    case Command::Stop:
      v.state = VoiceState::Stopped;
      v.position = 0;
      v.seekGen = c.seekGen;
      v.endCount = 0;
      break;
    case Command::Seek:
      v.position = c.position;
      // A seek past the end stops at the frame count; if the voice plays, the next buffer then
      // ends it or wraps it round the loop.
      if (v.clip && v.position >= double(v.clip->frames())) v.position = double(v.clip->frames());
      v.seekGen = c.seekGen;
      v.endCount = 0;
      break;
    case Command::Params:
      v.params = c.params;
      break;
  }
}

namespace {
// One sample of a clip as float, whatever it is stored as.
inline float SampleAt(const float* data, int64_t i) { return data[i]; }
// 32767 maps to exactly 1, and -32768 lands just below -1.
inline float SampleAt(const int16_t* data, int64_t i) { return float(data[i]) * (1.0f / 32767.0f); }
}  // namespace

void AudioMixer::RenderVoice(Voice& v, float* out, int frames) {
  // The storage type is chosen once per buffer, so the sample loop has no such branch.
  if (v.clip->isPcm16())
    RenderVoiceFrom(v, v.clip->pcm16(), out, frames);
  else
    RenderVoiceFrom(v, v.clip->data(), out, frames);
}

template <typename Sample>
void AudioMixer::RenderVoiceFrom(Voice& v, const Sample* data, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const int64_t total = clip.frames();
  const int ch = clip.channels();
  // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz output at pitch 1 moves 0.91875
  // frames at a time.
  const double step = double(clip.frequency()) / double(config_.sampleRate) * double(v.params.pitch);
  const float pan = v.params.pan;
  // Panning only lowers the side turned away from: 0.5 gives half volume left and full volume
  // right, and 0 leaves both full.
  const float gl = v.params.volume * std::min(1.0f, 1.0f - pan);
  const float gr = v.params.volume * std::min(1.0f, 1.0f + pan);
  // The index comes from the voice's place in the array, so `v` has to be an element of voices_
  // and not a copy.
  Published& pub = published_[size_t(&v - voices_.get())];
  uint32_t head = v.recentHead;
  double pos = v.position;
  clip.NotePlaying(int64_t(pos));
  // The end of the ready run being played; asked again only when the position reaches it.
  int64_t readyEnd = clip.ReadyEnd(int64_t(pos));
  int i = 0;
  for (; i < frames; ++i) {
    int64_t idx = int64_t(pos);
    if (idx >= total) {
      if (v.params.loop && total > 0) {
        // Keeps the fraction, so a loop does not drift: position 1000.4 in a 1000-frame clip goes
        // on at 0.4.
        pos = std::fmod(pos, double(total));
        idx = int64_t(pos);
        readyEnd = clip.ReadyEnd(idx);
      } else {
        v.state = VoiceState::Stopped;
        // Counted so that the main thread can tell a sound that ran out from one that was stopped.
        v.endCount++;
        pos = 0;
        break;
      }
    }
    int64_t next = idx + 1;
    // The last frame blends into frame 0 in a loop and into itself otherwise, so nothing past the
    // end is read.
    if (next >= total) next = v.params.loop ? 0 : idx;
    // Interpolation also reads the next frame, so the check comes one frame early: with frames
    // ready up to 500 it asks again at 499.
    if (readyEnd < total && idx + 1 >= readyEnd) {
      readyEnd = clip.ReadyEnd(idx);
      if (!(idx + 1 < readyEnd || (readyEnd >= total && idx < readyEnd))) break;  // not produced yet: wait, silent
    }
    const float frac = float(pos - double(idx));
    const int64_t a = idx * ch;
    const int64_t b = next * ch;
    const float la = SampleAt(data, a), lb = SampleAt(data, b);
    const float l = la + (lb - la) * frac;
    // A mono clip sends the same sample to both sides.
    float r = l;
    if (ch > 1) {
      const float ra = SampleAt(data, a + 1), rb = SampleAt(data, b + 1);
      r = ra + (rb - ra) * frac;
    }
    // Added, not assigned: the voices share one buffer, which Render has cleared.
    out[2 * i] += l * gl;
    out[2 * i + 1] += r * gr;
    // The history keeps the left channel only, after volume and pan.
    pub.recent[head++ & (kRecent - 1)].store(l * gl, std::memory_order_relaxed);
    pos += step;
  }
  // After an end or a wait the rest of the buffer goes in as silence, so the history keeps step
  // with the output.
  for (; i < frames; ++i) pub.recent[head++ & (kRecent - 1)].store(0.0f, std::memory_order_relaxed);
  // A voice that waited keeps the position of the missing frame and tries it again in the next
  // buffer.
  v.position = pos;
  v.recentHead = head;
  pub.recentHead.store(head, std::memory_order_release);
}

void AudioMixer::Publish(int index, const Voice& v, double time, double seconds, double position, double advanced) {
  Published& p = published_[size_t(index)];
  const uint32_t ver = p.version.load(std::memory_order_relaxed);
  // An odd version tells readers to wait, and the fence after it keeps the field stores from being
  // seen before this mark.
  p.version.store(ver + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  p.seq.store(v.seq, std::memory_order_relaxed);
  p.seekGen.store(v.seekGen, std::memory_order_relaxed);
  p.state.store(uint8_t(v.state), std::memory_order_relaxed);
  p.loop.store(v.params.loop ? 1 : 0, std::memory_order_relaxed);
  p.position.store(position, std::memory_order_relaxed);
  p.advanced.store(advanced, std::memory_order_relaxed);
  p.time.store(time, std::memory_order_relaxed);
  p.bufferSeconds.store(seconds, std::memory_order_relaxed);
  p.runStart.store(v.runStart, std::memory_order_relaxed);
  p.clipFrames.store(v.clip ? v.clip->frames() : 0, std::memory_order_relaxed);
  p.endCount.store(v.endCount, std::memory_order_relaxed);
  // Even again; the release makes the fields above visible to whoever reads this version.
  p.version.store(ver + 2, std::memory_order_release);
}

void AudioMixer::Render(float* out, int frames, double time) {
  Command c;
  uint64_t last = 0;
  // Everything queued takes effect at the start of this buffer, not part-way through it.
  while (queue_->TryPop(c)) {
    Apply(c);
    last = c.seq;
  }
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  const double seconds = double(frames) / double(config_.sampleRate);
  // Read once, so one buffer has either all its voices held or none.
  const bool held = held_.load(std::memory_order_acquire);
  for (int i = 0; i < config_.maxVoices; ++i) {
    Voice& v = voices_[size_t(i)];
    Published& p = published_[size_t(i)];
    const double head = v.position;
    const bool playing = v.clip && v.state == VoiceState::Playing;
    // A held voice renders nothing and does not move; it is published below as a playing
    // buffer that advanced 0 frames, which also starts a fresh stretch when it moves again.
    if (playing && !held) {
      if (v.runFresh) v.runStart = head;
      v.runFresh = false;
      RenderVoice(v, out, frames);
      v.recentSilent = false;
    } else if (!v.recentSilent) {
      // A voice that has just gone quiet has its whole history overwritten with zeros, once.
      uint32_t h = v.recentHead;
      for (int k = 0; k < kRecent; ++k) p.recent[h++ & (kRecent - 1)].store(0.0f, std::memory_order_relaxed);
      v.recentHead = h;
      p.recentHead.store(h, std::memory_order_release);
      v.recentSilent = true;
    }
    // An idle voice is published only after a command touched it. One that ended in this buffer
    // was playing at its start, so its end is still published.
    if (!playing && !v.dirty) continue;
    // Published: where the buffer began and how far it moved on (0 once stopped or waiting).
    const bool stillPlaying = v.state == VoiceState::Playing;
    double moved = stillPlaying ? v.position - head : 0.0;
    // In a 1000-frame loop a buffer from 900 to 156 gives -744, and adding 1000 makes it the true
    // 256.
    if (moved < 0 && v.clip) moved += double(v.clip->frames());  // wrapped round a loop
    // A buffer that waited for frames not yet made breaks the stretch: what follows it must
    // not be followed back into the wait.
    if (stillPlaying && v.clip &&
        moved + 1e-6 < double(frames) * double(v.clip->frequency()) / config_.sampleRate * v.params.pitch)
      v.runFresh = true;
    // A playing voice reports where the buffer began, because PositionAt adds the share of `moved`
    // itself.
    Publish(i, v, time, seconds, stillPlaying ? head : v.position, moved);
    v.dirty = false;
  }
  bus_->Process(out, frames);
  // The recorder gets the mix after the master bus has processed it.
  if (AudioRecorder* r = recorder_.load(std::memory_order_acquire)) r->Push(out, frames);
  rendered_.fetch_add(frames, std::memory_order_acq_rel);
  // Has to come last: once the main thread sees this number it may free clips this buffer was
  // still reading. Without commands the old number stands.
  if (last) applied_.store(last, std::memory_order_release);
}
