#pragma once
// A component that plays a clip on the world's mixer, with the usual controls: Play from the
// current position, Pause / UnPause, Stop (back to the start), one-shots that overlap whatever
// it plays, position in seconds or samples, pitch (0.5 .. 3; resampled, so speed and pitch
// change together), volume, pan, loop, and a spectrum read of what it last played.
//
// Commands reach the audio thread at the head of its next buffer; the read-backs (isPlaying,
// time, timeSamples) reflect a command at once, then follow the audio thread. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

class AudioClip;
class AudioMixer;
class AudioSystem;
struct kiss_fftr_state;

enum class FFTWindow { Rectangular, Blackman };

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops the source and puts a new clip on it (null clears it).
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Plays the clip from the current position (the start after Stop or a played-out clip).
  // Playing again while playing restarts from the start.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays `clip` once beside whatever the source plays, at volume() * volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  bool isPlaying() const;
  bool isPaused() const;

  // The play position in seconds / in samples of the clip.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);
  // The position as a fraction of a sample, at clock time `now` (the music clock reads this).
  double PositionAt(double now) const;

  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to 0.5 .. 3
  float panStereo() const { return pan_; }
  void SetPanStereo(float pan);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // The magnitude spectrum of the last 2 * count output samples of channel `channel` (0) at
  // the output rate: out[k] covers frequency k * rate / (2 * count). count is a power of two
  // from 64 to 512 (128 by default). A full-scale sine reads about 0.5 in its bin.
  void GetSpectrumData(float* out, int count = 128, int channel = 0, FFTWindow window = FFTWindow::Blackman) const;

  // Mixer voice and the sequence number of the last command sent (the music player reads them).
  int voice() const { return voice_; }
  AudioMixer* mixer() const;
  // How often the clip has played out to its end (not looping) since the last position change.
  int64_t playedOutCount() const;
  // Bumped by every position change so that readers can tell old positions from new.
  uint32_t seekGeneration() const { return seekGen_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool EnsureVoice();
  // False (and the voice forgotten) when the audio system it played on has been replaced.
  bool Live() const;
  void SendParams();
  void SendPosition(double frame);
  double LocalPosition() const;
  bool Settled() const;  // the audio thread has applied every command sent

  mutable AudioSystem* system_ = nullptr;
  mutable uint64_t systemId_ = 0;
  mutable int voice_ = -1;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  float pan_ = 0;
  bool loop_ = false;
  bool mute_ = false;
  // What was asked last; valid until the audio thread has caught up.
  bool wantPlaying_ = false;
  bool wantPaused_ = false;
  double wantPosition_ = 0;
  uint32_t seekGen_ = 1;
  mutable kiss_fftr_state* fft_ = nullptr;
  mutable int fftSize_ = 0;
};
