#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

AudioSystem::AudioSystem(World& world, const AudioConfig& config)
    : world_(world), clock_(world.clock()), mixer_(std::make_unique<AudioMixer>(config)) {
  static uint64_t next = 0;
  id_ = ++next;
}

AudioSystem::~AudioSystem() {
  device_.reset();  // the callback stops before the mixer goes
  if (hook_ && World::CurrentOrNull() == &world_) world_.RemoveHook(hook_);
}

AudioSystem& AudioSystem::Install(World& world, AudioDeviceKind kind, const AudioConfig& config) {
  if (AudioSystem* old = world.GetService<AudioSystem>()) {
    world.RemoveHook(old->hook_);
    old->hook_ = 0;
  }
  std::shared_ptr<AudioSystem> system(new AudioSystem(world, config));
  if (kind == AudioDeviceKind::Sdl) {
    auto sdl = std::make_unique<SdlAudioDevice>(*system->mixer_, system->clock_);
    if (sdl->Open()) {
      system->device_ = std::move(sdl);
      system->kind_ = AudioDeviceKind::Sdl;
    } else {
      Log::Warning("Audio: playing without sound (null device)");
    }
  }
  if (!system->device_) {
    system->device_ = std::make_unique<NullAudioDevice>(*system->mixer_, system->clock_);
    system->kind_ = AudioDeviceKind::Null;
  }
  AudioSystem* raw = system.get();
  world.SetService<AudioSystem>(system);  // replaces (and so closes) an earlier one
  raw->hook_ = world.AddHook(FramePhase::Input, [raw] { raw->Tick(); });
  return *raw;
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
  device_->Tick();
  mixer_->Collect();
}
