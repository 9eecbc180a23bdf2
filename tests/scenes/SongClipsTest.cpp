#include <gtest/gtest.h>

#include <chrono>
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

// A preview is published from its chorus first, a play's clip from its start; both read the
// synthesised song in place and end up wholly ready.
TEST(SongClipsTest, PreviewAndPlayClipsPlayTheRenderedSongInPlace) {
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
  ASSERT_TRUE(song->IsComplete());
  EXPECT_EQ(song->Samples(), play->data()) << "no copy of the song";
  EXPECT_EQ(song->Samples(), preview->data());
  EXPECT_EQ(2, play->channels());
  EXPECT_EQ(48000, play->frequency());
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
