/*
 * Wraps the calls of LowLatencyAudio in small methods that share one loaded sound, the latest
 * track and a prepared track. Initialize comes first, then a load, then the play methods; stop,
 * pause and resume act on whichever track was started last. Update can show the state on a label,
 * and Dispose clears every handle.
 */
#include "play/LowLatencyAudioTest.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"

namespace {
// A float as a person writes it: "0.25", "3", "1.5".
std::string Number(float v) {
  // %g writes at most six significant digits, so 123.45678 becomes "123.457" and 32 bytes are
  // ample.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}
}  // namespace

void LowLatencyAudioTest::Say(const std::string& line) {
  lastMessage_ = line;
  Log::Info(line);
}

void LowLatencyAudioTest::Start() {
  listener_ = AudioSystem::AddConfigurationListener(World::Current(), [this](bool changed) {
    Say(std::string("Audio configuration change detected! (Changed : ") + (changed ? "True" : "False") + " )");
  });
  // The repeat mode needs a loaded sound before the first Update, which then starts a new play
  // each frame.
  if (autoRepeat) {
    Initialize();
    LoadAudio1();
  }
}

void LowLatencyAudioTest::Update() {
  if (autoRepeat) PlayAudio1();
  if (readout) readout->SetText(Status());
}

std::string LowLatencyAudioTest::Status() const {
  std::string s = !LowLatencyAudio::initialized() ? "not initialised"
                  : loadedSound.valid()           ? "sound " + Number(loadedSound.length) + " s"
                                                  : "no sound";
  if (latestTrack.valid())
    s += "  |  track " + std::to_string(latestTrack.index) + " at " +
         Number(LowLatencyAudio::GetPlaybackTime(latestTrack)) +
         (LowLatencyAudio::IsPlaying(latestTrack) ? " s, playing" : " s, not playing");
  if (!lastMessage_.empty()) s += "\n" + lastMessage_;
  return s;
}

void LowLatencyAudioTest::OnDestroy() {
  // The world can already be gone at teardown, so it is checked before it is used.
  if (listener_ && World::CurrentOrNull()) AudioSystem::RemoveConfigurationListener(World::Current(), listener_);
  listener_ = 0;
  // Only an instance that called Initialize itself shuts the audio down.
  if (initialized_) Dispose();
}

void LowLatencyAudioTest::Initialize() {
  LowLatencyInitOptions options;
  options.trackCount = 2;
  options.minimumBufferSize = 500;
  LowLatencyAudio::Initialize(options);
  initialized_ = true;
  // Handles from before the new initialisation are dropped so that nothing goes on using them.
  loadedSound = {};
  latestTrack = preparedTrack = {};
}

void LowLatencyAudioTest::Load(const std::shared_ptr<AudioClip>& clip) {
  // Only one sound is kept, so the old one is released before its handle is overwritten.
  UnloadIfLoaded();
  loadedSound = LowLatencyAudio::Load(clip);
  if (loadedSound.valid()) Say("Loaded audio of length " + Number(loadedSound.length));
}

void LowLatencyAudioTest::LoadAudio1() { Load(nativeClip1); }
void LowLatencyAudioTest::LoadAudio2() { Load(nativeClip2); }

void LowLatencyAudioTest::UnloadIfLoaded() {
  if (loadedSound.valid()) Unload();
}

void LowLatencyAudioTest::Unload() {
  LowLatencyAudio::Unload(loadedSound);
  loadedSound = {};
}

void LowLatencyAudioTest::PlayAudio1() { latestTrack = LowLatencyAudio::Play(loadedSound); }

void LowLatencyAudioTest::PlayAudio2() {
  LowLatencyPlayOptions options;
  options.volume = 0.3f;
  options.pan = 1;
  latestTrack = LowLatencyAudio::Play(loadedSound, options);
}

void LowLatencyAudioTest::PlayAudio3() {
  LowLatencyPlayOptions options;
  options.volume = 0.5f;
  options.loop = true;
  latestTrack = LowLatencyAudio::Play(loadedSound, options);
}

void LowLatencyAudioTest::StopLatestPlay() { LowLatencyAudio::Stop(latestTrack); }
void LowLatencyAudioTest::TrackPause() { LowLatencyAudio::Pause(latestTrack); }
void LowLatencyAudioTest::TrackResume() { LowLatencyAudio::Resume(latestTrack); }

void LowLatencyAudioTest::Prepare() { preparedTrack = LowLatencyAudio::Prepare(loadedSound); }

// A prepared track is used once: the handle is cleared afterwards, and latestTrack changes only if
// it was valid, so stop and pause then act on it.
void LowLatencyAudioTest::PlayPrepared() {
  LowLatencyAudio::PlayPrepared(preparedTrack);
  if (preparedTrack.valid()) latestTrack = preparedTrack;
  preparedTrack = {};
}

void LowLatencyAudioTest::RememberPause() {
  // The position is read before Stop, while the track is still playing.
  rememberedTime = LowLatencyAudio::GetPlaybackTime(latestTrack);
  LowLatencyAudio::Stop(latestTrack);
  Say("Pause and remembered time " + Number(rememberedTime));
}

// Starts a new play at the stored offset: after a stop at 1.5 s it begins at 1.5 s. The stored
// time is kept, so a second call starts from the same place.
void LowLatencyAudioTest::RememberResume() {
  LowLatencyPlayOptions options;
  options.offsetSeconds = rememberedTime;
  latestTrack = LowLatencyAudio::Play(loadedSound, options);
  Say("Resume from time " + Number(rememberedTime));
}

void LowLatencyAudioTest::Dispose() {
  LowLatencyAudio::Dispose();
  // Cleared so that OnDestroy does not dispose a second time.
  initialized_ = false;
  loadedSound = {};
  latestTrack = preparedTrack = {};
}
