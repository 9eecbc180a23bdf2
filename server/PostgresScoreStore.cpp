/*
 * Keeps scores, gift claims and device keys in PostgreSQL through a fixed pool of connections. The
 * constructor opens them all, migrates the schema on the first, and prepares the same named
 * statements on each. A call borrows a connection through Lease, waiting if none is idle, runs
 * statements by name with text parameters, and turns the rows into plain structs. Result owns the
 * libpq results and turns a failed one into a StoreError. Rules that must hold across several
 * servers rest on database locks and constraints, not on the mutex here.
 */
#include "server/PostgresScoreStore.h"

#include <libpq-fe.h>

namespace {

// The entry at index n takes the schema from version n to n + 1, so new steps go at the end; a
// change to an applied entry would not reach existing databases. In sb_upload, a raise from 100 to
// 130 takes a player out of bucket 1 and into bucket 2, while 100 to 120 stays in bucket 1 and
// returns early. An equal score updates name and head but keeps seq, and so the place among ties.
const char* const kMigrations[] = {
    "CREATE SEQUENCE score_seq;"
    "CREATE TABLE scores ("
    "  level TEXT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, score BIGINT NOT NULL,"
    "  head INTEGER NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (level, uid));"
    "CREATE INDEX scores_board ON scores (level, score DESC, seq);"
    "CREATE TABLE gift_claims ("
    "  gift_table TEXT NOT NULL, code TEXT NOT NULL, uid TEXT NOT NULL,"
    "  claimed_at TIMESTAMPTZ NOT NULL DEFAULT now(), PRIMARY KEY (gift_table, code, uid));",
    "CREATE TABLE devices ("
    "  uid TEXT PRIMARY KEY, secret TEXT NOT NULL, bound BOOLEAN NOT NULL DEFAULT false,"
    "  last_time BIGINT NOT NULL DEFAULT 0);",
    // Players per level and score bucket (64 points wide): a place is the players of the
    // buckets above plus those above in its own bucket, never a count over the whole board.
    // An upload is one call of sb_upload, which keeps the buckets with the scores; a player's
    // uploads queue on a lock of their own, and the two buckets of a raised score are always
    // changed lower first, so that no two uploads wait on each other in a circle.
    "CREATE TABLE rank_buckets ("
    "  level TEXT NOT NULL, bucket BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (level, bucket));"
    "INSERT INTO rank_buckets SELECT level, score / 64, COUNT(*) FROM scores GROUP BY level, score / 64;"
    "CREATE FUNCTION sb_upload(p_level TEXT, p_uid TEXT, p_name TEXT, p_score BIGINT, p_head INT)"
    " RETURNS void AS $$"
    " DECLARE old BIGINT;"
    " BEGIN"
    "  PERFORM pg_advisory_xact_lock(7412303, hashtext(p_level || chr(10) || p_uid));"
    "  SELECT score INTO old FROM scores WHERE level = p_level AND uid = p_uid;"
    "  INSERT INTO scores (level, uid, name, score, head, seq)"
    "   VALUES (p_level, p_uid, p_name, p_score, p_head, nextval('score_seq'))"
    "   ON CONFLICT (level, uid) DO UPDATE SET"
    "    name = CASE WHEN EXCLUDED.score >= scores.score THEN EXCLUDED.name ELSE scores.name END,"
    "    head = CASE WHEN EXCLUDED.score >= scores.score THEN EXCLUDED.head ELSE scores.head END,"
    "    seq = CASE WHEN EXCLUDED.score > scores.score THEN EXCLUDED.seq ELSE scores.seq END,"
    "    score = GREATEST(scores.score, EXCLUDED.score);"
    "  IF old IS NOT NULL AND (p_score <= old OR p_score / 64 = old / 64) THEN RETURN; END IF;"
    "  IF old IS NOT NULL THEN"
    "   UPDATE rank_buckets SET players = players - 1 WHERE level = p_level AND bucket = old / 64;"
    "  END IF;"
    "  INSERT INTO rank_buckets VALUES (p_level, p_score / 64, 1)"
    "   ON CONFLICT (level, bucket) DO UPDATE SET players = rank_buckets.players + 1;"
    " END $$ LANGUAGE plpgsql;",
};

// Prepared once per connection under these names.
struct Prepared {
  const char* name;
  const char* sql;
  // The number of $n placeholders in sql; Run's callers pass their values in that order.
  int params;
};
// In "mine", a score of 130 lies in bucket 2, which covers 128 to 191. The place is 1 plus the
// players of buckets above 2, plus scores from 131 to 191, plus equal scores with a lower seq.
const Prepared kStatements[] = {
    {"upload", "SELECT sb_upload($1, $2, $3, $4::bigint, $5::int)", 5},
    {"top", "SELECT name, score, head FROM scores WHERE level = $1 ORDER BY score DESC, seq LIMIT $2::int", 2},
    {"mine",
     "SELECT s.name, s.score, 1 + (SELECT COALESCE(SUM(players), 0) FROM rank_buckets b"
     "  WHERE b.level = s.level AND b.bucket > s.score / 64)"
     " + (SELECT COUNT(*) FROM scores o WHERE o.level = s.level AND o.score > s.score"
     "  AND o.score < (s.score / 64 + 1) * 64)"
     " + (SELECT COUNT(*) FROM scores o WHERE o.level = s.level AND o.score = s.score AND o.seq < s.seq)"
     " FROM scores s WHERE s.level = $1 AND s.uid = $2",
     2},
    {"claim", "INSERT INTO gift_claims (gift_table, code, uid) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING", 3},
    // Claims of one code queue on a lock of their own, so the count and the insert do not race
    // (across every instance).
    {"claim_lock", "SELECT pg_advisory_xact_lock(7412302, hashtext($1 || chr(10) || $2))", 2},
    {"claimed", "SELECT 1 FROM gift_claims WHERE gift_table = $1 AND code = $2 AND uid = $3", 3},
    {"claims", "SELECT COUNT(*) FROM gift_claims WHERE gift_table = $1 AND code = $2", 2},
    {"device", "SELECT secret, bound::int, last_time FROM devices WHERE uid = $1", 1},
    {"issue", "INSERT INTO devices (uid, secret) VALUES ($1, $2) ON CONFLICT DO NOTHING", 2},
    {"accept", "UPDATE devices SET bound = true, last_time = $2::bigint WHERE uid = $1 AND last_time < $2::bigint", 2},
};

// Owns one result; throws on a failed one.
class Result {
 public:
  // A constructor that throws gets no destructor call, so the failed result is cleared here, after
  // its message is copied. A null result also counts as failed, and the message then comes from
  // the connection.
  Result(PGconn* conn, PGresult* r) : r_(r) {
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
      PQclear(r);
      r_ = nullptr;
      throw StoreError("postgresql: " + message);
    }
  }
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int rows() const { return PQntuples(r_); }
  std::string Text(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col), size_t(PQgetlength(r_, row, col)));
  }
  int64_t Int(int row, int col) const { return std::stoll(PQgetvalue(r_, row, col)); }
  // Commands without a row count give an empty text, which reads as 0.
  int64_t affected() const { return std::atoll(PQcmdTuples(r_)); }

 private:
  PGresult* r_;
};

