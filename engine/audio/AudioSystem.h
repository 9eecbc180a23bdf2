#pragma once
// The audio service of a world: the mixer and the device that drives it.
//
// The app installs it once after making the world:
//   AudioSystem::Install(world, AudioDeviceKind::Sdl, AudioConfig{});
// Tests use AudioDeviceKind::Null (rendered from the world's stepped clock). Install registers
// the system as the world's service and a frame hook (Input phase) that runs the null device
// and collects what the audio thread has let go of. A component that finds no audio system
// installs a null one, so worlds without sound still run. Installing again replaces the
// system: sources made before then stop, and play on the new one when next told to.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioConfig.h"

class AudioDevice;
class AudioMixer;
class AudioRecorder;
class Clock;
class NullAudioDevice;
class World;

class AudioSystem {
 public:
  // When an SDL device cannot be opened, the null device is used and a warning logged.
  static AudioSystem& Install(World& world, AudioDeviceKind kind, const AudioConfig& config = {});
  // The current world's system, installed (null device) on first use.
  static AudioSystem& Get();
  static AudioSystem* Find(World& world);

  // Listeners told whenever the world's audio configuration changes: a system installed over
  // an earlier one (new settings, or another output device). The flag says whether the output
  // device changed (its kind, rate or buffer size). Removing an unknown id does nothing.
  using ConfigurationListener = std::function<void(bool deviceWasChanged)>;
  static int AddConfigurationListener(World& world, ConfigurationListener listener);
  static void RemoveConfigurationListener(World& world, int id);

  // Records what the world's mixer outputs into `recorder` (null: stops), on this system and
  // on any installed after it; the frame hook drains it. The recorder must be detached (null)
  // before it goes: that stops the current system's output device, so it is done at the end
  // of a run.
  static void Record(World& world, AudioRecorder* recorder);

  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return *mixer_; }
  const Clock& clock() const { return clock_; }
  AudioDeviceKind kind() const { return kind_; }
  // The null device, or null when a real device plays.
  NullAudioDevice* nullDevice() const;
  const AudioConfig& config() const;

  // Unique per installed system (a replaced system's users can tell).
  uint64_t id() const { return id_; }

  // Main thread, once per frame (the hook calls it).
  void Tick();

 private:
  AudioSystem(World& world, const AudioConfig& config);

  World& world_;
  const Clock& clock_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  AudioDeviceKind kind_ = AudioDeviceKind::Null;
  int hook_ = 0;
  uint64_t id_ = 0;
};
