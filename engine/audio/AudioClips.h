#pragma once
// Clips by name, process-wide. Get(name) looks in order at: clips registered under that name,
// the provider (set by the content layer: it synthesises songs on demand), then the files
// under the resource folder (Resources::Root()/<name>.ogg or .wav). A found clip is kept, so
// the next Get is a look-up. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class AudioClips {
 public:
  using Provider = std::function<std::shared_ptr<AudioClip>(const std::string& name)>;

  static void Register(const std::string& name, std::shared_ptr<AudioClip> clip);
  static void Unregister(const std::string& name);
  // Null when nothing has the name (one error line).
  static std::shared_ptr<AudioClip> Get(const std::string& name);
  // Only clips already registered (or found by an earlier Get): it asks neither the provider
  // nor the resource folder.
  static bool Has(const std::string& name);
  // Consulted for names not registered; it returns null for names it does not know.
  static void SetProvider(Provider provider);
  // Forgets every registered clip and the provider (tests).
  static void Clear();
};