// sql may hold several commands: PostgreSQL stops at the first that fails, so checking the one
// result returned is enough.
void Exec(PGconn* conn, const char* sql) { Result r(conn, PQexec(conn, sql)); }

// The pointers refer into values, which must live until the call returns. The parameters go as
// text, and the statements cast them where a number is needed.
Result Run(PGconn* conn, const char* name, const std::vector<std::string>& values) {
  std::vector<const char*> params;
  for (const std::string& v : values) params.push_back(v.c_str());
  return Result(conn, PQexecPrepared(conn, name, int(params.size()), params.data(), nullptr, nullptr, 0));
}

PGconn* Connect(const std::string& url) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // libpq's message names the host and the failure, never the password.
    std::string message = PQerrorMessage(conn);
    // A failed connection object must be freed too, and only after its message is copied.
    PQfinish(conn);
    throw StoreError("postgresql: cannot connect: " + message);
  }
  Exec(conn, "SET client_min_messages = warning");
  return conn;
}

// Prepared statements live in the server session, so Release calls this again after a reconnect.
void PrepareAll(PGconn* conn) {
  for (const Prepared& p : kStatements) Result r(conn, PQprepare(conn, p.name, p.sql, p.params, nullptr));
}

// Runs in one transaction: a failing step rolls back the earlier ones and the version with them.
// The version is read only after the lock is held, so an instance that waited sees what the other
// one did.
void Migrate(PGconn* conn) {
  Exec(conn, "BEGIN");
  try {
    // Every instance takes the same lock, so only one migrates at a time.
    Exec(conn, "SELECT pg_advisory_xact_lock(7412301)");
    Exec(conn, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    Result read(conn, PQexec(conn, "SELECT version FROM schema_version"));
    int version = 0;
    if (read.rows() > 0)
      version = int(read.Int(0, 0));
    else
      Exec(conn, "INSERT INTO schema_version (version) VALUES (0)");
    const int known = int(std::size(kMigrations));
    if (version > known)
      throw StoreError("postgresql: the database has schema version " + std::to_string(version) +
                       ", newer than this server knows (" + std::to_string(known) + ")");
    // At version 1 with two known steps, only kMigrations[1] runs; an up-to-date database skips
    // the loop.
    for (; version < known; ++version) Exec(conn, kMigrations[version]);
    const std::string v = std::to_string(known);
    const char* params[] = {v.c_str()};
    Result w(conn, PQexecParams(conn, "UPDATE schema_version SET version = $1::int", 1, nullptr, params, nullptr,
                                nullptr, 0));
    Exec(conn, "COMMIT");
  } catch (...) {
    // Not through Exec, whose own throw would replace the error being passed on.
    PQclear(PQexec(conn, "ROLLBACK"));
    throw;
  }
}

}  // namespace

// Borrows one connection for the length of a call.
struct PostgresScoreStore::Lease {
  PostgresScoreStore& store;
  PGconn* conn;
  // Blocks until a connection is idle. A thread holding one lease must not take a second: with a
  // pool of one it would wait for itself.
  explicit Lease(PostgresScoreStore& s) : store(s), conn(static_cast<PGconn*>(s.Acquire())) {}
  ~Lease() { store.Release(conn); }
};

