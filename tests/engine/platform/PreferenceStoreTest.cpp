#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Returns bare file names in the unspecified order of directory_iterator, so a caller joins them
// to the directory again and sorts before comparing. Searching backwards from position 0 can match
// only at the start of a name, which makes rfind a prefix test.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> found;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().filename().string());
  return found;
}

// Asks SQLite itself, past the store, and returns the first row of the check: "ok" or the first
// problem found. Without SQLITE_OPEN_CREATE a missing file is not created, so the answer then
// stays "no answer".
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string result = "no answer";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  // The statement goes before the connection, since sqlite3_close refuses to close while a
  // statement is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result;
}

TEST(SqlitePreferenceStoreTest, EveryTypeAndAnyTextSurvivesReopening) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  using namespace std::string_literals;
  // The s suffix builds the string from the literal's full length; as a plain C string it would
  // end at the embedded zero byte and the "tail" part would not be tested.
  const std::string oddKey = "it's \"odd\"; DROP TABLE prefs; --\0tail"s;
  const std::string oddValue = "\xe6\x97\xa5\xe6\x9c\xac \0 '); --"s;
  ASSERT_NE(std::string::npos, oddKey.find('\0'));
  {
    SqlitePreferenceStore s(path);
    ASSERT_TRUE(s.persistent());
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // literal of its own.
    s.SetInt("CoinNum", -2147483647 - 1);
    s.SetFloat("hitVolume", 0.75f);
    // The smallest normal float: rounding it through short decimal text would change it.
    s.SetFloat("tiny", 1.17549435e-38f);
    // SQLite stores a NaN bound as a double as NULL, so this value shows whether the store keeps
    // it by another way.
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("-inf", -std::numeric_limits<float>::infinity());
    s.SetString("USER_NAME", "PLAYER");
    s.SetString(oddKey, oddValue);
    s.SetString("", "empty key");
    s.SetInt("gone", 1);
    // Set and deleted before any save, so the later step has to cancel the earlier one; "retyped"
    // below does the same with a change of type.
    s.DeleteKey("gone");
    s.SetInt("retyped", 5);
    s.SetString("retyped", "now text");
    s.Save();
  }
  SqlitePreferenceStore s(path);
  EXPECT_EQ(-2147483647 - 1, s.GetInt("CoinNum", 0));
  EXPECT_EQ(0.75f, s.GetFloat("hitVolume", 0));
  EXPECT_EQ(1.17549435e-38f, s.GetFloat("tiny", 0));
  // NaN differs from itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(s.GetFloat("nan", 0)));
  EXPECT_EQ(-std::numeric_limits<float>::infinity(), s.GetFloat("-inf", 0));
  EXPECT_EQ("PLAYER", s.GetString("USER_NAME", ""));
  EXPECT_EQ(oddValue, s.GetString(oddKey, ""));
  EXPECT_EQ("empty key", s.GetString("", ""));
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ("now text", s.GetString("retyped", ""));
  // A key read as another type than it holds gives the caller's default.
  EXPECT_EQ(9, s.GetInt("retyped", 9));
  EXPECT_EQ(2.5f, s.GetFloat("USER_NAME", 2.5f));
  EXPECT_EQ("d", s.GetString("CoinNum", "d"));
  EXPECT_EQ("ok", IntegrityCheck(path));
}

// No Save follows the last SetInt, so the destructor must write what is pending. Order counts: if
// the clearing were applied after the new write, isZhengShiBan would vanish together with a and b.
TEST(SqlitePreferenceStoreTest, DeleteAllThenWritesInTheSameFrameKeepsOnlyTheNewWrites) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  {
    SqlitePreferenceStore s(path);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.Save();
    s.DeleteAll();
    s.SetInt("isZhengShiBan", 1);
  }
  SqlitePreferenceStore s(path);
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(1, s.GetInt("isZhengShiBan", 0));
}

