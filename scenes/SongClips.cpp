#include "scenes/SongClips.h"

#include <deque>
#include <memory>
#include <string>

#include "content/RenderedSong.h"
#include "content/SongCatalog.h"
#include "content/SongLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/ClipFeed.h"

namespace {

// A clip's view of a song being synthesised: readiness is the song's own, the mixer's position
// and the game's seeks steer what is rendered next.
class SongFeed final : public ClipFeed {
 public:
  explicit SongFeed(std::shared_ptr<RenderedSong> song) : song_(std::move(song)) {}
  int64_t ReadyFrom(int64_t frame) const override { return song_->ReadyFrom(frame); }
  void PlayingAt(int64_t frame) override { song_->PlayingAt(frame); }
  void Want(int64_t frame) override { song_->Prioritise(frame); }

 private:
  std::shared_ptr<RenderedSong> song_;
};

}  // namespace

void InstallSongClips() {
  // The catalog composes every song once to learn its timing: done here, not in the frame that
  // first asks for a song.
  SongCatalog::Get();
  auto recent = std::make_shared<std::deque<std::string>>();
  AudioClips::SetProvider([recent](const std::string& name) -> std::shared_ptr<AudioClip> {
    if (!SongLibrary::HasSong(name)) return nullptr;
    const bool preview = name.rfind("Music/", 0) == 0;
    std::shared_ptr<RenderedSong> song = preview ? SongLibrary::StartPreview(name) : SongLibrary::StartRender(name);
    if (!song) return nullptr;
    auto clip = AudioClip::CreateFedView(name, song->TotalFrames(), song->Channels(), song->SampleRate(),
                                         song->Samples(), std::make_shared<SongFeed>(song));
    recent->push_back(name);
    while (recent->size() > 2) {
      AudioClips::Unregister(recent->front());
      recent->pop_front();
    }
    return clip;
  });
}
