#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"

namespace {

enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// `path` for a "file:" URI: the characters a URI gives a meaning to are escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// What a failed call on `db` (result code `rc`) means for saving. A store locked by another
// writer is not a problem yet: the commit is simply tried again.
SaveProblem ProblemOf(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const int sys = db ? sqlite3_system_errno(db) : 0;
  if (primary == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT) return SaveProblem::DiskFull;
  if (primary == SQLITE_READONLY || sys == EROFS || sys == EACCES || sys == EPERM) return SaveProblem::ReadOnly;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SaveProblem::None;
  return SaveProblem::CannotWrite;
}

SaveProblem CannotWriteIfNone(SaveProblem p) { return p == SaveProblem::None ? SaveProblem::CannotWrite : p; }

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
  if (!Open()) return;
  if (!Load()) {
    // Values that could be read from a store of the wrong shape are carried into the fresh one.
    std::unordered_map<std::string, Value> carried;
    if (carryValues_) carried.swap(values_);
    MoveAside(invalidReason_);
    if (Open()) Load();
    for (auto& [key, value] : carried) {
      if (values_.count(key)) continue;
      values_[key] = std::move(value);
      MarkDirty(key);
    }
  }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // The last chance to save: the game is closing, so waiting for another writer is allowed here.
  if (db_) sqlite3_busy_timeout(db_, kClosingBusyMs);
  skipCommits_ = 0;
  Commit();
  if (pendingWrites() > 0)
    Log::Error("preferences: " + path_ + ": " + std::to_string(pendingWrites()) +
               " changes could not be saved before closing");
  CloseDb();
}

bool SqlitePreferenceStore::Open() {
  CloseDb();
  // SQLite would open a FIFO or a device as the store (or its log) and wait on it for good.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (!RegularFile::AbsentOrRegular(path_ + suffix)) {
      FailToMemory("cannot open: " + path_ + suffix + " is " + RegularFile::kNotRegular, SaveProblem::CannotWrite);
      return false;
    }
  }
  const int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const SaveProblem problem = CannotWriteIfNone(ProblemOf(db_, db_ ? sqlite3_extended_errcode(db_) : rc));
    CloseDb();
    if (!ReadOnly("cannot open: " + why, problem)) FailToMemory("cannot open: " + why, problem);
    return false;
  }
  // A frame never waits long for another writer: a busy commit is retried on later frames.
  sqlite3_busy_timeout(db_, kFrameBusyMs);
  return true;
}

// Reads what the file holds through a read-only connection (a read-only data folder, where the
// write-ahead log's side files cannot be made), then runs on memory. False when nothing could
// be read that way.
bool SqlitePreferenceStore::ReadOnly(const std::string& why, SaveProblem problem) {
  if (!FileExists(path_)) return false;
  CloseDb();
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    const std::string uri = "file:" + UriPath(path_) + query;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      sqlite3_close_v2(db);
      continue;
    }
    db_ = db;
    std::unordered_map<std::string, Value> read;
    const bool ok = ReadAll(read) == SQLITE_DONE;
    CloseDb();
    if (!ok) continue;
    values_ = std::move(read);
    if (!reopening_)
      Log::Error("preferences: " + path_ + ": " + why + "; the stored progress is read, but changes are kept in " +
                 "memory only");
    memoryOnly_ = true;
    problem_ = problem;
    saveFailing_ = true;
    return true;
  }
  return false;
}

// Reads every row of prefs into `into`. The result code of the last step: SQLITE_DONE when all
// was read; an error otherwise (the message is on the connection).
int SqlitePreferenceStore::ReadAll(std::unordered_map<std::string, Value>& into) {
  sqlite3_stmt* all = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &all, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_blob(all, 0));
    std::string key(k ? k : "", size_t(sqlite3_column_bytes(all, 0)));
    switch (sqlite3_column_int(all, 1)) {
      case kInt:
        into[key] = int32_t(sqlite3_column_int64(all, 2));
        break;
      case kFloat:
        into[key] = std::bit_cast<float>(uint32_t(sqlite3_column_int64(all, 2)));
        break;
      default: {
        const char* v = reinterpret_cast<const char*>(sqlite3_column_blob(all, 2));
        into[key] = std::string(v ? v : "", size_t(sqlite3_column_bytes(all, 2)));
      }
    }
  }
  sqlite3_finalize(all);
  return rc;
}

// Why an existing prefs object is not our table (a view, or no primary key on key, which the
// writes rely on); empty when it is.
std::string SqlitePreferenceStore::ShapeFault() {
  std::string fault;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!type || std::strcmp(type, "table") != 0) fault = std::string("prefs is a ") + (type ? type : "?");
  }
  sqlite3_finalize(st);
  if (!fault.empty()) return fault;
  bool keyIsPrimary = false, otherPrimary = false;
  if (sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const int pk = sqlite3_column_int(st, 1);
      if (name && std::strcmp(name, "key") == 0)
        keyIsPrimary = pk == 1;
      else if (pk != 0)
        otherPrimary = true;
    }
  }
  sqlite3_finalize(st);
  if (!keyIsPrimary || otherPrimary) return "prefs has no primary key on key";
  return {};
}

