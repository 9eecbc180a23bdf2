#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace {

// Each step brings the schema from version (index) to version (index + 1).
const char* const kMigrations[] = {
    "CREATE TABLE scores ("
    "  level TEXT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL,"
    "  head INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (level, uid));"
    "CREATE INDEX scores_board ON scores (level, score DESC, seq);"
    "CREATE INDEX scores_seq ON scores (seq);"
    "CREATE TABLE gift_claims ("
    "  gift_table TEXT NOT NULL, code TEXT NOT NULL, uid TEXT NOT NULL,"
    "  claimed_at TEXT NOT NULL DEFAULT (datetime('now')), PRIMARY KEY (gift_table, code, uid));",
    "CREATE TABLE devices ("
    "  uid TEXT PRIMARY KEY, secret TEXT NOT NULL, bound INTEGER NOT NULL DEFAULT 0,"
    "  last_time INTEGER NOT NULL DEFAULT 0);",
    // Players per level and score bucket (kBucket points wide): a place is the players of the
    // buckets above plus those above in its own bucket, never a count over the whole board.
    "CREATE TABLE rank_buckets ("
    "  level TEXT NOT NULL, bucket INTEGER NOT NULL, players INTEGER NOT NULL, PRIMARY KEY (level, bucket))"
    "  WITHOUT ROWID;"
    "INSERT INTO rank_buckets SELECT level, score / 64, COUNT(*) FROM scores GROUP BY level, score / 64;",
};
constexpr int64_t kBucket = 64;

const char* const kUpload =
    "INSERT INTO scores (level, uid, name, score, head, seq)"
    " VALUES (?1, ?2, ?3, ?4, ?5, (SELECT IFNULL(MAX(seq), 0) + 1 FROM scores))"
    " ON CONFLICT (level, uid) DO UPDATE SET"
     "  name = CASE WHEN excluded.score >= scores.score THEN excluded.name ELSE scores.name END,"
     "  head = CASE WHEN excluded.score >= scores.score THEN excluded.head ELSE scores.head END,"
    "  seq = CASE WHEN excluded.score > scores.score THEN excluded.seq ELSE scores.seq END,"
    "  score = MAX(scores.score, excluded.score)";
const char* const kTop = "SELECT name, score, head FROM scores WHERE level = ?1 ORDER BY score DESC, seq LIMIT ?2";
const char* const kOldScore = "SELECT score FROM scores WHERE level = ?1 AND uid = ?2";
const char* const kBucketAdd =
    "INSERT INTO rank_buckets (level, bucket, players) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (level, bucket) DO UPDATE SET players = players + excluded.players";
const char* const kMine = "SELECT name, score, seq FROM scores WHERE level = ?1 AND uid = ?2";
const char* const kAbove = "SELECT IFNULL(SUM(players), 0) FROM rank_buckets WHERE level = ?1 AND bucket > ?2";
const char* const kWithin =
    "SELECT (SELECT COUNT(*) FROM scores WHERE level = ?1 AND score > ?2 AND score < ?3)"
    " + (SELECT COUNT(*) FROM scores WHERE level = ?1 AND score = ?2 AND seq < ?4)";
const char* const kClaim = "INSERT INTO gift_claims (gift_table, code, uid) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING";
const char* const kClaimed = "SELECT 1 FROM gift_claims WHERE gift_table = ?1 AND code = ?2 AND uid = ?3";
const char* const kClaims = "SELECT COUNT(*) FROM gift_claims WHERE gift_table = ?1 AND code = ?2";
const char* const kDevice = "SELECT secret, bound, last_time FROM devices WHERE uid = ?1";
const char* const kIssue = "INSERT INTO devices (uid, secret) VALUES (?1, ?2) ON CONFLICT DO NOTHING";
const char* const kAccept = "UPDATE devices SET bound = 1, last_time = ?2 WHERE uid = ?1 AND last_time < ?2";

void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw StoreError(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError("sqlite: " + text);
  }
}

