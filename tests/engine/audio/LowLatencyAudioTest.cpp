/*
 * Plays short sounds on a fixed set of tracks and checks in the captured output on which frame,
 * how loud and on which side they are heard. The order is to install an audio system, initialize,
 * load a sound, then play it or prepare a track for later. The last tests break that order and
 * expect invalid handles instead of a crash.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LowLatencyAudio.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/support/TestWorld.h"

namespace {
std::shared_ptr<AudioClip> Constant(float value, int frames) {
  std::vector<float> pcm(size_t(frames), value);
  return AudioClip::Create("hit", frames, 1, 48000, pcm.data());
}

class LowLatencyAudioTest : public ::testing::Test {
 protected:
  LowLatencyAudioTest() {
    // The system comes first because initialization belongs to it: installing another one ends it.
    device_ = AudioSystem::Install(tw_.world(), AudioDeviceKind::Null).nullDevice();
    device_->SetBufferBoundaries(true);
    device_->SetCapture(true);
    LowLatencyAudio::Initialize({.trackCount = 2});
  }
  // Captured samples are interleaved stereo, left then right, so frame 100 is at 200 and 201. The
  // frame must already be rendered; the index isn't checked.
  float Left(int64_t frame) const { return device_->captured()[size_t(frame) * 2]; }
  float Right(int64_t frame) const { return device_->captured()[size_t(frame) * 2 + 1]; }
  TestWorld tw_;
  NullAudioDevice* device_;
};

TEST_F(LowLatencyAudioTest, PlayStartsAtTheHeadOfTheNextBufferWithVolumeAndPan) {
  ASSERT_TRUE(LowLatencyAudio::IsSupported());
  LowLatencySound hit = LowLatencyAudio::Load(Constant(0.5f, 4800));
  ASSERT_TRUE(hit.valid());
  EXPECT_FLOAT_EQ(hit.length, 0.1f);
  tw_.Step(2);
  // Nothing renders between steps, so this count is the first frame of the next buffer, where the
  // sound must begin.
  const int64_t head = device_->renderedFrames();
  LowLatencyTrack t = LowLatencyAudio::Play(hit, {.volume = 0.5f, .pan = 1.0f});
  ASSERT_TRUE(t.valid());
  tw_.Step(1);
  EXPECT_FLOAT_EQ(Left(head - 1), 0.0f);
  EXPECT_FLOAT_EQ(Left(head), 0.0f);
  // Level 0.5 times volume 0.5, all of it on the right.
  EXPECT_FLOAT_EQ(Right(head), 0.25f);
  EXPECT_TRUE(LowLatencyAudio::IsPlaying(t));
  EXPECT_GT(LowLatencyAudio::GetPlaybackTime(t), 0.0f);
}

TEST_F(LowLatencyAudioTest, OffsetPauseResumeStopAndPrepared) {
  LowLatencySound hit = LowLatencyAudio::Load(Constant(0.5f, 48000));
  LowLatencyTrack t = LowLatencyAudio::Play(hit, {.offsetSeconds = 0.5f});
  tw_.Step(6);  // 0.1 s
  // The time is a place in the sound, not time since Play: 0.5 s of offset plus 0.1 s played.
  EXPECT_NEAR(LowLatencyAudio::GetPlaybackTime(t), 0.6f, 0.006f);
  LowLatencyAudio::Pause(t);
  tw_.Step(6);
  // Read after some steps, so the pause has taken effect before the value is taken as the
  // reference.
  const float paused = LowLatencyAudio::GetPlaybackTime(t);
  tw_.Step(6);
  EXPECT_FLOAT_EQ(LowLatencyAudio::GetPlaybackTime(t), paused);
  LowLatencyAudio::Resume(t);
  tw_.Step(6);
  EXPECT_GT(LowLatencyAudio::GetPlaybackTime(t), paused + 0.09f);
  LowLatencyAudio::Stop(t);
  tw_.Step(1);
  EXPECT_FALSE(LowLatencyAudio::IsPlaying(t));

  // A prepared track stays silent over several steps, then starts on the next buffer's first frame
  // just as Play does.
  LowLatencyTrack p = LowLatencyAudio::Prepare(hit);
  tw_.Step(3);
  EXPECT_FALSE(LowLatencyAudio::IsPlaying(p));
  const int64_t head = device_->renderedFrames();
  LowLatencyAudio::PlayPrepared(p);
  tw_.Step(1);
  EXPECT_FLOAT_EQ(Left(head), 0.5f);
}

TEST_F(LowLatencyAudioTest, UnloadedOrDisposedPlaysNothing) {
  LowLatencySound hit = LowLatencyAudio::Load(Constant(0.5f, 4800));
  LowLatencyAudio::Unload(hit);
  EXPECT_FALSE(LowLatencyAudio::Play(hit).valid());
  EXPECT_FALSE(LowLatencyAudio::Load(nullptr).valid());
  LowLatencyAudio::Dispose();
  EXPECT_FALSE(LowLatencyAudio::initialized());
  // After Dispose, both the load and the play are refused, even for a good clip.
  EXPECT_FALSE(LowLatencyAudio::Play(LowLatencyAudio::Load(Constant(0.5f, 10))).valid());
}
}  // namespace

namespace {
TEST(LowLatencyAudioReplaced, ANewAudioSystemNeedsANewInitialize) {
  TestWorld tw;
  AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  LowLatencyAudio::Initialize();
  std::vector<float> pcm(100, 0.5f);
  LowLatencySound hit = LowLatencyAudio::Load(AudioClip::Create("hit", 100, 1, 48000, pcm.data()));
  EXPECT_TRUE(LowLatencyAudio::Play(hit).valid());
  AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  EXPECT_FALSE(LowLatencyAudio::initialized());
  EXPECT_FALSE(LowLatencyAudio::Play(hit).valid());
  LowLatencyAudio::Initialize();
  // The sound is loaded again, since the old handle belonged to the system that was replaced.
  hit = LowLatencyAudio::Load(AudioClip::Create("hit", 100, 1, 48000, pcm.data()));
  EXPECT_TRUE(LowLatencyAudio::Play(hit).valid());
  tw.Step(1);
}
}  // namespace