// Checks the file, reads every value, then sets it up for writing. False when the file is not
// a valid store (the caller moves it aside; invalidReason_ says why, and carryValues_ whether
// the values read are worth keeping); a store that cannot be read or written is handled here.
bool SqlitePreferenceStore::Load() {
  invalidReason_.clear();
  carryValues_ = false;
  auto invalid = [this](int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR) {
      invalidReason_ = sqlite3_errmsg(db_);
      return true;
    }
    const std::string why = std::string("cannot read: ") + sqlite3_errmsg(db_);
    const SaveProblem problem = CannotWriteIfNone(ProblemOf(db_, rc));
    if (!ReadOnly(why, problem)) FailToMemory(why, problem);
    return false;
  };
  // A file that is not a database fails on its first read.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return !invalid(sqlite3_extended_errcode(db_));
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = text ? text : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return !invalid(sqlite3_extended_errcode(db_));
  if (verdict != "ok") {
    invalidReason_ = "quick check: " + verdict;
    return false;
  }

  // A valid database that is not ours (a table of that name with other columns) is not a store.
  rc = ReadAll(values_);
  if (rc != SQLITE_DONE) {
    if (std::strstr(sqlite3_errmsg(db_), "no such table") == nullptr) {
      values_.clear();
      return !invalid(sqlite3_extended_errcode(db_));
    }
  } else if (std::string fault = ShapeFault(); !fault.empty()) {
    invalidReason_ = fault;
    carryValues_ = true;
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    if (!reopening_)
      Log::Error("preferences: " + path_ + ": the file is read-only; the stored progress is read, but changes are " +
                 "kept in memory only");
    CloseDb();
    memoryOnly_ = true;
    problem_ = SaveProblem::ReadOnly;
    saveFailing_ = true;
    return true;
  }

  std::string error;
  sqlite3_stmt* mode = nullptr;
  std::string journal;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
      sqlite3_step(mode) == SQLITE_ROW)
    journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
  sqlite3_finalize(mode);
  if (journal != "wal") {
    FailToMemory("cannot write (WAL): " + std::string(sqlite3_errmsg(db_)),
                 CannotWriteIfNone(ProblemOf(db_, sqlite3_extended_errcode(db_))));
    return true;
  }
  if (!Exec(db_, "PRAGMA synchronous=FULL", &error) ||
      !Exec(db_,
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
            " WITHOUT ROWID",
            &error)) {
    FailToMemory("cannot write: " + error, CannotWriteIfNone(ProblemOf(db_, sqlite3_extended_errcode(db_))));
    return true;
  }

  const char* upsert =
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
  if (sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_, nullptr) != SQLITE_OK) {
    FailToMemory(std::string("cannot prepare: ") + sqlite3_errmsg(db_),
                 CannotWriteIfNone(ProblemOf(db_, sqlite3_extended_errcode(db_))));
  }
  return true;
}

void SqlitePreferenceStore::MoveAside(const std::string& reason) {
  CloseDb();
  values_.clear();
  // Never over an earlier copy: two stores moved aside within one second get distinct names.
  const std::string stamped = path_ + ".corrupt-" + UtcStamp();
  std::string aside = stamped;
  for (int n = 2; FileExists(aside) || FileExists(aside + "-wal"); ++n) aside = stamped + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    const int why = errno;
    FailToMemory("not a valid store (" + reason + ") and cannot be moved aside: " + std::strerror(why),
                 why == EROFS || why == EACCES || why == EPERM ? SaveProblem::ReadOnly : SaveProblem::CannotWrite);
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = path_ + suffix;
    if (FileExists(side)) std::rename(side.c_str(), (aside + suffix).c_str());
  }
  Log::Error("preferences: " + path_ + " is not a valid store (" + reason + "); moved aside to " + aside +
             ", starting with a fresh store");
}

