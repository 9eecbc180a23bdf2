// The game's own files (resources and the data folder) are opened so that nothing waits on
// one for good: a FIFO or a folder where a file belongs is refused at once with its reason,
// and what the game keeps there (the store, the device identifier, the log) carries on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs `work` on a thread; true if it returns within a few seconds. A thread held on the FIFO
// at `fifo` is let go (a writer and a reader come and go) before this returns false.
bool ReturnsSoon(const std::function<void()>& work, const std::string& fifo) {
  auto done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t n = ::write(fd, "x", 1);
      ::close(fd);
    }
  }
  return false;
}

}  // namespace

TEST(GameFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(0, ::mkfifo((dir / "fifo").c_str(), 0644));
  fs::create_directories(dir / "folder");
  std::FILE* f = std::fopen((dir / "file").c_str(), "w");
  std::fputs("text", f);
  std::fclose(f);
  struct Case {
    std::string path;
    int flags;
    const char* why;  // "" when it opens
  };
  const Case cases[] = {
      {dir / "fifo", O_RDONLY, RegularFile::kNotRegular},
      {dir / "fifo", O_WRONLY | O_CREAT | O_TRUNC, RegularFile::kNotRegular},
      {dir / "folder", O_RDONLY, RegularFile::kNotRegular},
      {"/dev/null", O_RDONLY, RegularFile::kNotRegular},
      {dir / "missing", O_RDONLY, "No such file or directory"},
      {dir / "file", O_RDONLY, ""},
      {dir / "new", O_WRONLY | O_CREAT | O_TRUNC, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.flags));
    std::string why;
    int fd = -1;
    ASSERT_TRUE(ReturnsSoon([&] { fd = RegularFile::Open(c.path, c.flags, &why); }, c.path));
    EXPECT_EQ(std::string(c.why), fd >= 0 ? std::string() : why);
    if (fd >= 0) {
      EXPECT_EQ(0, ::fcntl(fd, F_GETFL) & O_NONBLOCK);  // ordinary reads from here on
      ::close(fd);
    }
  }
  EXPECT_EQ("text", RegularFile::Read(dir / "file").value_or(""));
  std::string why;
  EXPECT_FALSE(RegularFile::Read(dir / "file", 3, &why));
  EXPECT_EQ("larger than 3 bytes", why);
}

// Each file the data folder holds, made a FIFO: the part of the game that reads or writes it
// goes on at once, as with a file it cannot use.
TEST(GameFiles, AFifoInTheDataFolderHoldsNothing) {
  Log::SetEcho(false);
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> use;
    std::function<void(const std::string& dir)> check;
  };
  const Case cases[] = {
      {"device-id", [](const std::string& d) { EXPECT_EQ(32u, Device(d).deviceUniqueIdentifier().size()); },
       [](const std::string&) {}},
      {"device-id.tmp", [](const std::string& d) { EXPECT_EQ(32u, Device(d).deviceUniqueIdentifier().size()); },
       [](const std::string&) {}},
      {"prefs.sqlite",
       [](const std::string& d) {
         SqlitePreferenceStore store(d + "/prefs.sqlite");
         store.SetInt("k", 3);
         EXPECT_EQ(3, store.GetInt("k", 0));
         EXPECT_FALSE(store.persistent());
       },
       [](const std::string& d) { EXPECT_EQ(1, LogLinesWith(d + "/prefs.sqlite is not a regular file")); }},
      {"prefs.sqlite-wal",
       [](const std::string& d) { EXPECT_FALSE(SqlitePreferenceStore(d + "/prefs.sqlite").persistent()); },
       [](const std::string&) {}},
      {"slashbeat.log",
       [](const std::string& d) {
         Log::SetFile(d + "/slashbeat.log");
         Log::Info("a line for no file");
         Log::SetFile("");
       },
       [](const std::string&) {}},
      {"font.ttf", [](const std::string& d) { EXPECT_TRUE(MappedFile(d + "/font.ttf").empty()); },
       [](const std::string&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string fifo = dir / c.name;
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
    Log::Clear();
    EXPECT_TRUE(ReturnsSoon([&] { c.use(dir.path()); }, fifo));
    c.check(dir.path());
  }
}
