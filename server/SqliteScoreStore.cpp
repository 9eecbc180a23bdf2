#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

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
};

const char* const kUpload =
    "INSERT INTO scores (level, uid, name, score, head, seq)"
    " VALUES (?1, ?2, ?3, ?4, ?5, (SELECT IFNULL(MAX(seq), 0) + 1 FROM scores))"
    " ON CONFLICT (level, uid) DO UPDATE SET name = excluded.name, head = excluded.head,"
    "  seq = CASE WHEN excluded.score > scores.score THEN excluded.seq ELSE scores.seq END,"
    "  score = MAX(scores.score, excluded.score)";
const char* const kTop = "SELECT name, score, head FROM scores WHERE level = ?1 ORDER BY score DESC, seq LIMIT ?2";
const char* const kMine =
    "SELECT s.name, s.score, 1 + (SELECT COUNT(*) FROM scores o WHERE o.level = s.level"
    "  AND (o.score > s.score OR (o.score = s.score AND o.seq < s.seq)))"
    " FROM scores s WHERE s.level = ?1 AND s.uid = ?2";
const char* const kClaim = "INSERT INTO gift_claims (gift_table, code, uid) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING";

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
  Statement upload, top, mine, claim;
  explicit Connection(sqlite3* handle)
      : db(handle), upload(db, kUpload), top(db, kTop), mine(db, kMine), claim(db, kClaim) {
    Exec(db, "PRAGMA synchronous = NORMAL");
    Exec(db, "PRAGMA wal_autocheckpoint = 0");
  }
};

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
};

SqliteScoreStore::SqliteScoreStore(std::string path) : path_(std::move(path)), pool_(std::make_unique<Pool>()) {
  sqlite3* db = OpenFile(path_);
  try {
    Migrate(db);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  checkpointer_ = std::thread([this, db] {
    std::unique_lock lock(stopMutex_);
    while (!stopAsked_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db);
  });
}

SqliteScoreStore::~SqliteScoreStore() {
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

void SqliteScoreStore::Upload(const std::string& level, const std::string& uid, const std::string& name, int64_t score,
                              int head) {
  Connection& c = ThisThread();
  std::lock_guard lock(writeMutex_);
  c.upload.Begin().Bind(1, level).Bind(2, uid).Bind(3, name).Bind(4, score).Bind(5, int64_t(head)).Step();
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
  Statement& s = c.mine.Begin().Bind(1, level).Bind(2, uid);
  if (!s.Step()) return std::nullopt;
  OwnRank r{s.Text(0), s.Int(1), s.Int(2)};
  c.mine.Begin();
  return r;
}

bool SqliteScoreStore::ClaimGift(const std::string& table, const std::string& code, const std::string& uid) {
  Connection& c = ThisThread();
  std::lock_guard lock(writeMutex_);
  c.claim.Begin().Bind(1, table).Bind(2, code).Bind(3, uid).Step();
  return sqlite3_changes(c.db) == 1;
}