void SqlitePreferenceStore::CloseDb() {
  for (sqlite3_stmt** s : {&upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// The changes stay queued: the file is opened again on later commits (Reopen).
void SqlitePreferenceStore::FailToMemory(const std::string& what, SaveProblem problem) {
  if (!reopening_) Log::Error("preferences: " + path_ + ": " + what + "; keeping preferences in memory only");
  CloseDb();
  memoryOnly_ = true;
  problem_ = CannotWriteIfNone(problem);
  saveFailing_ = true;
}

void SqlitePreferenceStore::MarkDirty(const std::string& key) {
  if (db_ || memoryOnly_) pending_.insert(key);
}

// Opens the file again after it could not be used, keeping what is in memory (the values the
// player sees, and the queue of what is not saved). True when it can be written now.
bool SqlitePreferenceStore::Reopen() {
  auto values = std::move(values_);
  auto pending = std::move(pending_);
  const bool deleteAll = deleteAllPending_;
  values_.clear();
  pending_.clear();
  reopening_ = true;
  const bool writable = Open() && Load() && db_ && upsert_;
  reopening_ = false;
  if (!writable) CloseDb();
  values_ = std::move(values);
  pending_ = std::move(pending);
  deleteAllPending_ = deleteAll;
  if (writable) memoryOnly_ = false;
  return writable;
}

bool SqlitePreferenceStore::SaveBeforeClosing() {
  if (db_) sqlite3_busy_timeout(db_, kClosingBusyMs);
  skipCommits_ = 0;
  Commit();
  if (db_) sqlite3_busy_timeout(db_, kFrameBusyMs);
  return pendingWrites() == 0;
}

void SqlitePreferenceStore::Commit() {
  if (pending_.empty() && !deleteAllPending_) return;
  if (skipCommits_ > 0) {
    --skipCommits_;
    return;
  }
  if (!db_ && (!memoryOnly_ || !Reopen())) {
    skipCommits_ = kReopenEvery;
    return;
  }
  std::string error;
  SaveProblem problem = SaveProblem::None;
  if (WriteQueued(error, problem)) {
    if (saveFailing_) {
      Log::Info("preferences: " + path_ + ": saving again; every change is stored");
      ++savedAgain_;
    }
    saveFailing_ = false;
    failedCommits_ = 0;
    problem_ = SaveProblem::None;
    return;
  }
  problem_ = problem;
  // Kept and tried again: on the next frame, then less often (at most every 64 frames), so a
  // store locked by another process or a disk that is full for a while loses nothing.
  ++failedCommits_;
  skipCommits_ = (1 << std::min(failedCommits_ - 1, 6)) - 1;
  if (!saveFailing_)
    Log::Error("preferences: " + path_ + ": cannot save now (" + error + "); keeping " +
               std::to_string(pendingWrites()) + " changes and trying again");
  saveFailing_ = true;
}

// Writes the queue in one transaction. On failure nothing of it is applied (rolled back), the
// queue is kept and `error` says why.
bool SqlitePreferenceStore::WriteQueued(std::string& error, SaveProblem& problem) {
  if (!Exec(db_, "BEGIN IMMEDIATE", &error)) {
    problem = ProblemOf(db_, sqlite3_extended_errcode(db_));
    return false;
  }
  int rc = SQLITE_DONE;
  if (deleteAllPending_) {
    rc = sqlite3_step(eraseAll_);
    sqlite3_reset(eraseAll_);
  }
  for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
    const std::string& key = *it;
    auto current = values_.find(key);
    if (current == values_.end()) {
      sqlite3_bind_text(erase_, 1, key.data(), int(key.size()), SQLITE_STATIC);
      rc = sqlite3_step(erase_);
      sqlite3_reset(erase_);
      sqlite3_clear_bindings(erase_);
      continue;
    }
    const Value& v = current->second;
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, int(v.index()));
    if (auto* i = std::get_if<int32_t>(&v)) {
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
      sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(*f));  // bit-exact, NaN included
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_text(upsert_, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (rc != SQLITE_DONE || !Exec(db_, "COMMIT", &error)) {
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    problem = ProblemOf(db_, sqlite3_extended_errcode(db_));
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  deleteAllPending_ = false;
  return true;
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
  return StoredValueOr<int32_t>(values_, key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
  values_[key] = value;
  MarkDirty(key);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  return StoredValueOr<float>(values_, key, defaultValue);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  MarkDirty(key);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  return StoredValueOr<std::string>(values_, key, defaultValue);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  MarkDirty(key);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) { return values_.count(key) > 0; }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  MarkDirty(key);
}

void SqlitePreferenceStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  if (db_ || memoryOnly_) deleteAllPending_ = true;
}

std::string ResolveDataDirectory(const std::string& dataDir, const std::string& appName) {
  std::string dir = dataDir;
  if (dir.empty() && appName.empty()) {
    Log::Error("data directory: neither a directory nor a program name was given; using the working directory");
    return ".";
  }
  if (dir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) {
      dir = std::string(xdg) + "/" + appName;
    } else {
      dir = std::string(home && *home ? home : ".") + "/.local/share/" + appName;
    }
  }
  // mkdir -p
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      Log::Error("data directory " + dir + ": cannot create " + part + ": " + std::strerror(errno));
      break;
    }
  }
  return dir;
}

SqlitePreferenceStore* InstallPreferences(World& world, const std::string& dataDir) {
  const std::string dir = ResolveDataDirectory(dataDir, {});
  auto store = std::make_shared<SqlitePreferenceStore>(dir + "/prefs.sqlite");
  SqlitePreferenceStore* raw = store.get();
  world.SetService<PreferenceStore>(store);
  std::weak_ptr<SqlitePreferenceStore> weak = store;
  world.AddHook(FramePhase::EndOfFrame, [weak] {
    if (auto s = weak.lock()) s->Commit();
  });
  return raw;
}
