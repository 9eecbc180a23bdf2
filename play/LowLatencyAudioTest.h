#pragma once
// A developer's bench for the low-latency player, driven by buttons: initialise, load one of
// two clips, play it in three ways (default; volume 0.3 panned full right; volume 0.5
// looping), stop, pause and resume the track last played on, prepare and start a sound,
// remember a pause point and resume from it. Every change of the device's audio
// configuration is logged while it lives. With `autoRepeat` it initialises, loads the first
// clip and plays it every frame. The player is disposed with the object when this bench
// initialised it. Initialising takes the player over: use the bench where no hit sounds play
// through it (off Android, or in a scene of its own).
#include <memory>
#include <string>

#include "engine/audio/LowLatencyAudio.h"
#include "engine/core/Component.h"

class AudioClip;
class AudioSource;
class UILabel;

class LowLatencyAudioTest : public Component {
 public:
  AudioSource* audioSource = nullptr;
  std::shared_ptr<AudioClip> nativeClip1, nativeClip2;
  bool autoRepeat = false;
  // Optional read-out: the loaded sound, the track last played on and its time, the latest line.
  UILabel* readout = nullptr;

  LowLatencySound loadedSound;  // the latest loaded sound
  LowLatencyTrack latestTrack;  // the track last played on
  LowLatencyTrack preparedTrack;
  float rememberedTime = 0;

  void Initialize();
  void LoadAudio1();
  void LoadAudio2();
  void UnloadIfLoaded();
  void Unload();
  void PlayAudio1();
  void PlayAudio2();
  void PlayAudio3();
  void StopLatestPlay();
  void TrackPause();
  void TrackResume();
  void Prepare();
  void PlayPrepared();
  void RememberPause();
  void RememberResume();
  void Dispose();

  // The latest line this bench logged, and the read-out's text.
  const std::string& lastMessage() const { return lastMessage_; }
  std::string Status() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Load(const std::shared_ptr<AudioClip>& clip);
  void Say(const std::string& line);

  int listener_ = 0;
  bool initialized_ = false;
  std::string lastMessage_;
};
