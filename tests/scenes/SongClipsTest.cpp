#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "content/RenderedSong.h"
#include "content/SongLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "scenes/SongClips.h"
#include "tests/support/TestWorld.h"

namespace {

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 30000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

// A preview fills its chorus first and the rest around it; a play's clip fills from its start.
// Either way, once complete, the clip holds exactly the song the synthesiser renders.
TEST(SongClipsTest, PreviewAndPlayClipsHoldTheRenderedSong) {
  TestWorld tw;
  AudioClips::Clear();
  InstallSongClips();
  const std::string name = "papersignal";  // song 1, whose preview starts at its chorus
  ASSERT_TRUE(SongLibrary::HasSong(name));
  const int64_t previewStart = SongLibrary::PreviewStartFrame("Music/" + name);
  ASSERT_GT(previewStart, 0);

  std::shared_ptr<AudioClip> preview = AudioClips::Get("Music/" + name);
  ASSERT_TRUE(preview);
  EXPECT_EQ(SongLibrary::FrameCount(name), preview->frames());
  ASSERT_TRUE(WaitFor([&] { return preview->FramePairReady(previewStart); }));
  ASSERT_TRUE(WaitFor([&] { return preview->ready(); }));

  std::shared_ptr<AudioClip> play = AudioClips::Get(name);
  ASSERT_TRUE(play);
  ASSERT_TRUE(WaitFor([&] { return play->ready(); }));

  std::shared_ptr<RenderedSong> song = SongLibrary::StartRender(name);
  ASSERT_TRUE(song->WaitReady(song->TotalFrames()));
  const size_t bytes = size_t(song->TotalFrames()) * 2 * sizeof(float);
  EXPECT_EQ(0, std::memcmp(song->Samples(), preview->data(), bytes));
  EXPECT_EQ(0, std::memcmp(song->Samples(), play->data(), bytes));
  AudioClips::Clear();
}

TEST(SongClipsTest, UnknownNamesAreLeftToTheFiles) {
  TestWorld tw;
  AudioClips::Clear();
  InstallSongClips();
  EXPECT_FALSE(AudioClips::Get("no such song"));
  AudioClips::Clear();
}

}  // namespace
