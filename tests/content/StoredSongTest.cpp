// A song rendered to the end is stored in the cache folder and read back next time; a stored
// song that is stale or damaged is thrown away and made again, and the player hears the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "content/RenderedSong.h"
#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongFile.h"
#include "content/SongLibrary.h"
#include "content/SongRenderer.h"

namespace fs = std::filesystem;

namespace {

const SongInfo& TheSong() { return SongCatalog::Get().Songs()[0]; }  // the tutorial song, the shortest

// The song synthesised here, chunk by chunk, as 16-bit samples.
const std::vector<int16_t>& Reference() {
  static const std::vector<int16_t> pcm = [] {
    const Song song = SongComposer::Compose(TheSong());
    std::vector<float> f(static_cast<size_t>(song.totalFrames) * 2);
    for (int64_t c = 0; c < SongRenderer::ChunkCount(song); ++c)
      SongRenderer::RenderChunk(song, c, f.data() + c * SongRenderer::kChunkFrames * 2);
    std::vector<int16_t> out(f.size());
    for (size_t i = 0; i < f.size(); ++i) out[i] = RenderedSong::ToPcm16(f[i]);
    return out;
  }();
  return pcm;
}

int64_t Frames() { return static_cast<int64_t>(Reference().size() / 2); }
SongFile::Key CurrentKey() { return SongFile::KeyFor(TheSong(), Frames()); }

// Samples a stored copy could hold that the synthesiser never makes.
std::vector<int16_t> Marked() {
  std::vector<int16_t> m = Reference();
  for (int16_t& s : m) s = static_cast<int16_t>(s ^ 0x5);
  return m;
}

void FlipByte(const std::string& path, std::streamoff at) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(at);
  char c = 0;
  f.read(&c, 1);
  c = static_cast<char>(c ^ 0x40);
  f.seekp(at);
  f.write(&c, 1);
}

// Every chunk of the file at `path` reads back intact and equal to `want`.
bool StoredEquals(const std::string& path, const std::vector<int16_t>& want) {
  auto file = SongFile::Open(path, CurrentKey());
  if (!file) return false;
  std::vector<int16_t> got(want.size());
  const int64_t chunks = (Frames() + SongRenderer::kChunkFrames - 1) / SongRenderer::kChunkFrames;
  for (int64_t c = 0; c < chunks; ++c)
    if (!file->ReadChunk(c, got.data() + c * SongRenderer::kChunkFrames * 2)) return false;
  return got == want;
}

}  // namespace

TEST(StoredSong, StaleOrDamagedCopiesAreMadeAgainAndGoodOnesRead) {
  const fs::path dir = fs::temp_directory_path() / ("sb_stored_song_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SongLibrary::SetDiskCacheDirectory(dir.string());
  const std::string path = SongLibrary::DiskCachePath(TheSong().resource);
  ASSERT_EQ(path, (dir / (TheSong().resource + ".song")).string());
  const int64_t chunk = SongRenderer::kChunkFrames;
  ASSERT_GT(Frames(), 3 * chunk);
  // The file is 56 header bytes, then one 8-byte checksum per chunk, then the samples.
  const std::streamoff payload = 56 + 8 * ((Frames() + chunk - 1) / chunk);

  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool heardMarked;           // the stored copy is what plays
    int64_t framesSynthesised;  // -1: the whole song
  };
  const Case cases[] = {
      {"nothing stored", [] {}, false, -1},
      {"a good copy", [&] { ASSERT_TRUE(SongFile::Write(path, CurrentKey(), Marked().data())); }, true, 0},
      {"an older generator's copy",
       [&] {
         SongFile::Key k = CurrentKey();
         k.generator -= 1;
         ASSERT_TRUE(SongFile::Write(path, k, Marked().data()));
       },
       false, -1},
      {"a copy of another table row",
       [&] {
         SongFile::Key k = CurrentKey();
         k.row ^= 1;
         ASSERT_TRUE(SongFile::Write(path, k, Marked().data()));
       },
       false, -1},
      {"a copy with one damaged chunk",
       [&] {
         ASSERT_TRUE(SongFile::Write(path, CurrentKey(), Reference().data()));
         FlipByte(path, payload + 2 * chunk * 4 + 1001);
       },
       false, chunk},
      {"a copy with a damaged header",
       [&] {
         ASSERT_TRUE(SongFile::Write(path, CurrentKey(), Marked().data()));
         FlipByte(path, 20);
       },
       false, -1},
      {"a cut-short copy",
       [&] {
         ASSERT_TRUE(SongFile::Write(path, CurrentKey(), Marked().data()));
         fs::resize_file(path, static_cast<uintmax_t>(payload + 3 * chunk * 4));
       },
       false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongLibrary::ClearCache();
    ASSERT_TRUE(SongLibrary::WaitWorkerIdle());
    fs::remove(path);
    c.prepare();
    const int64_t synth0 = SongLibrary::FramesSynthesised();
    auto song = SongLibrary::StartRender(TheSong().resource);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->WaitReady(song->TotalFrames()));
    ASSERT_TRUE(SongLibrary::WaitWorkerIdle());
    const std::vector<int16_t>& want = c.heardMarked ? Marked() : Reference();
    EXPECT_EQ(std::memcmp(song->Samples(), want.data(), want.size() * sizeof(int16_t)), 0);
    EXPECT_EQ(SongLibrary::FramesSynthesised() - synth0, c.framesSynthesised < 0 ? Frames() : c.framesSynthesised);
    // Afterwards the folder holds a good copy of what was heard.
    EXPECT_TRUE(StoredEquals(path, want));
  }
  SongLibrary::ClearCache();
  SongLibrary::SetDiskCacheDirectory("");
  fs::remove_all(dir);
}

