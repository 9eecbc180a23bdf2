// Generated content is the same byte for byte on every run, and run-time audio is the same
// whatever order and threads rendered it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "content/RenderedSong.h"
#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongLibrary.h"
#include "content/SongRenderer.h"
#include "tests/content/ContentTestSupport.h"

namespace fs = std::filesystem;

TEST(ContentDeterminism, GeneratorWritesTheSameBytesAgain) {
  const fs::path again = fs::temp_directory_path() / ("sb_content_again_" + std::to_string(::getpid()));
  fs::remove_all(again);
  const std::string cmd = std::string("\"") + SB_CONTENT_GEN + "\" \"" + again.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(again)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), again);
    ++files;
    EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(ResDir() / rel)) << rel << " differs between two runs";
  }
  EXPECT_GT(files, 152u * 3);
  fs::remove_all(again);
}

TEST(ContentDeterminism, AudioDoesNotDependOnRenderOrder) {
  const SongInfo& info = SongCatalog::Get().Songs()[7];
  const Song song = SongComposer::Compose(info);
  // Reference: chunks rendered on this thread, backwards.
  const int64_t chunks = SongRenderer::ChunkCount(song);
  std::vector<float> ref(static_cast<size_t>(song.totalFrames) * 2);
  for (int64_t c = chunks - 1; c >= 0; --c) {
    SongRenderer::RenderChunk(song, c, ref.data() + c * SongRenderer::kChunkFrames * 2);
  }
  SongLibrary::ClearCache();
  auto rendered = SongLibrary::StartPreview(info.resource);
  ASSERT_NE(rendered, nullptr);
  // The library's song is composed by its worker from the catalog's row: the same length and
  // the same events as composing it here.
  ASSERT_EQ(rendered->TotalFrames(), song.totalFrames);
  ASSERT_TRUE(rendered->WaitReady(rendered->TotalFrames()));
  EXPECT_TRUE(rendered->Composed());
  EXPECT_EQ(rendered->Composition().events.size(), song.events.size());
  std::vector<int16_t> pcm(ref.size());
  for (size_t i = 0; i < ref.size(); ++i) pcm[i] = RenderedSong::ToPcm16(ref[i]);
  EXPECT_EQ(std::memcmp(pcm.data(), rendered->Samples(), pcm.size() * sizeof(int16_t)), 0);
  // And composing twice gives the same events.
  const Song again = SongComposer::Compose(info);
  ASSERT_EQ(again.events.size(), song.events.size());
  for (size_t i = 0; i < song.events.size(); ++i) {
    EXPECT_EQ(again.events[i].start, song.events[i].start);
    EXPECT_EQ(again.events[i].pitch, song.events[i].pitch);
  }
  SongLibrary::ClearCache();
}