// A prepared statement, reset and cleared of its bindings on every use.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    Check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr), sql);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Begin() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
  }
  Statement& Bind(int i, const std::string& text) {
    Check(db_, sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT), "bind");
    return *this;
  }
  Statement& Bind(int i, int64_t value) {
    Check(db_, sqlite3_bind_int64(stmt_, i, value), "bind");
    return *this;
  }
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    Check(db_, rc, "step");
    return rc == SQLITE_ROW;
  }
  std::string Text(int col) {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* OpenFile(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError("sqlite: cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

void Migrate(sqlite3* db) {
  Exec(db, "PRAGMA journal_mode = WAL");
  Exec(db, "BEGIN IMMEDIATE");
  try {
    Exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
      Statement read(db, "SELECT version FROM schema_version");
      if (read.Begin().Step())
        version = int(read.Int(0));
      else
        Exec(db, "INSERT INTO schema_version (version) VALUES (0)");
    }
    const int known = int(std::size(kMigrations));
    if (version > known)
      throw StoreError("sqlite: the database has schema version " + std::to_string(version) +
                       ", newer than this server knows (" + std::to_string(known) + ")");
    for (; version < known; ++version) Exec(db, kMigrations[version]);
    Statement write(db, "UPDATE schema_version SET version = ?1");
    write.Begin().Bind(1, int64_t(known)).Step();
    Exec(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

struct SqliteScoreStore::Connection {
  sqlite3* db;
  Statement upload, oldScore, bucketAdd, top, mine, above, within, claim, claimed, claims, device, issue, accept;
  explicit Connection(sqlite3* handle)
      : db(handle),
        upload(db, kUpload),
        oldScore(db, kOldScore),
        bucketAdd(db, kBucketAdd),
        top(db, kTop),
        mine(db, kMine),
        above(db, kAbove),
        within(db, kWithin),
        claim(db, kClaim),
        claimed(db, kClaimed),
        claims(db, kClaims),
        device(db, kDevice),
        issue(db, kIssue),
        accept(db, kAccept) {
    Exec(db, "PRAGMA synchronous = NORMAL");
    Exec(db, "PRAGMA wal_autocheckpoint = 0");
  }
};

namespace {
// The writer's page cache (KiB). Only its own commits change the file it reads, so the cache
// stays valid; readers' caches are dropped at every commit and are left at the default.
constexpr const char* kWriterCache = "PRAGMA cache_size = -65536";
}  // namespace

struct SqliteScoreStore::Pool {
  struct Entry {
    std::unique_ptr<Connection> connection;
    sqlite3* db = nullptr;
    ~Entry() {
      connection.reset();
      sqlite3_close(db);
    }
  };
  std::map<std::thread::id, std::unique_ptr<Entry>> byThread;
  Entry writer;
};

// One write, queued or in a batch. Lives on the requesting thread's stack.
struct SqliteScoreStore::Write {
  enum Kind { kUploadScore, kClaimGift, kIssueDevice, kAcceptSigned } kind;
  const std::string& a;  // level, or gift table
  const std::string& b;  // uid, or code
  const std::string& c;  // name, or uid
  int64_t score = 0;  // score, claim limit, or time stamp
  int head = 0;
  // Set by the batch's leader before `done`.
  bool claimed = false;  // a claim recorded, or a signed request taken
  GiftClaim claim = GiftClaim::kNoClaimsLeft;
  std::string error;
  bool done = false;
  std::condition_variable wake;
};

namespace {
// Keeps the number of frames in the log after each commit.
int CountFrames(void* frames, sqlite3*, const char*, int count) {
  *static_cast<int*>(frames) = count;
  return SQLITE_OK;
}
}  // namespace

SqliteScoreStore::SqliteScoreStore(std::string path) : path_(std::move(path)), pool_(std::make_unique<Pool>()) {
  sqlite3* db = OpenFile(path_);
  try {
    Migrate(db);
    pool_->writer.db = OpenFile(path_);
    pool_->writer.connection = std::make_unique<Connection>(pool_->writer.db);
    Exec(pool_->writer.db, kWriterCache);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_wal_hook(pool_->writer.db, CountFrames, &frames_);
  checkpointer_ = std::thread([this, db] {
    std::unique_lock lock(stopMutex_);
    for (;;) {
      stopAsked_.wait_for(lock, std::chrono::milliseconds(250),
                          [this] { return stopping_ || checkpointWanted_.load(); });
      if (stopping_) break;
      lock.unlock();
      const bool asked = checkpointWanted_.load();
      int log = 0, copied = 0;
      if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK)
        backfilled_ = copied;
      if (asked) {
        checkpointWanted_ = false;
        checkpointPassDone_ = true;
      }
      lock.lock();
    }
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db);
  });
}

SqliteScoreStore::~SqliteScoreStore() {
  {
    std::unique_lock lock(queueMutex_);
    closing_ = true;
    idle_.wait(lock, [this] { return !writing_ && queue_.empty(); });
  }
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopAsked_.notify_all();
  checkpointer_.join();
  pool_.reset();
}

SqliteScoreStore::Connection& SqliteScoreStore::ThisThread() {
  std::lock_guard lock(poolMutex_);
  auto& entry = pool_->byThread[std::this_thread::get_id()];
  if (!entry) {
    auto fresh = std::make_unique<Pool::Entry>();
    fresh->db = OpenFile(path_);
    fresh->connection = std::make_unique<Connection>(fresh->db);
    entry = std::move(fresh);
  }
  return *entry->connection;
}

void SqliteScoreStore::Submit(Write& write) {
  std::unique_lock lock(queueMutex_);
  if (closing_) throw StoreError("sqlite: the store is closing");
  queue_.push_back(&write);
  // Group commit: while one request thread writes a batch, the writes arriving meanwhile
  // queue up; when it is done, the first of them leads the next batch with all of them (and
  // leads again while its own write is not yet in one).
  for (;;) {
    write.wake.wait(lock, [this, &write] { return write.done || !writing_; });
    if (write.done) break;
    writing_ = true;
    std::vector<Write*> batch;
    while (!queue_.empty() && batch.size() < kMaxBatch) {
      batch.push_back(queue_.front());
      queue_.pop_front();
    }
    lock.unlock();
    WriteBatch(*pool_->writer.connection, batch);
    lock.lock();
    // Under the lock: a write's owner cannot see `done` and leave before it is notified.
    for (Write* w : batch) {
      w->done = true;
      if (w != &write) w->wake.notify_one();
    }
    lock.unlock();
    FinishCheckpoint(*pool_->writer.connection, frames_);
    lock.lock();
    writing_ = false;
    if (!queue_.empty())
      queue_.front()->wake.notify_one();
    else
      idle_.notify_all();
  }
  lock.unlock();
  if (!write.error.empty()) throw StoreError(write.error);
}

void SqliteScoreStore::FinishCheckpoint(Connection& c, int& frames) {
  if (frames < kRestartFrames) return;
  // Passes run alongside the writes; each copies what was written during the one before, so
  // the rest shrinks until the writer can copy it in a moment.
  const bool passDone = checkpointPassDone_.exchange(false);
  if (!passDone || frames - backfilled_.load() > kFinishFrames) {
    if (!checkpointWanted_.load()) {
      std::lock_guard lock(stopMutex_);
      checkpointWanted_ = true;
      stopAsked_.notify_one();
    }
    return;
  }
  // Copy the rest while no write runs: the whole log is then in the file, and the next
  // transaction starts the log again from its beginning.
  int log = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK && log == copied)
    frames = 0;
}

void SqliteScoreStore::WriteBatch(Connection& c, std::vector<Write*>& batch) {
  try {
    // Every batch commits with synchronous=FULL (set once on the writer's connection): an
    // answered upload or claim survives a power cut.
    if (!durable_) {
      Exec(c.db, "PRAGMA synchronous = FULL");
      durable_ = true;
    }
    Exec(c.db, "BEGIN IMMEDIATE");
    for (Write* w : batch) {
      try {
        if (w->kind == Write::kUploadScore) {
          const bool had = c.oldScore.Begin().Bind(1, w->a).Bind(2, w->b).Step();
          const int64_t old = had ? c.oldScore.Int(0) : 0;
          c.oldScore.Begin();
          c.upload.Begin().Bind(1, w->a).Bind(2, w->b).Bind(3, w->c).Bind(4, w->score).Bind(5, int64_t(w->head));
          c.upload.Step();
          if (!had || (w->score > old && w->score / kBucket != old / kBucket)) {
            if (had) c.bucketAdd.Begin().Bind(1, w->a).Bind(2, old / kBucket).Bind(3, int64_t(-1)).Step();
            c.bucketAdd.Begin().Bind(1, w->a).Bind(2, w->score / kBucket).Bind(3, int64_t(1)).Step();
          }
        } else if (w->kind == Write::kClaimGift) {
          // The batch is one writer's transaction, so the count and the insert cannot race.
          const bool before = c.claimed.Begin().Bind(1, w->a).Bind(2, w->b).Bind(3, w->c).Step();
          c.claimed.Begin();
          if (before) {
            w->claim = GiftClaim::kAlreadyClaimed;
          } else {
            c.claims.Begin().Bind(1, w->a).Bind(2, w->b).Step();
            const int64_t taken = c.claims.Int(0);
            c.claims.Begin();
            if (w->score > 0 && taken >= w->score) {
              w->claim = GiftClaim::kNoClaimsLeft;
            } else {
              c.claim.Begin().Bind(1, w->a).Bind(2, w->b).Bind(3, w->c).Step();
              w->claim = sqlite3_changes(c.db) == 1 ? GiftClaim::kClaimed : GiftClaim::kAlreadyClaimed;
            }
          }
        } else if (w->kind == Write::kIssueDevice) {
          c.issue.Begin().Bind(1, w->a).Bind(2, w->b).Step();
        } else {
          c.accept.Begin().Bind(1, w->a).Bind(2, w->score).Step();
          w->claimed = sqlite3_changes(c.db) == 1;
        }
      } catch (const StoreError& e) {
        // A failed statement undoes only itself, unless SQLite gave up the whole transaction.
        w->error = e.what();
        if (sqlite3_get_autocommit(c.db)) throw;
      }
    }
    Exec(c.db, "COMMIT");
  } catch (const std::exception& e) {
    // The transaction is lost: none of the batch is stored, so every write of it fails.
    if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    for (Write* w : batch) {
      w->error = e.what();
      w->claimed = false;
    }
  }
}

void SqliteScoreStore::Upload(const std::string& level, const std::string& uid, const std::string& name, int64_t score,
                              int head) {
  Write w{Write::kUploadScore, level, uid, name};
  w.score = score;
  w.head = head;
  Submit(w);
}

std::vector<BoardRow> SqliteScoreStore::Top(const std::string& level, int count) {
  Connection& c = ThisThread();
  std::vector<BoardRow> rows;
  Statement& s = c.top.Begin().Bind(1, level).Bind(2, int64_t(count));
  while (s.Step()) rows.push_back({s.Text(0), s.Int(1), int(s.Int(2))});
  return rows;
}

std::optional<OwnRank> SqliteScoreStore::Mine(const std::string& level, const std::string& uid) {
  Connection& c = ThisThread();
  // One read transaction: the row and the counts from the same moment.
  Exec(c.db, "BEGIN");
  try {
    Statement& s = c.mine.Begin().Bind(1, level).Bind(2, uid);
    if (!s.Step()) {
      c.mine.Begin();
      Exec(c.db, "COMMIT");
      return std::nullopt;
    }
    OwnRank r{s.Text(0), s.Int(1), 0};
    const int64_t seq = s.Int(2);
    c.mine.Begin();
    const int64_t bucket = r.score / kBucket;
    c.above.Begin().Bind(1, level).Bind(2, bucket).Step();
    const int64_t above = c.above.Int(0);
    c.above.Begin();
    c.within.Begin().Bind(1, level).Bind(2, r.score).Bind(3, (bucket + 1) * kBucket).Bind(4, seq).Step();
    const int64_t within = c.within.Int(0);
    c.within.Begin();
    Exec(c.db, "COMMIT");
    r.place = 1 + above + within;
    return r;
  } catch (...) {
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

GiftClaim SqliteScoreStore::ClaimGift(const std::string& table, const std::string& code, const std::string& uid,
                                      int64_t limit) {
  Write w{Write::kClaimGift, table, code, uid};
  w.score = limit;
  Submit(w);
  return w.claim;
}

std::optional<DeviceKey> SqliteScoreStore::Device(const std::string& uid) {
  Connection& c = ThisThread();
  Statement& s = c.device.Begin().Bind(1, uid);
  if (!s.Step()) return std::nullopt;
  DeviceKey k{s.Text(0), s.Int(1) != 0, s.Int(2)};
  c.device.Begin();
  return k;
}

void SqliteScoreStore::IssueDevice(const std::string& uid, const std::string& secret) {
  static const std::string none;
  Write w{Write::kIssueDevice, uid, secret, none};
  Submit(w);
}

bool SqliteScoreStore::AcceptSigned(const std::string& uid, int64_t time) {
  static const std::string none;
  Write w{Write::kAcceptSigned, uid, none, none};
  w.score = time;
  Submit(w);
  return w.claimed;
}

bool SqliteScoreStore::Backup(const std::string& path, const std::string& to, std::string& error) {
  sqlite3* from = nullptr;
  sqlite3* dest = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(path.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + sqlite3_errmsg(from);
  } else if (sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot create " + to + ": " + sqlite3_errmsg(dest);
  } else {
    sqlite3_busy_timeout(from, 5000);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", from, "main");
    if (!b) {
      error = sqlite3_errmsg(dest);
    } else {
      // A few hundred pages a step, so the server's writer is never held for long.
      int rc;
      while ((rc = sqlite3_backup_step(b, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        sqlite3_sleep(rc == SQLITE_OK ? 0 : 5);
      sqlite3_backup_finish(b);
      ok = rc == SQLITE_DONE;
      if (!ok) error = sqlite3_errmsg(dest);
    }
  }
  sqlite3_close(from);
  sqlite3_close(dest);
  return ok;
}
