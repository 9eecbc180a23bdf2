#include "scenes/SongClips.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "content/RenderedSong.h"
#include "content/SongLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"

namespace {

// Copies what the synthesiser has rendered into the clip as it comes, then ends. A preview
// (windowStart >= 0) is rendered from its chorus first: that part is published as the clip's
// ready window, so it plays before the frames ahead of it exist. The thread holds both by
// shared pointer, so either may be dropped by the game meanwhile.
void Feed(std::shared_ptr<RenderedSong> song, std::shared_ptr<AudioClip> clip, int64_t windowStart) {
  const int64_t total = song->TotalFrames();
  const float* samples = song->Samples();
  int64_t copied = 0;  // the ready prefix
  int64_t windowEnd = windowStart;
  auto copy = [&](int64_t from, int64_t to) { clip->Write(from, samples + from * 2, to - from); };
  while (copied < total) {
    bool progressed = false;
    if (windowStart >= 0 && copied >= windowStart) {
      copied = std::max(copied, windowEnd);  // the prefix has reached the window: one range now
      windowStart = -1;
    }
    const int64_t ready = song->framesReady.load(std::memory_order_acquire);
    const int64_t upTo = windowStart >= 0 ? std::min(ready, windowStart) : ready;
    if (upTo > copied) {
      copy(copied, upTo);
      copied = upTo;
      progressed = true;
    }
    if (windowStart >= 0 && copied >= windowStart) {
      copied = std::max(copied, windowEnd);
      windowStart = -1;
    }
    clip->MarkReady(copied);
    if (windowStart >= 0) {
      const int64_t more = song->ReadyFrom(windowEnd);
      if (more > 0) {
        copy(windowEnd, windowEnd + more);
        windowEnd += more;
        clip->MarkWindowReady(windowStart, windowEnd);
        progressed = true;
      }
    }
    if (!progressed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

void InstallSongClips() {
  auto recent = std::make_shared<std::deque<std::string>>();
  AudioClips::SetProvider([recent](const std::string& name) -> std::shared_ptr<AudioClip> {
    if (!SongLibrary::HasSong(name)) return nullptr;
    const bool preview = name.rfind("Music/", 0) == 0;
    std::shared_ptr<RenderedSong> song = preview ? SongLibrary::StartPreview(name) : SongLibrary::StartRender(name);
    if (!song) return nullptr;
    auto clip = AudioClip::CreateProgressive(name, song->TotalFrames(), song->Channels(), song->SampleRate());
    std::thread(Feed, song, clip, preview ? SongLibrary::PreviewStartFrame(name) : int64_t(-1)).detach();
    recent->push_back(name);
    while (recent->size() > 2) {
      AudioClips::Unregister(recent->front());
      recent->pop_front();
    }
    return clip;
  });
}
