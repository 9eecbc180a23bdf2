#pragma once
// The embedded store: one SQLite file in WAL mode. Readers run in parallel on per-thread
// connections and never wait on a writer. Writes are grouped: the writes that arrive while a
// batch is being written are then written together, by one of their request threads, as one
// transaction (group commit), so a burst of uploads costs one commit, not one each. A write
// returns once its transaction has committed. The log is folded back into the file by a background
// thread, so no request pays for a checkpoint. One process per file.
//
// Durability: every batch commits with synchronous=FULL, so whatever was answered (an upload,
// a claim, a device's key) survives a power cut; group commit keeps that to one sync a batch.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ScoreStore.h"

class SqliteScoreStore : public ScoreStore {
 public:
  // Throws StoreError when the file cannot be opened or migrated.
  explicit SqliteScoreStore(std::string path);
  ~SqliteScoreStore() override;  // waits for the writes in hand

  void Upload(const std::string& level, const std::string& uid, const std::string& name, int64_t score,
              int head) override;
  std::vector<BoardRow> Top(const std::string& level, int count) override;
  std::optional<OwnRank> Mine(const std::string& level, const std::string& uid) override;
  GiftClaim ClaimGift(const std::string& table, const std::string& code, const std::string& uid,
                      int64_t limit) override;
  std::optional<DeviceKey> Device(const std::string& uid) override;
  void IssueDevice(const std::string& uid, const std::string& secret) override;
  bool AcceptSigned(const std::string& uid, int64_t time) override;

  // Copies the database at `path` (which a server may be using) into `to` with SQLite's online
  // backup; false with `error` on failure.
  static bool Backup(const std::string& path, const std::string& to, std::string& error);

  // The most writes one transaction takes.
  static constexpr size_t kMaxBatch = 512;
  // From this many frames in the log on, the writer works to start the log again from its
  // beginning (otherwise steady reads and writes would let it grow without end).
  static constexpr int kRestartFrames = 16384;
  // The writer copies the last frames itself (holding up writes) only when this few are left.
  static constexpr int kFinishFrames = 512;

 private:
  struct Connection;
  struct Pool;
  struct Write;
  Connection& ThisThread();
  // Queues `write` and returns once its transaction has ended, having written a batch itself
  // when no one else was. Throws StoreError when it failed (or the store is closing).
  void Submit(Write& write);
  // Writes `batch` as one transaction, setting each write's outcome. Only the leader calls it.
  void WriteBatch(Connection& connection, std::vector<Write*>& batch);
  // Between batches: once the log is long, asks the checkpointer for passes and, when little
  // is left, copies the rest itself so the log can start again.
  void FinishCheckpoint(Connection& connection, int& frames);

  std::string path_;
  std::mutex poolMutex_;
  std::unique_ptr<Pool> pool_;

  std::mutex queueMutex_;
  std::deque<Write*> queue_;  // writes not yet taken into a batch
  bool writing_ = false;      // a request thread leads a batch (and owns the writer connection)
  bool closing_ = false;
  std::condition_variable idle_;  // no batch is being written and none is queued
  // The leader's state.
  int frames_ = 0;        // frames in the log after the last commit
  bool durable_ = false;  // whether synchronous=FULL is set on the writer

  std::mutex stopMutex_;
  std::condition_variable stopAsked_;
  bool stopping_ = false;
  std::atomic<bool> checkpointWanted_{false};    // the writer asks for a pass now
  std::atomic<bool> checkpointPassDone_{false};  // a pass asked for has run
  std::atomic<int> backfilled_{0};               // frames of the log in the file after the last pass
  std::thread checkpointer_;
};
