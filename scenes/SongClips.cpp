#include "scenes/SongClips.h"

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

// Publishes the synthesiser's progress to the clip, which reads the rendered samples in place,
// then ends. A preview (windowStart >= 0) is rendered from its chorus first: that part is
// published as the clip's ready window, so it plays before the frames ahead of it exist. The
// thread holds both by shared pointer, so either may be dropped by the game meanwhile.
void Publish(std::shared_ptr<RenderedSong> song, std::shared_ptr<AudioClip> clip, int64_t windowStart) {
  const int64_t total = song->TotalFrames();
  int64_t published = 0;
  int64_t windowEnd = windowStart;
  while (published < total) {
    const int64_t ready = song->framesReady.load(std::memory_order_acquire);
    bool progressed = ready > published;
    published = ready;
    clip->MarkReady(published);
    if (windowStart >= 0 && published < windowEnd) {
      const int64_t end = windowStart + song->ReadyFrom(windowStart);
      if (end > windowEnd) {
        windowEnd = end;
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
    auto clip = AudioClip::CreateProgressiveView(name, song->TotalFrames(), song->Channels(), song->SampleRate(),
                                                 song->Samples(), song);
    std::thread(Publish, song, clip, preview ? SongLibrary::PreviewStartFrame(name) : int64_t(-1)).detach();
    recent->push_back(name);
    while (recent->size() > 2) {
      AudioClips::Unregister(recent->front());
      recent->pop_front();
    }
    return clip;
  });
}
