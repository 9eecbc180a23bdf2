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

// Copies what the synthesiser has rendered into the clip as it comes, then ends. The thread
// holds both by shared pointer, so either may be dropped by the game meanwhile.
void Feed(std::shared_ptr<RenderedSong> song, std::shared_ptr<AudioClip> clip) {
  int64_t copied = 0;
  const int64_t total = song->TotalFrames();
  while (copied < total) {
    const int64_t ready = song->framesReady.load(std::memory_order_acquire);
    if (ready > copied) {
      clip->Write(copied, song->Samples() + copied * 2, ready - copied);
      clip->MarkReady(ready);
      copied = ready;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

}  // namespace

void InstallSongClips() {
  auto recent = std::make_shared<std::deque<std::string>>();
  AudioClips::SetProvider([recent](const std::string& name) -> std::shared_ptr<AudioClip> {
    if (!SongLibrary::HasSong(name)) return nullptr;
    std::shared_ptr<RenderedSong> song = SongLibrary::StartRender(name);
    if (!song) return nullptr;
    auto clip = AudioClip::CreateProgressive(name, song->TotalFrames(), song->Channels(), song->SampleRate());
    std::thread(Feed, song, clip).detach();
    recent->push_back(name);
    while (recent->size() > 2) {
      AudioClips::Unregister(recent->front());
      recent->pop_front();
    }
    return clip;
  });
}
