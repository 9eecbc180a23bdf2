#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "content/RenderedSong.h"
#include "content/SongLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/rhythm/NoteChart.h"
#include "scenes/SongClips.h"
#include "tests/support/TestWorld.h"

namespace {

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 30000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

constexpr int kRate = 48000;

// A preview is rendered from its chorus first, a play's clip from its start; both read the
// synthesised song in place, as 16-bit samples.
TEST(SongClipsTest, PreviewAndPlayClipsPlayTheRenderedSongInPlace) {
  TestWorld tw;
  AudioClips::Clear();
  SongLibrary::ClearCache();
  InstallSongClips();
  const std::string name = "papersignal";  // song 1, whose preview starts at its chorus
  ASSERT_TRUE(SongLibrary::HasSong(name));
  const int64_t previewStart = SongLibrary::PreviewStartFrame("Music/" + name);
  ASSERT_GT(previewStart, 0);

  std::shared_ptr<AudioClip> preview = AudioClips::Get("Music/" + name);
  ASSERT_TRUE(preview);
  EXPECT_EQ(SongLibrary::FrameCount(name), preview->frames());
  ASSERT_TRUE(WaitFor([&] { return preview->FramePairReady(previewStart); }));

  std::shared_ptr<AudioClip> play = AudioClips::Get(name);
  ASSERT_TRUE(play);
  ASSERT_TRUE(WaitFor([&] { return play->ReadyFrom(0) >= kRate; }));
  EXPECT_GT(play->ReadyFrom(previewStart), 0) << "the song is shared";

  std::shared_ptr<RenderedSong> song = SongLibrary::StartRender(name);
  EXPECT_EQ(song->Samples(), play->pcm16()) << "no copy of the song";
  EXPECT_EQ(song->Samples(), preview->pcm16());
  EXPECT_EQ(2, play->channels());
  EXPECT_EQ(48000, play->frequency());
  AudioClips::Clear();
  SongLibrary::ClearCache();
}

// The song is kept rendered a few seconds ahead of the music, not made whole at once; a seek
// past what is made turns the synthesis there, and the music goes on from there once it is
// ready with the song's own samples.
TEST(SongClipsTest, ASeekPastTheSynthesisedPartIsRenderedThereAndPlays) {
  TestWorld tw(1.0f / 64.0f);
  AudioClips::Clear();
  SongLibrary::ClearCache();
  AudioSystem& system = AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  system.nullDevice()->SetCapture(true);
  InstallSongClips();
  const std::string name = "papersignal";
  const int frames = int(SongLibrary::FrameCount(name));
  ASSERT_GT(frames, 80 * kRate);
  auto chart = std::make_shared<NoteChart>("Chartbook/" + name + "1", name, kRate, frames, std::vector<NoteTrack>{});
  auto* player = GameObject::Create("music")->AddComponent<MusicPlayer>();
  tw.Step();
  player->LoadChart(chart);

  ASSERT_TRUE(WaitFor([&] { return player->ReadySamplesFrom(0) >= RenderedSong::kLeadFrames; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(player->ReadySamplesFrom(0), RenderedSong::kLeadFrames + kRate) << "a lead, not the whole song";
  const int target = 60 * kRate + 123;
  EXPECT_EQ(0, player->ReadySamplesFrom(target));

  player->Play();
  tw.Step(32);
  player->SeekToSample(target);
  ASSERT_TRUE(WaitFor([&] { return player->ReadySamplesFrom(target) >= kRate; }));
  EXPECT_EQ(0, player->ReadySamplesFrom(30 * kRate)) << "what lies between is not made";
  system.nullDevice()->ClearCaptured();
  tw.Step(32);  // half a second
  const int at = player->GetLatestProcessedSample();
  EXPECT_GE(at, target + kRate / 2 - 800);
  EXPECT_LE(at, target + kRate / 2 + 800);

  const std::vector<float>& out = system.nullDevice()->captured();
  ASSERT_GE(out.size(), size_t(kRate));
  std::shared_ptr<RenderedSong> song = SongLibrary::StartRender(name);
  // The capture starts where the music waited: output frame k is the song's frame target + k.
  const int16_t* pcm = song->Samples() + int64_t(target + kRate / 4) * 2;
  double heard = 0;
  int differ = 0;
  for (size_t i = 0; i < 4096; ++i) {
    heard += std::abs(out[size_t(kRate / 2) + i]);
    differ += out[size_t(kRate / 2) + i] != float(pcm[i]) * (1.0f / 32767.0f);
  }
  EXPECT_GT(heard, 10.0) << "the song is heard, not silence";
  EXPECT_EQ(0, differ) << "the song's own samples from the seek on";
  AudioClips::Clear();
  SongLibrary::ClearCache();
}

TEST(SongClipsTest, UnknownNamesAreLeftToTheFiles) {
  TestWorld tw;
  AudioClips::Clear();
  InstallSongClips();
  EXPECT_FALSE(AudioClips::Get("no such song"));
  AudioClips::Clear();
}

}  // namespace
