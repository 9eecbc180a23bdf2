#pragma once
// The low-latency player for hit sounds: sounds are loaded (preloaded into memory) once and
// played on a small set of tracks; a play asked for in one frame starts at the head of the
// next buffer the device renders. On the desktop the tracks are voices of the world's mixer.
// Main thread only.
//
//   if (LowLatencyAudio::IsSupported()) {
//     LowLatencyAudio::Initialize();
//     LowLatencySound hit = LowLatencyAudio::Load(clip);
//     LowLatencyTrack t = LowLatencyAudio::Play(hit, {.volume = 0.8f});
//   }
#include <memory>

class AudioClip;

struct LowLatencyInitOptions {
  int trackCount = 4;           // sounds that can play at once
  int minimumBufferSize = 256;  // frames; advisory on the desktop (the device buffer rules)
};

struct LowLatencyPlayOptions {
  float volume = 1;         // 0 .. 1
  float pan = 0;            // -1 full left .. 1 full right
  float offsetSeconds = 0;  // start this far into the sound
  bool loop = false;
};

// A loaded sound. Invalid (id 0) when loading failed.
struct LowLatencySound {
  int id = 0;
  float length = 0;  // seconds
  bool valid() const { return id != 0; }
};

// A track a sound plays on. Invalid (index -1) when nothing could play.
struct LowLatencyTrack {
  int index = -1;
  bool valid() const { return index >= 0; }
};

class LowLatencyAudio {
 public:
  // True when an audio system can give the player its tracks (always, on the desktop).
  static bool IsSupported();
  // Takes the tracks from the current world's mixer. Initialising again re-initialises.
  static void Initialize(const LowLatencyInitOptions& options = {});
  static bool initialized();
  // Preloads a clip (fully decoded). Invalid for a null or empty clip.
  static LowLatencySound Load(std::shared_ptr<AudioClip> clip);
  static void Unload(LowLatencySound sound);

  // Plays on the next free track (the oldest one when all are busy).
  static LowLatencyTrack Play(LowLatencySound sound, const LowLatencyPlayOptions& options = {});
  // Plays on a given track, replacing what it plays.
  static LowLatencyTrack PlayOn(LowLatencyTrack track, LowLatencySound sound,
                                const LowLatencyPlayOptions& options = {});
  static void Stop(LowLatencyTrack track);
  static void Pause(LowLatencyTrack track);
  static void Resume(LowLatencyTrack track);
  // Puts a sound on a track, ready, without starting it; PlayPrepared starts it.
  static LowLatencyTrack Prepare(LowLatencySound sound, const LowLatencyPlayOptions& options = {});
  static void PlayPrepared(LowLatencyTrack track);
  // Seconds into the sound the track is playing (0 when idle).
  static float GetPlaybackTime(LowLatencyTrack track);
  static bool IsPlaying(LowLatencyTrack track);
  // Gives the tracks back and forgets every loaded sound.
  static void Dispose();
};
