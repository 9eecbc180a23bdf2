/*
 * Ties a mixer to the device that drives it, one pair per world, and swaps both together when
 * settings change. Install builds a new system, opens its device, registers it as the world's
 * service and adds the frame hook; Tick then runs the device, the mixer's clean-up and the
 * recorder's drain. The listeners and the current recorder are world services of their own, so
 * they carry over when a system is replaced.
 */
#include "engine/audio/AudioSystem.h"

#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
struct ConfigurationListeners {
  int next = 1;
  std::vector<std::pair<int, AudioSystem::ConfigurationListener>> listeners;
};
struct RecorderSlot {
  AudioRecorder* recorder = nullptr;
};
}  // namespace

AudioSystem::AudioSystem(World& world, const AudioConfig& config)
    : world_(world), clock_(world.clock()), mixer_(std::make_unique<AudioMixer>(config)) {
  static uint64_t next = 0;
  id_ = ++next;
}

AudioSystem::~AudioSystem() {
  device_.reset();  // the callback stops before the mixer goes
  // Install zeroes hook_ on a system it replaces, having removed the hook already, so it is not
  // removed twice here.
  if (hook_ && World::CurrentOrNull() == &world_) world_.RemoveHook(hook_);
}

AudioSystem& AudioSystem::Install(World& world, AudioDeviceKind kind, const AudioConfig& config) {
  bool replaced = false;
  AudioDeviceKind oldKind = AudioDeviceKind::Null;
  AudioConfig oldConfig;
  if (AudioSystem* old = world.GetService<AudioSystem>()) {
    // The hook holds a raw pointer to the old system, so it has to go before that system does.
    world.RemoveHook(old->hook_);
    old->hook_ = 0;
    replaced = true;
    // The old system is let go when the service is replaced below, so its kind and settings are
    // copied out now for the comparison at the end.
    oldKind = old->kind_;
    oldConfig = old->config();
    if (RecorderSlot* slot = world.GetService<RecorderSlot>(); slot && slot->recorder) {
      // Only one audio thread may feed the recorder: the old device stops before the new one starts.
      old->device_ = std::make_unique<NullAudioDevice>(*old->mixer_, old->clock_);
      old->mixer_->SetRecorder(nullptr);
    }
  }
  std::shared_ptr<AudioSystem> system(new AudioSystem(world, config));
  // Attached before the device opens, so the recording includes the first buffer played.
  if (RecorderSlot* slot = world.GetService<RecorderSlot>(); slot && slot->recorder) {
    slot->recorder->SetSampleRate(system->mixer_->sampleRate());
    system->mixer_->SetRecorder(slot->recorder);
  }
  if (kind == AudioDeviceKind::Sdl) {
    auto sdl = std::make_unique<SdlAudioDevice>(*system->mixer_, system->clock_);
    if (sdl->Open()) {
      system->device_ = std::move(sdl);
      system->kind_ = AudioDeviceKind::Sdl;
    } else {
      Log::Warning("Audio: playing without sound (null device)");
    }
  }
  // True both when Null was asked for and when SDL failed to open; kind_ records what is really in
  // use.
  if (!system->device_) {
    system->device_ = std::make_unique<NullAudioDevice>(*system->mixer_, system->clock_);
    system->kind_ = AudioDeviceKind::Null;
  }
  AudioSystem* raw = system.get();
  world.SetService<AudioSystem>(system);  // replaces (and so closes) an earlier one
  raw->hook_ = world.AddHook(FramePhase::Input, [raw] { raw->Tick(); });
  if (replaced)
    if (ConfigurationListeners* l = world.GetService<ConfigurationListeners>()) {
      // Compares the kind that opened, not the one asked for: going from 48000 to 44100 Hz gives
      // true, while reinstalling with the same kind, rate and buffer size gives false. Listeners
      // are called either way.
      const bool deviceChanged = oldKind != raw->kind_ || oldConfig.sampleRate != raw->config().sampleRate ||
                                 oldConfig.bufferFrames != raw->config().bufferFrames;
      const auto copy = l->listeners;  // a listener may add or remove listeners
      for (const auto& [id, listener] : copy) listener(deviceChanged);
    }
  return *raw;
}

int AudioSystem::AddConfigurationListener(World& world, ConfigurationListener listener) {
  ConfigurationListeners* l = world.GetService<ConfigurationListeners>();
  if (!l) {
    world.SetService(std::make_shared<ConfigurationListeners>());
    l = world.GetService<ConfigurationListeners>();
  }
  const int id = l->next++;
  l->listeners.emplace_back(id, std::move(listener));
  return id;
}

void AudioSystem::RemoveConfigurationListener(World& world, int id) {
  if (ConfigurationListeners* l = world.GetService<ConfigurationListeners>())
    std::erase_if(l->listeners, [id](const auto& e) { return e.first == id; });
}

void AudioSystem::Record(World& world, AudioRecorder* recorder) {
  RecorderSlot* slot = world.GetService<RecorderSlot>();
  if (!slot) {
    world.SetService(std::make_shared<RecorderSlot>());
    slot = world.GetService<RecorderSlot>();
  }
  AudioSystem* system = world.GetService<AudioSystem>();
  if (system && slot->recorder && slot->recorder != recorder) {
    system->device_ = std::make_unique<NullAudioDevice>(*system->mixer_, system->clock_);
    system->mixer_->SetRecorder(nullptr);
    // Moves what is still in the ring to the outgoing recorder's file, as Tick will no longer
    // drain it.
    slot->recorder->Drain();
  }
  slot->recorder = recorder;
  if (system && recorder) {
    const int rate = system->mixer_->sampleRate();
    // A WAV header holds one rate for the whole file, so once frames are written the earlier rate
    // stays; an empty recording takes the mixer's.
    if (recorder->framesWritten() > 0 && recorder->sampleRate() != rate)
      Log::Warning("Audio: the output rate changed during the recording; it keeps " +
                   std::to_string(recorder->sampleRate()) + " Hz in its header");
    else
      recorder->SetSampleRate(rate);
    system->mixer_->SetRecorder(recorder);
  }
}

AudioSystem* AudioSystem::Find(World& world) { return world.GetService<AudioSystem>(); }

AudioSystem& AudioSystem::Get() {
  World& world = World::Current();
  if (AudioSystem* s = world.GetService<AudioSystem>()) return *s;
  return Install(world, AudioDeviceKind::Null);
}

NullAudioDevice* AudioSystem::nullDevice() const { return dynamic_cast<NullAudioDevice*>(device_.get()); }

const AudioConfig& AudioSystem::config() const { return mixer_->config(); }

void AudioSystem::Tick() {
  // The device goes first so that what the null device renders this frame is also drained this
  // frame.
  device_->Tick();
  mixer_->Collect();
  if (RecorderSlot* slot = world_.GetService<RecorderSlot>(); slot && slot->recorder) slot->recorder->Drain();
}
