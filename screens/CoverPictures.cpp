/*
 * Covers travel from a request through a job queue to one worker, and come back as decoded pixels
 * in a map of entries by path. A later request, not the worker, turns those pixels into a texture,
 * so textures are made on the calling thread. The entry holds its texture weakly, and a short list
 * of recent ones keeps it alive. One mutex guards the map, queue, list and counters, and the
 * worker lets go of it while it decodes.
 */
#include "screens/CoverPictures.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace {

struct Entry {
  CoverPictures::State state = CoverPictures::State::Pending;
  bool queued = false;  // waiting for the worker or being decoded
  Image decoded;        // from the worker, until the main thread makes the texture
  std::weak_ptr<Texture> texture;
};

class Decoder {
 public:
  static Decoder& Get() {
    // Never destroyed: the worker may still be waiting when the process exits.
    static Decoder* decoder = new Decoder();
    return *decoder;
  }

  // With `ask` false no job is queued, but pixels already decoded still become a texture. `state`
  // may be null.
  std::shared_ptr<Texture> Request(const std::string& path, CoverPictures::State* state, bool ask) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) {
      if (!ask) return Report(state, CoverPictures::State::Pending, nullptr);
      it = entries_.emplace(path, Entry{}).first;
    }
    Entry& e = it->second;
    if (e.state == CoverPictures::State::Missing) return Report(state, e.state, nullptr);
    if (auto alive = e.texture.lock()) return Report(state, CoverPictures::State::Ready, Keep(alive));
    if (!e.decoded.empty()) {
      auto tex = std::make_shared<Texture>(path, std::move(e.decoded));
      // A moved-from Image need not be empty, and the test above could otherwise make a second
      // texture from it.
      e.decoded = Image{};
      e.texture = tex;
      e.state = CoverPictures::State::Ready;
      return Report(state, e.state, Keep(tex));
    }
    if (!ask) return Report(state, CoverPictures::State::Pending, nullptr);
    // Never decoded, or decoded and let go since: (again) to the worker, first in line.
    e.state = CoverPictures::State::Pending;
    // An entry already waiting or being decoded is not queued twice, so asking again does not move
    // it forward.
    if (!e.queued) {
      e.queued = true;
      // The root is read here, on the caller's thread, so the worker uses the folder in force at
      // the time of the request.
      queue_.push_back({path, Resources::Root(), generation_});
      StartWorker();
      wake_.notify_one();
    }
    return Report(state, e.state, nullptr);
  }

  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // `busy_` is needed too, since the queue is already empty while the last job is being decoded.
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && busy_ == 0; });
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    recent_.clear();
    entries_.clear();
    queue_.clear();
    // A decode under way cannot be stopped; its old number makes Run drop the result.
    ++generation_;
  }

 private:
  struct Job {
    std::string path;
    std::string root;
    uint64_t generation;  // a Clear() since the request drops the result
  };

  static std::shared_ptr<Texture> Report(CoverPictures::State* out, CoverPictures::State s,
                                         std::shared_ptr<Texture> tex) {
    if (out) *out = s;
    return tex;
  }

  // The covers handed out last stay decoded after their widgets are gone (a scene loaded
  // again shows them at once).
  std::shared_ptr<Texture> Keep(std::shared_ptr<Texture> tex) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it)
      if (*it == tex) {
        recent_.erase(it);
        break;
      }
    recent_.push_back(tex);
    // Duplicates were removed above, so the 17th distinct texture pushes out the oldest.
    if (recent_.size() > kRecent) recent_.erase(recent_.begin());
    return tex;
  }

  void StartWorker() {
    if (started_) return;
    started_ = true;
    std::thread([this] { Run(); }).detach();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty(); });
      Job job = std::move(queue_.back());  // newest first
      queue_.pop_back();
      ++busy_;
      lock.unlock();
      Image image = Decode(job);
      lock.lock();
      --busy_;
      // Looked up again because Clear may have emptied the map while the lock was open; an entry
      // made since then belongs to a newer job.
      auto it = entries_.find(job.path);
      if (it != entries_.end() && job.generation == generation_) {
        it->second.queued = false;
        if (image.empty())
          it->second.state = CoverPictures::State::Missing;
        else
          it->second.decoded = std::move(image);
      }
      if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
  }

  // Worker thread: the file under `root`, with or without its extension.
  static Image Decode(const Job& job) {
    namespace fs = std::filesystem;
    // For "Cover/aurora" the exact name is tried first, then "Cover/aurora.png"; the first regular
    // file found decides, even if it fails to load.
    for (const char* ext : {"", ".png"}) {
      const fs::path p = fs::path(job.root) / (job.path + ext);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return ImageFile::LoadPng(p.string());  // logs a bad file
    }
    return Image{};
  }

  static constexpr size_t kRecent = 16;
  std::vector<std::shared_ptr<Texture>> recent_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::string, Entry> entries_;
  std::vector<Job> queue_;
  uint64_t generation_ = 0;
  int busy_ = 0;
  bool started_ = false;
};

}  // namespace

std::shared_ptr<Texture> CoverPictures::Get(const std::string& path, State* state) {
  return Decoder::Get().Request(path, state, true);
}

std::shared_ptr<Texture> CoverPictures::Peek(const std::string& path) {
  return Decoder::Get().Request(path, nullptr, false);
}

bool CoverPictures::WaitIdle(std::chrono::milliseconds timeout) { return Decoder::Get().WaitIdle(timeout); }

void CoverPictures::Clear() { Decoder::Get().Clear(); }
