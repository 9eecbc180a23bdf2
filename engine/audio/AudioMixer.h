#pragma once
// The mixer: a fixed set of voices, each playing one clip with volume, pan, pitch and loop,
// mixed into interleaved stereo float.
//
// Threads. Voices are acquired, commanded and read on the main thread only. Render runs on
// the audio thread (the device callback; the null device calls it on the main thread). The
// two meet through a lock-free command queue (main -> audio) and, per voice, a published
// status (audio -> main) written once per rendered buffer. Render neither allocates nor locks.
//
// Lifetime. A clip given to a voice is kept alive here until the audio thread has applied
// the command that replaced it, so the callback never frees memory.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioConfig.h"
#include "engine/audio/SpscQueue.h"

class AudioClip;
class AudioRecorder;
class MasterBus;

enum class VoiceState : uint8_t { Stopped, Playing, Paused };

// One voice as the audio thread last rendered it.
struct VoiceStatus {
  uint64_t seq = 0;      // the last command applied to this voice
  uint32_t seekGen = 0;  // the generation of the last position change applied
  VoiceState state = VoiceState::Stopped;
  double position = 0;       // clip frame at the head of the last buffer (or now, when not playing)
  double advanced = 0;       // clip frames that buffer moved on (0 when not playing)
  double time = 0;           // clock time at which that buffer began to play
  double bufferSeconds = 0;  // how long that buffer plays
  double runStart = 0;       // where the voice's current unbroken stretch of play began
  int64_t clipFrames = 0;
  bool loop = false;
  int64_t endCount = 0;  // how often the clip has run out (not looping) since the last move

  // The play position at clock time `now`: the head of the last buffer moved on at the rate
  // it played, never beyond the end of that buffer. A buffer that plays later than now (a
  // device queues several, and its callbacks come in bursts) is followed backwards from its
  // head, never before the start of the unbroken stretch it belongs to (a looping voice: at
  // most by its own length).
  double PositionAt(double now) const;
};

struct VoiceParams {
  float volume = 1;
  float pitch = 1;  // 0.5 .. 3: speed and pitch together
  float pan = 0;    // -1 left .. 1 right
  bool loop = false;
};

class AudioMixer {
 public:
  AudioMixer(const AudioConfig& config);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const AudioConfig& config() const { return config_; }
  int sampleRate() const { return config_.sampleRate; }

  // --- main thread ---
  // A free voice, or -1 when all are in use (logged once).
  int AcquireVoice();
  // Stops the voice and gives it back once the audio thread has let go of it.
  void ReleaseVoice(int voice);
  // A voice released by itself when its clip has played out once (one-shots).
  void ReleaseWhenDone(int voice);

  // Commands, applied at the head of the next rendered buffer in the order sent.
  // Each returns the sequence number the voice's status reports once it is applied.
  // A command that moves the position also sets the voice's seek generation to `seekGen`, so a
  // reader can tell positions published before the move from those after it.
  uint64_t SetClip(int voice, std::shared_ptr<AudioClip> clip, uint32_t seekGen = 0);  // stops; position 0
  uint64_t Play(int voice, double startFrame = -1, uint32_t seekGen = 0);  // from startFrame, or where it is
  uint64_t Pause(int voice);
  uint64_t Resume(int voice);
  uint64_t Stop(int voice, uint32_t seekGen = 0);  // position 0
  uint64_t Seek(int voice, double frame, uint32_t seekGen);
  uint64_t SetParams(int voice, const VoiceParams& params);

  // Holds every voice where it is (sounds, music and their clocks alike) until released: the
  // output is silent and the published positions stand still, while each voice keeps its
  // state (a playing voice still reports Playing) and commands are still applied. Used while
  // something covers the whole game (an advertisement). Takes effect at the next buffer.
  void SetHeld(bool held) { held_.store(held, std::memory_order_release); }
  bool held() const { return held_.load(std::memory_order_acquire); }

  // Hands every rendered buffer, as it leaves the master bus, to `recorder` (null: none).
  // The recorder must outlive its attachment: detach it (null) with the device stopped.
  void SetRecorder(AudioRecorder* recorder) { recorder_.store(recorder, std::memory_order_release); }

  VoiceStatus Status(int voice) const;
  uint64_t lastSent(int voice) const;
  const std::shared_ptr<AudioClip>& clip(int voice) const;
  // The last `count` (<= 1024) output samples of channel 0 of a voice, oldest first.
  void RecentOutput(int voice, float* out, int count) const;

  // Frees what the audio thread has let go of and hands back finished one-shot voices.
  // Called once per frame.
  void Collect();
  int voicesInUse() const;

  // --- audio thread ---
  // Mixes `frames` stereo frames into `out` (overwritten): the voices summed on the master
  // bus, which limits them below full scale (-0.5 dBTP). `time` is the clock time at which
  // the first of them plays.
  void Render(float* out, int frames, double time);
  int64_t renderedFrames() const { return rendered_.load(std::memory_order_acquire); }

 private:
  struct Command;
  struct Voice;
  struct Published;
  struct MainSide;

  uint64_t Send(Command c);
  void Apply(const Command& c);
  void RenderVoice(Voice& v, float* out, int frames);
  template <typename Sample>
  void RenderVoiceFrom(Voice& v, const Sample* data, float* out, int frames);
  void Publish(int index, const Voice& v, double time, double seconds, double position, double advanced);

  AudioConfig config_;
  std::unique_ptr<SpscQueue<Command>> queue_;
  std::unique_ptr<std::vector<Command>> overflow_;
  std::unique_ptr<Voice[]> voices_;
  std::unique_ptr<Published[]> published_;
  std::unique_ptr<MainSide[]> main_;
  uint64_t nextSeq_ = 1;
  std::atomic<uint64_t> applied_{0};
  std::atomic<int64_t> rendered_{0};
  bool warnedFull_ = false;
  std::atomic<bool> held_{false};
  std::unique_ptr<MasterBus> bus_;
  std::atomic<AudioRecorder*> recorder_{nullptr};
};