TEST(StoredSong, FolderKeepsOnlyTheMostRecentSongs) {
  const fs::path dir = fs::temp_directory_path() / ("sb_stored_few_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SongLibrary::SetDiskCacheDirectory(dir.string());
  // Older copies of other songs (their contents do not matter here).
  const std::vector<int16_t> tiny(2 * 10, 0);
  for (int n = 1; n <= SongLibrary::kStoredSongsKept; ++n) {
    const SongInfo& info = SongCatalog::Get().Songs()[static_cast<size_t>(n)];
    const std::string p = SongLibrary::DiskCachePath(info.resource);
    ASSERT_TRUE(SongFile::Write(p, SongFile::KeyFor(info, 10), tiny.data()));
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(n));
  }
  SongLibrary::ClearCache();
  auto song = SongLibrary::StartRender(TheSong().resource);
  ASSERT_TRUE(song->WaitReady(song->TotalFrames()));
  ASSERT_TRUE(SongLibrary::WaitWorkerIdle());
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(dir)) kept.push_back(e.path().filename().string());
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> want = {TheSong().resource + ".song"};
  for (int n = 1; n < SongLibrary::kStoredSongsKept; ++n)
    want.push_back(SongCatalog::Get().Songs()[static_cast<size_t>(n)].resource + ".song");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(kept, want);  // the oldest went
  SongLibrary::ClearCache();
  SongLibrary::SetDiskCacheDirectory("");
  fs::remove_all(dir);
}

// A process killed while writing a song leaves "NAME.song.tmp<pid>": the next start removes
// those of processes that no longer run, and the folder's bound counts every such copy.
TEST(StoredSong, TemporaryCopiesOfDeadWritersGoAtStartAndCountInTheBound) {
  const fs::path dir = fs::temp_directory_path() / ("sb_stored_tmp_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const auto put = [&](const std::string& name, std::chrono::hours age) {
    std::ofstream(dir / name) << std::string(1000, 'x');
    fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
  };
  const std::string song = TheSong().resource + ".song";
  const std::string deadCopy = song + ".tmp" + std::to_string(dead);
  const std::string ownCopy = song + ".tmp" + std::to_string(::getpid());       // an earlier run's pid
  const std::string liveCopy = "other.song.tmp" + std::to_string(::getppid());  // a writer still at it
  put(deadCopy, std::chrono::hours(1));
  put(ownCopy, std::chrono::hours(1));
  put(liveCopy, std::chrono::hours(100));    // older than every stored song
  put("notes.tmp1", std::chrono::hours(1));  // not the cache's
  SongLibrary::SetDiskCacheDirectory(dir.string());
  EXPECT_FALSE(fs::exists(dir / deadCopy));
  EXPECT_FALSE(fs::exists(dir / ownCopy));
  EXPECT_TRUE(fs::exists(dir / liveCopy));
  EXPECT_TRUE(fs::exists(dir / "notes.tmp1"));

  // With the folder full of stored songs, the oldest file counted goes first: the copy.
  const std::vector<int16_t> tiny(2 * 10, 0);
  for (int n = 1; n < SongLibrary::kStoredSongsKept; ++n) {
    const SongInfo& info = SongCatalog::Get().Songs()[static_cast<size_t>(n)];
    const std::string p = SongLibrary::DiskCachePath(info.resource);
    ASSERT_TRUE(SongFile::Write(p, SongFile::KeyFor(info, 10), tiny.data()));
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(n));
  }
  SongLibrary::ClearCache();
  auto rendered = SongLibrary::StartRender(TheSong().resource);
  ASSERT_TRUE(rendered->WaitReady(rendered->TotalFrames()));
  ASSERT_TRUE(SongLibrary::WaitWorkerIdle());
  EXPECT_TRUE(fs::exists(dir / song));
  EXPECT_FALSE(fs::exists(dir / liveCopy));
  EXPECT_TRUE(fs::exists(dir / "notes.tmp1"));
  int counted = 0;
  for (const auto& e : fs::directory_iterator(dir)) counted += e.path().filename() != "notes.tmp1";
  EXPECT_EQ(SongLibrary::kStoredSongsKept, counted);
  SongLibrary::ClearCache();
  SongLibrary::SetDiskCacheDirectory("");
  fs::remove_all(dir);
}
