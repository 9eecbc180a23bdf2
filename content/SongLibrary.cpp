#include "content/SongLibrary.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongFile.h"
#include "content/SongRenderer.h"

namespace {

std::string StripPrefix(const std::string& name) {
  static const std::string kMusic = "Music/";
  return name.rfind(kMusic, 0) == 0 ? name.substr(kMusic.size()) : name;
}

struct DiskCache {
  std::mutex mutex;
  std::string dir;
  std::function<void(const std::string&)> problemLog;
  std::set<std::string> reported;  // paths whose problem was logged
};
DiskCache& TheDisk() {
  static DiskCache disk;
  return disk;
}
std::string DiskDir() {
  std::lock_guard<std::mutex> lock(TheDisk().mutex);
  return TheDisk().dir;
}
std::string PathIn(const std::string& dir, const std::string& resource) {
  return dir.empty() ? std::string() : dir + "/" + resource + ".song";
}

// The process writing `name` when it is a song file's temporary copy ("NAME.song.tmp<pid>",
// as SongFile::Write names it); 0 otherwise.
pid_t TemporaryWriter(const std::string& name) {
  static const std::string kMark = ".song.tmp";
  const size_t at = name.rfind(kMark);
  if (at == std::string::npos || at == 0) return 0;
  const std::string digits = name.substr(at + kMark.size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<pid_t>(std::stol(digits));
}

// Whether the process that wrote a temporary copy may still be writing it: it runs, and it is
// not this one (which has written nothing when it starts).
bool WriterMayRun(pid_t pid) { return pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH); }

// The folder's files the size bound counts: the stored songs and the temporary copies.
bool CountedInBound(const std::filesystem::directory_entry& entry) {
  return entry.path().extension() == ".song" || TemporaryWriter(entry.path().filename().string()) != 0;
}

// Render worker: one line for the log about `path`, the first time only.
void ReportOnce(const std::string& path, const std::string& line) {
  std::function<void(const std::string&)> log;
  {
    std::lock_guard<std::mutex> lock(TheDisk().mutex);
    if (!TheDisk().problemLog || !TheDisk().reported.insert(path).second) return;
    log = TheDisk().problemLog;
  }
  log(line);
}

// Render worker: the stored copy of `song`, if any is good.
std::unique_ptr<SongFile> OpenStored(const RenderedSong& song) {
  const SongInfo* info = SongCatalog::Get().Find(song.Name());
  const std::string path = PathIn(DiskDir(), song.Name());
  if (!info || path.empty()) return nullptr;
  std::string why;
  auto file = SongFile::Open(path, SongFile::KeyFor(*info, song.TotalFrames()), &why);
  if (why == SongFile::kNotRegular || why == "unreadable")
    ReportOnce(path, "songs: " + path + " is " + (why == "unreadable" ? "unreadable" : why) +
                         "; the song is synthesised instead");
  if (file) ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);  // played now: kept longest
  return file;
}

// Render worker: stores a song just completed, then keeps only the most recent files.
void Store(const RenderedSong& song) {
  const SongInfo* info = SongCatalog::Get().Find(song.Name());
  const std::string dir = DiskDir();
  if (!info || dir.empty()) return;
  if (!SongFile::Write(PathIn(dir, song.Name()), SongFile::KeyFor(*info, song.TotalFrames()), song.Samples())) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (CountedInBound(entry)) files.emplace_back(entry.last_write_time(ec), entry.path());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = SongLibrary::kStoredSongsKept; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

// Set once the render thread is gone (static destruction): songs released after that are
// freed by whoever releases them.
std::atomic<bool> gPoolGone{false};

// One render thread shared by all songs, at a low priority so that it never competes with the
// frame or the audio callback; the most recently asked-for song is served first. A song stays
// on the list until every chunk of it is rendered (or nobody holds it): it only wants more when
// its listener moves on, which the thread looks at a few dozen times a second while idle.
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
      poked_ = true;
    }
    wake_.notify_all();
  }
  void Wake() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      poked_ = true;
    }
    wake_.notify_all();
  }
  // Frees `song` on the render thread: a song rendered far is tens of megabytes, whose
  // release would cost the releasing frame milliseconds on a phone. Any thread, any lock held.
  void Release(RenderedSong* song) {
    {
      std::lock_guard<std::mutex> lock(releaseMutex_);
      released_.push_back(song);
    }
    releasePending_.store(true);
    wake_.notify_all();
  }
  ~RenderPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    gPoolGone.store(true);
    FreeReleased();
  }

 private:
  static constexpr auto kIdlePoll = std::chrono::milliseconds(20);
  // With nothing to render the thread still looks for released songs this often (a release
  // does not take the job lock, so its wake-up may come just before the thread waits).
  static constexpr auto kIdleRelease = std::chrono::milliseconds(250);

  // Deletes the released songs, holding no other lock.
  void FreeReleased() {
    std::vector<RenderedSong*> doomed;
    {
      std::lock_guard<std::mutex> lock(releaseMutex_);
      doomed.swap(released_);
      releasePending_.store(false);
    }
    for (RenderedSong* song : doomed) delete song;
  }

  RenderPool() : thread_([this] { Work(); }) {}
  void Work() {
    pthread_setname_np(pthread_self(), "songsynth");
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);  // per thread on Linux
    std::vector<float> scratch(static_cast<size_t>(SongRenderer::kChunkFrames) * 2);
    for (;;) {
      std::shared_ptr<RenderedSong> song;
      int64_t chunk = -1;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
          if (stop_) return;
          if (releasePending_.load()) {
            busy_ = true;
            lock.unlock();
            FreeReleased();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            continue;
          }
          poked_ = false;
          for (size_t i = jobs_.size(); i-- > 0 && chunk < 0;) {
            song = jobs_[i].lock();
            if (!song || song->AllClaimed()) {
              jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
              song.reset();
              continue;
            }
            chunk = song->ClaimChunk();
            if (chunk < 0) song.reset();
          }
          if (chunk >= 0) {
            busy_ = true;
            break;
          }
          const auto woken = [&] { return stop_ || poked_ || releasePending_.load(); };
          wake_.wait_for(lock, jobs_.empty() ? kIdleRelease : kIdlePoll, woken);
        }
      }
      if (!song->StoredChecked()) song->SetStored(OpenStored(*song));
      const double cpu0 = ThreadCpuSeconds();
      const int64_t synthesised0 = song->FramesSynthesised();
      const bool complete = song->RenderClaimed(chunk, scratch.data());
      const int64_t synthesised = song->FramesSynthesised() - synthesised0;
      if (synthesised > 0) {
        cpuNanos_.fetch_add(static_cast<int64_t>((ThreadCpuSeconds() - cpu0) * 1e9), std::memory_order_relaxed);
        frames_.fetch_add(synthesised, std::memory_order_relaxed);
      }
      if (complete && song->FramesSynthesised() > 0) Store(*song);
      song.reset();  // released here, outside the job lock, if nobody else holds it
      {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = false;
      }
      idle_.notify_all();
    }
  }

 public:
  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, timeout, [&] { return !busy_ && !releasePending_.load(); });
  }

 private:
  static double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }

 public:
  std::atomic<int64_t> cpuNanos_{0};
  std::atomic<int64_t> frames_{0};

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::weak_ptr<RenderedSong>> jobs_;
  bool stop_ = false;
  bool poked_ = false;
  bool busy_ = false;  // a chunk is claimed and not yet rendered (and stored)
  std::condition_variable idle_;
  std::mutex releaseMutex_;  // taken alone, or inside mutex_
  std::vector<RenderedSong*> released_;
  std::atomic<bool> releasePending_{false};
  std::thread thread_;  // last: starts once the rest is made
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

