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

// A device's upload key (given on its first upload) and how far its signed requests got.
struct DeviceKey {
  std::string secret;
  bool bound = false;    // it has signed a request: unsigned ones are refused from then on
  int64_t lastTime = 0;  // the time stamp of its last signed request (ms); later ones must be newer
};

enum class GiftClaim {
  kClaimed,         // recorded now
  kAlreadyClaimed,  // this device claimed the code before (a retry)
  kNoClaimsLeft,    // the code has paid its limit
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
  // Records the claim of a gift code by a device: kClaimed exactly once per (table, code, uid)
  // however many claims race, and for at most `limit` devices per code (0: no limit).
  virtual GiftClaim ClaimGift(const std::string& table, const std::string& code, const std::string& uid,
                              int64_t limit) = 0;

  // The device's key, if it has one.
  virtual std::optional<DeviceKey> Device(const std::string& uid) = 0;
  // Gives the device `secret` unless it has a key already (a racing first use keeps the first).
  virtual void IssueDevice(const std::string& uid, const std::string& secret) = 0;
  // Takes a signed request stamped `time`: true (and the device bound, `time` kept) when
  // `time` is later than any taken before, false for a replay. Atomic per device.
  virtual bool AcceptSigned(const std::string& uid, int64_t time) = 0;

  // Opens "sqlite:FILE" or "postgresql://..." (also "postgres://..."), creating or migrating
  // the schema. Null with `error` set when the text names neither or the database fails.
  // `connections`: the PostgreSQL connections of this process.
  static std::unique_ptr<ScoreStore> Open(const std::string& db, std::string& error, int connections = 8);
};
