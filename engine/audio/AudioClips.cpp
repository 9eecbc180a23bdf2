/*
 * Keeps one process-wide registry, built on first use, and answers name look-ups from it. A clip
 * that Get finds through a fallback is stored, while a failed look-up is not, so a missing name is
 * searched for again.
 */
#include "engine/audio/AudioClips.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {
struct Registry {
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  AudioClips::Provider provider;
};

Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

void AudioClips::Register(const std::string& name, std::shared_ptr<AudioClip> clip) {
  if (clip) Reg().clips[name] = std::move(clip);
}

void AudioClips::Unregister(const std::string& name) { Reg().clips.erase(name); }

bool AudioClips::Has(const std::string& name) { return Reg().clips.count(name) > 0; }

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
  auto& r = Reg();
  if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
  if (r.provider) {
    // A null answer is no error here: the search goes on to the files.
    if (auto clip = r.provider(name)) {
      r.clips[name] = clip;
      return clip;
    }
  }
  if (Resources::FindFile(name, {".ogg", ".wav"})) {
    auto clip = AudioClip::Load(name);
    if (clip->empty()) return nullptr;  // the loader logged why
    r.clips[name] = clip;
    return clip;
  }
  Log::Error("AudioClips: no clip named " + name);
  return nullptr;
}

void AudioClips::SetProvider(Provider provider) { Reg().provider = std::move(provider); }

// Clips still shared elsewhere live on; the registry drops just its own references.
void AudioClips::Clear() {
  Reg().clips.clear();
  Reg().provider = nullptr;
}