TEST(SqlitePreferenceStoreTest, AFramesWritesAreCommittedAtItsEndAndOnFocusLossAndQuit) {
  TempDir dir;
  TestWorld tw;
  SqlitePreferenceStore* store = InstallPreferences(tw.world(), dir.path());
  InstallDevice(tw.world(), dir.path());
  // Opens a second store on the same file for each question, so it sees committed values and not
  // the writes still pending in `store`. The answer -1 means the key is not on disk.
  auto onDisk = [&](const std::string& key) {
    SqlitePreferenceStore other(dir / "prefs.sqlite");
    return other.GetInt(key, -1);
  };

  PlayerPrefs::SetInt("CoinNum", 5);
  EXPECT_EQ(5, PlayerPrefs::GetInt("CoinNum"));
  EXPECT_EQ(-1, onDisk("CoinNum")) << "not yet committed";
  // One step runs a whole frame, and its end is what commits the pending write.
  tw.Step();
  EXPECT_EQ(0u, store->pendingWrites());
  EXPECT_EQ(5, onDisk("CoinNum"));

  PlayerPrefs::SetInt("CoinNum", 6);
  // No frame is stepped since the write of 6, so only the loss of focus can have put it on disk.
  // The quit below is checked the same way with 7.
  Device::Current().SetFocus(false);
  EXPECT_EQ(6, onDisk("CoinNum"));

  PlayerPrefs::SetInt("CoinNum", 7);
  Device::Current().Quit();
  EXPECT_TRUE(tw.world().quitRequested());
  EXPECT_EQ(7, onDisk("CoinNum"));
}

TEST(SqlitePreferenceStoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreUsed) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"garbage", [](const std::string& p) { std::ofstream(p) << std::string(5000, 'x'); }},
      {"foreign database",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A sound SQLite file with a table of the expected name but other columns: opening it and
         // finding prefs is not enough to accept it.
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x')", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"damaged pages",
       [](const std::string& p) {
         {
           // The inner block closes this store before the file is overwritten. 400 values of 200
           // bytes are 80,000 bytes, enough to reach well beyond the part damaged below.
           SqlitePreferenceStore s(p);
           for (int i = 0; i < 400; ++i) s.SetString("k" + std::to_string(i), std::string(200, char('a' + i % 26)));
         }
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // The first 4096 bytes, with SQLite's file header, stay whole, so the file still looks
         // like a database; bytes 4096 to 16383 are overwritten.
         f.seekp(4096);
         f << std::string(3 * 4096, '\x5a');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TestWorld tw;
    const std::string path = dir / "prefs.sqlite";
    c.make(path);
    // Cleared after make, because the damaged pages case opens a store of its own and its lines
    // must not be counted.
    Log::Clear();
    SqlitePreferenceStore s(path);
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(1, LogLinesWith("is not a valid store"));
    EXPECT_EQ(1, LogLinesWith("moved aside to " + path + ".corrupt-"));
    EXPECT_EQ(1u, FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size());
    // "not an error" is SQLite's text for a success code; it would show up if the message were
    // taken from the connection when the last call on it had succeeded.
    EXPECT_EQ(0, LogLinesWith("(not an error)")) << "the reason is the check's own";
    EXPECT_EQ(0, s.GetInt("k1", 0));
    s.SetInt("fresh", 1);
    s.Save();
    SqlitePreferenceStore again(path);
    EXPECT_EQ(1, again.GetInt("fresh", 0));
  }
}

TEST(SqlitePreferenceStoreTest, AnUnwritableDirectoryGivesOneErrorAndRunsOnMemory) {
  TestWorld tw;
  TempDir dir;
  // A directory that cannot be made (a file is in the way): not even root can write there.
  std::ofstream(dir / "blocker") << "x";
  SqlitePreferenceStore s(dir / "blocker/prefs.sqlite");
  EXPECT_FALSE(s.persistent());
  EXPECT_EQ(1, LogLinesWith("keeping preferences in memory only"));
  s.SetInt("CoinNum", 3);
  s.Save();
  // Neither the Save nor these frames may repeat the message, so the count below is still 1.
  tw.Step(3);
  EXPECT_EQ(3, s.GetInt("CoinNum", 0));
  EXPECT_EQ(1, LogLinesWith("keeping preferences in memory only"));
}

