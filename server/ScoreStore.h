#pragma once
// Where the score server keeps its boards and gift claims. One store serves every request
// thread of a server at once (each implementation does its own locking or pooling); several
// server processes may share one PostgreSQL database. Every statement binds its values; no
// request text is ever spliced into SQL. A storage failure throws StoreError.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct BoardRow {
  std::string name;
  int64_t score = 0;
  int head = 0;
};

struct OwnRank {
  std::string name;
  int64_t score = 0;
  int64_t place = 0;  // 1-based
};

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // Keeps the player's best score for the level: a higher score replaces the kept one and
  // counts as reached now (for tie order); name and icon are refreshed by a score at least as
  // high as the kept one, never by a lower one.
  virtual void Upload(const std::string& level, const std::string& uid, const std::string& name, int64_t score,
                      int head) = 0;
  // The level's best `count` rows: higher scores first, equal scores in the order reached.
  virtual std::vector<BoardRow> Top(const std::string& level, int count) = 0;
  // The player's kept score and place on the level, or nothing when the player has none.
  virtual std::optional<OwnRank> Mine(const std::string& level, const std::string& uid) = 0;
  // Records the claim of a gift code by a device. True exactly once per (table, code, uid),
  // however many claims race.
  virtual bool ClaimGift(const std::string& table, const std::string& code, const std::string& uid) = 0;

  // Opens "sqlite:FILE" or "postgresql://..." (also "postgres://..."), creating or migrating
  // the schema. Null with `error` set when the text names neither or the database fails.
  // `connections`: the PostgreSQL connections of this process.
  static std::unique_ptr<ScoreStore> Open(const std::string& db, std::string& error, int connections = 8);
};
