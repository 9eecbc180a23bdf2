#pragma once
// The real preference store: one SQLite file (WAL mode, synchronous FULL) read fully into
// memory when opened. Reads are served from memory; writes land in memory at once and are
// queued, and the queue is written to the file in ONE transaction by Commit(): at the end of
// every frame (the hook InstallPreferences adds), on Save(), on quit, on focus loss and when
// the store is destroyed. A crash therefore loses at most the writes of the frame in progress.
//
// Faults never reach the caller:
//   - a file that is not a valid store is renamed aside ("<file>.corrupt-<UTC time stamp>",
//     with "-2", "-3", ... when that name is taken), reported as an error, and a fresh file is
//     made in its place; a prefs table of the wrong shape (a view, no primary key) counts as
//     not valid, and the values read from it are carried into the fresh file;
//   - a commit that fails (the file locked by another process, a full disk) keeps its writes
//     queued and is tried again on later frames, never waiting more than a few milliseconds;
//     one error line says saving stopped, one info line says when it works again;
//   - a file that can be read but not written (a read-only folder) is read, reported once, and
//     the store then runs in memory; a directory where no store can be opened gives one error
//     line and the store runs in memory. Changes made meanwhile stay queued, and while there
//     are any the file is opened again every few seconds: once it can be written they are
//     saved ("saving again"), as after a failed commit;
//   - saveProblem() says why saving fails (a full disk, a read-only file or folder, another
//     fault; a store merely locked by another writer is not a problem yet), unsavedChanges()
//     how much would be lost now.
// File layout: one table prefs(key TEXT PRIMARY KEY, type INTEGER, value) with type 0 for an
// integer, 1 for a float (its 32 bits, stored as an integer, so every value comes back exactly)
// and 2 for text (any bytes).
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/platform/PreferenceStore.h"

class World;
struct sqlite3;
struct sqlite3_stmt;

class SqlitePreferenceStore : public PreferenceStore {
 public:
  // Opens (or creates) the store file at `path`. Never throws.
  explicit SqlitePreferenceStore(std::string path);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  void SetInt(const std::string& key, int32_t value) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override { Commit(); }
  SaveProblem saveProblem() const override { return problem_; }
  size_t unsavedChanges() const override { return pendingWrites(); }
  int savedAgainCount() const override { return savedAgain_; }
  bool SaveBeforeClosing() override;

  // Writes the queued changes in one transaction. Cheap when nothing is queued.
  void Commit();

  const std::string& path() const { return path_; }
  // False while the store runs on memory (the file could not be opened, or only read).
  bool persistent() const { return db_ != nullptr; }
  size_t pendingWrites() const { return pending_.size() + (deleteAllPending_ ? 1 : 0); }

 private:
  using Value = PreferenceValue;

  // How long a frame's commit may wait for another writer, and the final one on closing.
  static constexpr int kFrameBusyMs = 2;
  static constexpr int kClosingBusyMs = 2000;
  // Commits let pass between two tries to open a file that could not be used (about 4 s).
  static constexpr int kReopenEvery = 255;

  bool Open();
  bool Load();
  bool ReadOnly(const std::string& why, SaveProblem problem);
  int ReadAll(std::unordered_map<std::string, Value>& into);
  std::string ShapeFault();
  bool WriteQueued(std::string& error, SaveProblem& problem);
  bool Reopen();
  void MoveAside(const std::string& reason);
  void CloseDb();
  void FailToMemory(const std::string& what, SaveProblem problem);
  void MarkDirty(const std::string& key);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::unordered_map<std::string, Value> values_;
  std::unordered_set<std::string> pending_;  // keys changed since the last commit
  bool deleteAllPending_ = false;
  std::string invalidReason_;  // why Load found the file not valid
  bool carryValues_ = false;   // Load read the values of a store of the wrong shape
  int failedCommits_ = 0;      // commits failed in a row
  int skipCommits_ = 0;        // commits to let pass before the next try
  bool saveFailing_ = false;   // the failure has been reported
  bool memoryOnly_ = false;    // running on memory: the file is opened again on later commits
  bool reopening_ = false;     // such a try: its failures were reported the first time
  SaveProblem problem_ = SaveProblem::None;
  int savedAgain_ = 0;
};

// The program's data directory: `dataDir` when given, else $XDG_DATA_HOME/<appName>, else
// ~/.local/share/<appName>. Created when missing (failure is logged; the path is still
// returned). With neither a directory nor a name, the error is logged and "." is used.
std::string ResolveDataDirectory(const std::string& dataDir, const std::string& appName);

// Attaches a SqlitePreferenceStore on "<dataDir>/prefs.sqlite" to the world as its
// PreferenceStore and commits it at the end of every frame. `dataDir` is made when missing
// (ResolveDataDirectory's result). Returns the store (owned by the world).
SqlitePreferenceStore* InstallPreferences(World& world, const std::string& dataDir);
