#include "content/SongLibrary.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "content/SongCatalog.h"
#include "content/SongComposer.h"

namespace {

std::string StripPrefix(const std::string& name) {
  static const std::string kMusic = "Music/";
  return name.rfind(kMusic, 0) == 0 ? name.substr(kMusic.size()) : name;
}

// Two render threads shared by all songs; the most recently asked-for song is served first.
class RenderPool {
 public:
  static RenderPool& Get() {
    static RenderPool pool;
    return pool;
  }
  void Submit(const std::shared_ptr<RenderedSong>& song) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = jobs_.begin(); it != jobs_.end();) {
        auto sp = it->lock();
        if (!sp || sp == song)
          it = jobs_.erase(it);
        else
          ++it;
      }
      jobs_.push_back(song);
    }
    wake_.notify_all();
  }
  ~RenderPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  RenderPool() {
    for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { Work(); });
  }
  void Work() {
    for (;;) {
      std::shared_ptr<RenderedSong> song;
      int64_t chunk = -1;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        while (!jobs_.empty() && chunk < 0) {
          song = jobs_.back().lock();
          if (song) chunk = song->ClaimChunk();
          if (chunk < 0) {
            jobs_.pop_back();
            song.reset();
          }
        }
      }
      if (song && chunk >= 0) song->RenderClaimed(chunk);
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::weak_ptr<RenderedSong>> jobs_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<RenderedSong>> live;
  std::deque<std::shared_ptr<RenderedSong>> recent;  // kept alive
  static constexpr size_t kKeep = 2;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

bool SongLibrary::HasSong(const std::string& name) { return SongCatalog::Get().Find(StripPrefix(name)) != nullptr; }

int64_t SongLibrary::FrameCount(const std::string& name) {
  const SongInfo* info = SongCatalog::Get().Find(StripPrefix(name));
  return info ? SongComposer::Compose(*info).totalFrames : 0;
}

int64_t SongLibrary::PreviewStartFrame(const std::string& name) {
  const SongInfo* info = SongCatalog::Get().Find(StripPrefix(name));
  return info ? static_cast<int64_t>(info->previewSecond) * kSongSampleRate : 0;
}

std::shared_ptr<RenderedSong> SongLibrary::StartRender(const std::string& name, int64_t firstFrame) {
  const std::string key = StripPrefix(name);
  const SongInfo* info = SongCatalog::Get().Find(key);
  if (!info) return nullptr;
  Cache& cache = TheCache();
  std::shared_ptr<RenderedSong> song;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.live.find(key);
    if (it != cache.live.end()) song = it->second.lock();
    if (!song) {
      song = std::make_shared<RenderedSong>(SongComposer::Compose(*info));
      cache.live[key] = song;
    }
    for (auto r = cache.recent.begin(); r != cache.recent.end(); ++r) {
      if (*r == song) {
        cache.recent.erase(r);
        break;
      }
    }
    cache.recent.push_back(song);
    while (cache.recent.size() > Cache::kKeep) cache.recent.pop_front();
    for (auto l = cache.live.begin(); l != cache.live.end();) {
      if (l->second.expired())
        l = cache.live.erase(l);
      else
        ++l;
    }
  }
  song->Prioritise(firstFrame);
  if (!song->IsComplete()) RenderPool::Get().Submit(song);
  return song;
}

std::shared_ptr<RenderedSong> SongLibrary::StartPreview(const std::string& name) {
  return StartRender(name, PreviewStartFrame(name));
}

void SongLibrary::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.recent.clear();
  cache.live.clear();
}