// A song owned by shared pointers whose last release hands it to the render thread.
std::shared_ptr<RenderedSong> Owned(RenderedSong* song) {
  return std::shared_ptr<RenderedSong>(song, [](RenderedSong* s) {
    if (gPoolGone.load())
      delete s;
    else
      RenderPool::Get().Release(s);
  });
}

}  // namespace

bool SongLibrary::HasSong(const std::string& name) { return SongCatalog::Get().Find(StripPrefix(name)) != nullptr; }

int64_t SongLibrary::FrameCount(const std::string& name) {
  const SongInfo* info = SongCatalog::Get().Find(StripPrefix(name));
  if (!info) return 0;
  return info->totalFrames > 0 ? info->totalFrames : SongComposer::Compose(*info).totalFrames;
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
  RenderPool::Get();  // the pool exists before any song it may be handed to free
  std::shared_ptr<RenderedSong> song;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.live.find(key);
    if (it != cache.live.end()) song = it->second.lock();
    if (!song) {
      // The catalog knows the length: the composition is left to the render worker, so that
      // asking for a song costs the caller next to nothing.
      song = Owned(info->totalFrames > 0 ? new RenderedSong(*info, info->totalFrames)
                                         : new RenderedSong(SongComposer::Compose(*info)));
      song->SetWake([] { RenderPool::Get().Wake(); });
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
  if (!song->AllClaimed()) RenderPool::Get().Submit(song);
  return song;
}

std::shared_ptr<RenderedSong> SongLibrary::StartPreview(const std::string& name) {
  return StartRender(name, PreviewStartFrame(name));
}

double SongLibrary::SynthesisCpuSeconds() {
  return static_cast<double>(RenderPool::Get().cpuNanos_.load(std::memory_order_relaxed)) * 1e-9;
}

int64_t SongLibrary::FramesSynthesised() { return RenderPool::Get().frames_.load(std::memory_order_relaxed); }

void SongLibrary::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.recent.clear();
  cache.live.clear();
}

void SongLibrary::SetDiskCacheDirectory(const std::string& dir) {
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // What a process killed while writing a song left behind: tens of megabytes each, that
    // nothing else would ever remove.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const pid_t writer = TemporaryWriter(entry.path().filename().string());
      std::error_code entryEc;
      if (writer != 0 && !WriterMayRun(writer) && entry.is_regular_file(entryEc))
        std::filesystem::remove(entry.path(), entryEc);
    }
  }
  std::lock_guard<std::mutex> lock(TheDisk().mutex);
  TheDisk().dir = dir;
}

void SongLibrary::SetProblemLog(std::function<void(const std::string&)> log) {
  std::lock_guard<std::mutex> lock(TheDisk().mutex);
  TheDisk().problemLog = std::move(log);
  TheDisk().reported.clear();
}

std::string SongLibrary::DiskCachePath(const std::string& name) {
  const std::string key = StripPrefix(name);
  return SongCatalog::Get().Find(key) ? PathIn(DiskDir(), key) : std::string();
}

bool SongLibrary::WaitWorkerIdle(std::chrono::milliseconds timeout) { return RenderPool::Get().WaitIdle(timeout); }
