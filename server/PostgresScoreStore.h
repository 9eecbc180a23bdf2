#pragma once
// The hosted store: PostgreSQL through libpq, a small pool of connections per process, so
// several server processes can serve one database. Statements are prepared once per
// connection and run with bound parameters. The schema is migrated under an advisory lock,
// so instances starting together do not race.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ScoreStore.h"

class PostgresScoreStore : public ScoreStore {
 public:
  // Throws StoreError when the database cannot be reached or migrated.
  explicit PostgresScoreStore(std::string url, int connections = 8);
  ~PostgresScoreStore() override;

  void Upload(const std::string& level, const std::string& uid, const std::string& name, int64_t score,
              int head) override;
  std::vector<BoardRow> Top(const std::string& level, int count) override;
  std::optional<OwnRank> Mine(const std::string& level, const std::string& uid) override;
  GiftClaim ClaimGift(const std::string& table, const std::string& code, const std::string& uid,
                      int64_t limit) override;
  std::optional<DeviceKey> Device(const std::string& uid) override;
  void IssueDevice(const std::string& uid, const std::string& secret) override;
  bool AcceptSigned(const std::string& uid, int64_t time) override;

 private:
  struct Lease;
  void* Acquire();           // PGconn*, waits for a free one
  void Release(void* conn);  // puts it back (a broken one is reset first)

  std::string url_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<void*> idle_;
  std::vector<void*> all_;
};