TEST(SqlitePreferenceStoreTest, AFullDiskKeepsTheWritesAndSavesThemOnceThereIsRoomAgain) {
  TempDir dir;
  // The store opened and closed below leaves a valid file, so the child starts from an existing
  // store and not from creating one under the limit.
  const std::string path = dir / "prefs.sqlite";
  { SqlitePreferenceStore warm(path); }
  // The writer runs in a child whose files may not grow past a few pages, as on a full disk;
  // then the limit is lifted, as when space is freed.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal kills a process that writes past its file size limit; ignored, the
    // write fails with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    Log::SetEcho(false);
    Log::Clear();
    bool ok = true;
    {
      SqlitePreferenceStore s(path);
      // Only the soft limit is lowered to 65,536 bytes. The hard limit stays unlimited, so the
      // child may raise the soft one again without privileges.
      rlimit limit{64 * 1024, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      // 50 values of 8000 bytes are 400,000 bytes, far over the limit, so commits start to fail on
      // the way and the unsaved writes pile up.
      for (int frame = 0; frame < 50; ++frame) {
        s.SetString("k" + std::to_string(frame), std::string(8000, 'v'));
        s.Commit();
      }
      // The store must not give up and fall back to memory, and many failed commits in a row must
      // give one line, not one each.
      ok &= s.persistent() && s.pendingWrites() > 0 && LogLinesWith("cannot save now") == 1;
      limit.rlim_cur = RLIM_INFINITY;
      setrlimit(RLIMIT_FSIZE, &limit);
      // Saving need not resume at the first commit after the limit is lifted. The bound of 200
      // turns a store that never recovers into a failure and not an endless loop.
      for (int frame = 0; frame < 200 && s.pendingWrites() > 0; ++frame) s.Commit();
      ok &= s.pendingWrites() == 0 && LogLinesWith("saving again", LogLevel::Info) == 1;
      ok &= LogLinesWith("cannot save now") == 1 && LogLinesWith("in memory only") == 0;
    }
    SqlitePreferenceStore again(path);
    for (int frame = 0; frame < 50; ++frame) ok &= again.GetString("k" + std::to_string(frame), "").size() == 8000;
    // Leaves at once: returning from the test would run the rest of the test program a second
    // time, and the child's copy of TempDir would delete the directory the parent still checks.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status to read, so this is asked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ("ok", IntegrityCheck(path));
}

// Stores of the right columns but the wrong shape cannot take writes: they are moved aside like
// any invalid store, and what they held is carried into the fresh one and saved there.
TEST(SqlitePreferenceStoreTest, AStoreOfTheWrongShapeIsMovedAsideKeepingItsValues) {
  // Each sql builds a store holding CoinNum = 250 in the three expected columns; `reason` is the
  // exact text expected between the parentheses of the log line.
  const struct {
    const char* name;
    const char* sql;
    const char* reason;
  } cases[] = {
      {"no primary key",
       "CREATE TABLE prefs(key TEXT, type INTEGER, value); INSERT INTO prefs VALUES('CoinNum', 0, 250)",
       "prefs has no primary key on key"},
      {"a view", "CREATE VIEW prefs AS SELECT 'CoinNum' AS key, 0 AS type, 250 AS value", "prefs is a view"},
      {"primary key on another column",
       "CREATE TABLE prefs(key TEXT, type INTEGER PRIMARY KEY, value); INSERT INTO prefs VALUES('CoinNum', 0, 250)",
       "prefs has no primary key on key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TestWorld tw;
    const std::string path = dir / "prefs.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr));
    sqlite3_close(db);
    {
      SqlitePreferenceStore s(path);
      EXPECT_TRUE(s.persistent());
      EXPECT_EQ(1, LogLinesWith(std::string("is not a valid store (") + c.reason + ")"));
      EXPECT_EQ(250, s.GetInt("CoinNum", 0)) << "the player's coins are kept";
      // Left unsaved on purpose: closing the store at the end of the block has to write it, and
      // the second store then finds it beside the carried 250.
      s.SetInt("fresh", 1);
    }
    EXPECT_EQ(1u, FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size());
    SqlitePreferenceStore again(path);
    EXPECT_EQ(250, again.GetInt("CoinNum", 0));
    EXPECT_EQ(1, again.GetInt("fresh", 0));
    EXPECT_EQ(0, LogLinesWith("cannot save now"));
  }
}

TEST(SqlitePreferenceStoreTest, StoresMovedAsideWithinOneSecondKeepEveryCopy) {
  TempDir dir;
  TestWorld tw;
  const std::string path = dir / "prefs.sqlite";
  for (int i = 0; i < 3; ++i) {
    // Replaces the fresh store of the previous round with garbage of another letter, so each copy
    // can be told by its first byte.
    std::ofstream(path) << std::string(5000, char('a' + i));
    SqlitePreferenceStore s(path);
    EXPECT_TRUE(s.persistent());
  }
  std::vector<std::string> copies = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
  ASSERT_EQ(3u, copies.size()) << "no copy replaces an earlier one";
  std::string firsts;
  for (const std::string& copy : copies) {
    std::ifstream in(dir / copy);
    firsts += char(in.get());
  }
  // The directory gives the copies in no fixed order; sorted, "abc" shows that each round's
  // content survived.
  std::sort(firsts.begin(), firsts.end());
  EXPECT_EQ("abc", firsts);
}

// A read-only data folder (a read-only mount, made in a child's own mount namespace): what the
// store holds is still read, the reason is said once, and the game runs on in memory.
TEST(SqlitePreferenceStoreTest, AStoreInAReadOnlyFolderIsReadAndKeptInMemory) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  {
    SqlitePreferenceStore s(path);
    s.SetInt("CoinNum", 321);
    s.SetString("USER_NAME", "ava");
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Log::SetEcho(false);
    Log::Clear();
    // Mounts are made private first so that nothing spreads out of the child's namespace. Binding
    // the directory onto itself makes it a mount of its own, which can then be made read-only
    // without touching the rest. A failure at any step exits with 77, which the parent turns into
    // a skip.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(dir.path().c_str(), dir.path().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(77);
    int failed = 0;
    {
      SqlitePreferenceStore s(path);
      // Each failed check sets its own bit, so the exit status names them: 5 would mean bits 0 and
      // 2, a wrong CoinNum and a store that calls itself persistent.
      failed |= (s.GetInt("CoinNum", 0) != 321) << 0;
      failed |= (s.GetString("USER_NAME", "") != "ava") << 1;
      failed |= s.persistent() << 2;
      failed |= (LogLinesWith("the stored progress is read, but changes are kept in memory only") != 1) << 3;
      failed |= (LogLinesWith("not an error") != 0) << 4;
      s.SetInt("CoinNum", 400);
      failed |= (s.GetInt("CoinNum", 0) != 400) << 5;
    }
    failed |= (!FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty()) << 6;
    _exit(failed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no permission to make a read-only mount here";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "bit mask of the failed checks";
  SqlitePreferenceStore after(path);
  EXPECT_EQ(321, after.GetInt("CoinNum", 0)) << "the file is untouched";
}

// A writer in a child process commits one frame after another; each frame sets every key of
// the frame to the frame number and then reports the number on a pipe. The parent kills it at
// a random moment; after reopening, the store must hold one whole frame at least as new as the
// last one reported, and pass the integrity check.
TEST(SqlitePreferenceStoreTest, KillNineAtAnyMomentLosesAtMostTheFrameInProgress) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  // The fixed seed repeats the same waits on each run; where a kill lands still depends on
  // scheduling.
  std::mt19937 rng(12345);
  constexpr int kTrials = 100;
  constexpr int kKeys = 8;
  int committedSeen = 0;
  int32_t known = 0;  // the frame found on disk after the previous trial
  for (int trial = 0; trial < kTrials; ++trial) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Log::SetEcho(false);
      SqlitePreferenceStore s(path);
      // Goes on from the frame on disk, so the numbers grow across trials and a lost frame shows
      // as a smaller one.
      for (int32_t frame = s.GetInt("frame", 0) + 1;; ++frame) {
        s.SetInt("frame", frame);
        for (int k = 0; k < kKeys; ++k)
          s.SetString("key" + std::to_string(k), std::to_string(frame) + std::string(300, 'p'));
        s.SetFloat("f", float(frame));
        s.Commit();
        // Sent only after Commit has returned, so a number on the pipe stands for a finished
        // commit.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(3);
      }
    }
    // While the parent held a write end open, the pipe would not end with the child's death and
    // the draining loop below would wait forever.
    close(fds[1]);
    int32_t reported = known, n;
    // Every other trial lets the writer commit once before the random wait, so that kills land
    // both while it opens the store and in the middle of its frames.
    if (trial % 2 == 1 && read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    usleep(useconds_t(std::uniform_int_distribution<int>(0, 15000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the writer is really gone, so the store is not reopened while it still runs.
    waitpid(pid, &status, 0);
    while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    close(fds[0]);

    SqlitePreferenceStore s(path);
    ASSERT_TRUE(s.persistent());
    const int32_t frame = s.GetInt("frame", 0);
    ASSERT_GE(frame, reported) << "trial " << trial << ": a reported frame was lost";
    // The kill may fall between a commit and its report. With 41 reported last, 41 or 42 may be on
    // disk, but not 43, as that frame starts after 42 is reported.
    ASSERT_LE(frame, reported + 1) << "trial " << trial;
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(frame == 0 ? "" : std::to_string(frame) + std::string(300, 'p'),
                s.GetString("key" + std::to_string(k), ""))
          << "trial " << trial << ": frame " << frame << " is torn";
    ASSERT_EQ(float(frame), s.GetFloat("f", 0));
    if (reported > known) ++committedSeen;
    known = frame;
  }
  EXPECT_EQ("ok", IntegrityCheck(path));
  // Each odd trial waits for one report before the kill, which alone gives 50 of the 100; even
  // trials may add more.
  EXPECT_GE(committedSeen, kTrials / 2) << "half the trials commit before the kill at least";
}

}  // namespace

namespace {

// Fills the file system holding `dir` until nothing more fits; returns the filler's path.
std::string FillUp(const std::string& dir) {
  const std::string filler = dir + "/filler";
  std::FILE* f = std::fopen(filler.c_str(), "w");
  const std::string block(4096, 'f');
  if (f) {
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  return filler;
}

}  // namespace

// A small data folder of its own (a tmpfs in a child's own mount namespace) that fills up and
// turns read-only under a running store, and one that is read-only when the store opens: each
// time the store says why it cannot save, keeps what is unsaved, and saves it once it can.
TEST(SqlitePreferenceStoreTest, AFullOrReadOnlyFolderIsToldAndSavedOnceItCanBe) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Log::SetEcho(false);
    Log::Clear();
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=512k") != 0)
      _exit(77);
    const auto remount = [&](unsigned long flags) {
      return mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | flags, "size=512k") == 0;
    };
    const auto settle = [](SqlitePreferenceStore& s) {
      for (int frame = 0; frame < 600 && s.unsavedChanges() > 0; ++frame) s.Commit();
    };
    int failed = 0;
    {
      SqlitePreferenceStore s(path);
      s.SetInt("CoinNum", 1);
      s.Commit();
      failed |= (s.saveProblem() != SaveProblem::None || s.unsavedChanges() != 0) << 0;
      // The disk fills up.
      const std::string filler = FillUp(dir.path());
      for (int frame = 0; frame < 20; ++frame) {
        s.SetString("k" + std::to_string(frame), std::string(20000, 'v'));
        s.Commit();
      }
      failed |= (s.saveProblem() != SaveProblem::DiskFull) << 1;
      failed |= (s.unsavedChanges() == 0) << 2;
      std::remove(filler.c_str());
      settle(s);
      failed |= (s.saveProblem() != SaveProblem::None || s.unsavedChanges() != 0 || s.savedAgainCount() != 1) << 3;
      s.SetInt("CoinNum", 2);
    }
    // (A file system with files open for writing cannot be made read-only under them.)
    // Read-only when the store opens: it runs on memory and opens the file again later.
    if (!remount(MS_RDONLY)) _exit(78);
    {
      SqlitePreferenceStore s(path);
      failed |= (s.GetInt("CoinNum", 0) != 2 || s.saveProblem() != SaveProblem::ReadOnly) << 6;
      s.SetInt("CoinNum", 3);
      s.DeleteKey("k0");
      s.Commit();
      failed |= (s.unsavedChanges() != 2 || s.persistent()) << 7;
      if (!remount(0)) _exit(78);
      settle(s);
      failed |= (!s.persistent() || s.unsavedChanges() != 0 || s.saveProblem() != SaveProblem::None) << 8;
    }
    SqlitePreferenceStore after(path);
    failed |= (after.GetInt("CoinNum", 0) != 3 || after.HasKey("k0") || after.GetString("k1", "").size() != 20000) << 9;
    failed |= (LogLinesWith("saving again", LogLevel::Info) != 2) << 10;
    umount(dir.path().c_str());
    _exit(failed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no permission to mount a tmpfs here";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "bit mask of the failed checks (78: a remount failed)";
}
