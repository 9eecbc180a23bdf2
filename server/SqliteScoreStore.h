#pragma once
// The embedded store: one SQLite file in WAL mode. Readers run in parallel on per-thread
// connections; writes are serialised inside the process, so no request waits on SQLite's
// busy retries. The log is folded back into the file by a background thread, so no request
// pays for a checkpoint. One process per file.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/ScoreStore.h"

class SqliteScoreStore : public ScoreStore {
 public:
  // Throws StoreError when the file cannot be opened or migrated.
  explicit SqliteScoreStore(std::string path);
  ~SqliteScoreStore() override;

  void Upload(const std::string& level, const std::string& uid, const std::string& name, int64_t score,
              int head) override;
  std::vector<BoardRow> Top(const std::string& level, int count) override;
  std::optional<OwnRank> Mine(const std::string& level, const std::string& uid) override;
  bool ClaimGift(const std::string& table, const std::string& code, const std::string& uid) override;

 private:
  struct Connection;
  Connection& ThisThread();

  std::string path_;
  std::mutex writeMutex_;
  std::mutex poolMutex_;
  struct Pool;
  std::unique_ptr<Pool> pool_;
  std::mutex stopMutex_;
  std::condition_variable stopAsked_;
  bool stopping_ = false;
  std::thread checkpointer_;
};