PostgresScoreStore::PostgresScoreStore(std::string url, int connections) : url_(std::move(url)) {
  // With an empty pool Acquire would wait forever.
  if (connections < 1) connections = 1;
  try {
    for (int i = 0; i < connections; ++i) {
      PGconn* conn = Connect(url_);
      // Recorded before the migration, so that the handler below closes it if a later step throws.
      all_.push_back(conn);
      // The tables must exist before PrepareAll, as the server checks the statements against them.
      if (i == 0) Migrate(conn);
      PrepareAll(conn);
      idle_.push_back(conn);
    }
  } catch (...) {
    for (void* c : all_) PQfinish(static_cast<PGconn*>(c));
    throw;
  }
}

PostgresScoreStore::~PostgresScoreStore() {
  for (void* c : all_) PQfinish(static_cast<PGconn*>(c));
}

void* PostgresScoreStore::Acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return !idle_.empty(); });
  void* c = idle_.back();
  idle_.pop_back();
  return c;
}

// A broken connection is reset outside the mutex, so other calls do not wait for the reconnect. It
// goes back to the pool even if that fails, or the pool would shrink; its next user gets a
// StoreError and the next Release tries again. This runs from a destructor, so the StoreError is
// not let out.
void PostgresScoreStore::Release(void* c) {
  PGconn* conn = static_cast<PGconn*>(c);
  if (PQstatus(conn) != CONNECTION_OK) {
    PQreset(conn);
    if (PQstatus(conn) == CONNECTION_OK) {
      try {
        PrepareAll(conn);
      } catch (const StoreError&) {
      }
    }
  }
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(c);
  }
  freed_.notify_one();
}

void PostgresScoreStore::Upload(const std::string& level, const std::string& uid, const std::string& name,
                                int64_t score, int head) {
  Lease l(*this);
  Run(l.conn, "upload", {level, uid, name, std::to_string(score), std::to_string(head)});
}

std::vector<BoardRow> PostgresScoreStore::Top(const std::string& level, int count) {
  Lease l(*this);
  Result r = Run(l.conn, "top", {level, std::to_string(count)});
  std::vector<BoardRow> rows;
  for (int i = 0; i < r.rows(); ++i) rows.push_back({r.Text(i, 0), r.Int(i, 1), int(r.Int(i, 2))});
  return rows;
}

std::optional<OwnRank> PostgresScoreStore::Mine(const std::string& level, const std::string& uid) {
  Lease l(*this);
  Result r = Run(l.conn, "mine", {level, uid});
  if (r.rows() == 0) return std::nullopt;
  return OwnRank{r.Text(0, 0), r.Int(0, 1), r.Int(0, 2)};
}

// The lock on the code comes first and lasts until the transaction ends, so no other claim of it
// can slip between count and insert. A limit of 0 or less means no limit; with a limit of 2, a
// count of 2 gives kNoClaimsLeft.
GiftClaim PostgresScoreStore::ClaimGift(const std::string& table, const std::string& code, const std::string& uid,
                                        int64_t limit) {
  Lease l(*this);
  Exec(l.conn, "BEGIN");
  try {
    Run(l.conn, "claim_lock", {table, code});
    GiftClaim outcome;
    // Asked before the limit, so a player who already has the gift is told so even when the code
    // is used up.
    if (Run(l.conn, "claimed", {table, code, uid}).rows() > 0) {
      outcome = GiftClaim::kAlreadyClaimed;
    } else if (limit > 0 && Run(l.conn, "claims", {table, code}).Int(0, 0) >= limit) {
      outcome = GiftClaim::kNoClaimsLeft;
    } else {
      outcome = Run(l.conn, "claim", {table, code, uid}).affected() == 1 ? GiftClaim::kClaimed
                                                                          : GiftClaim::kAlreadyClaimed;
    }
    Exec(l.conn, "COMMIT");
    return outcome;
  } catch (...) {
    PQclear(PQexec(l.conn, "ROLLBACK"));
    throw;
  }
}

std::optional<DeviceKey> PostgresScoreStore::Device(const std::string& uid) {
  Lease l(*this);
  Result r = Run(l.conn, "device", {uid});
  if (r.rows() == 0) return std::nullopt;
  return DeviceKey{r.Text(0, 0), r.Int(0, 1) != 0, r.Int(0, 2)};
}

// A uid that already has a row keeps its old secret and no error is raised; Device tells which
// secret holds.
void PostgresScoreStore::IssueDevice(const std::string& uid, const std::string& secret) {
  Lease l(*this);
  Run(l.conn, "issue", {uid, secret});
}

// The test and the update are one statement, so of two calls with the same time only one succeeds.
// With 100 stored, 100 or less returns false and 101 is accepted; an unknown uid also gives false.
bool PostgresScoreStore::AcceptSigned(const std::string& uid, int64_t time) {
  Lease l(*this);
  return Run(l.conn, "accept", {uid, std::to_string(time)}).affected() == 1;
}
