/*
 * Checks the song clock of MusicPlayer against a null audio device under simulated time, where the
 * right sample position can be computed. The fixture registers a 30-second clip and a chart that
 * refers to it by name; tests load the chart, play, step the world and compare readings with the
 * device's start time and rendered frame count. That song origin has to be captured right after
 * Play, before stepping. StepChecked keeps the last reading in last_, which a test resets by hand
 * after a seek.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/rhythm/NoteChart.h"
#include "tests/support/TestWorld.h"

namespace {
constexpr int kRate = 48000;
constexpr int kSongFrames = kRate * 30;

class MusicPlayerTest : public ::testing::TestWithParam<int> {
 protected:
  MusicPlayerTest() {
    AudioConfig config;
    config.bufferFrames = GetParam();
    device_ = AudioSystem::Install(tw_.world(), AudioDeviceKind::Null, config).nullDevice();
    device_->SetBufferBoundaries(true);
    std::vector<float> pcm(size_t(kSongFrames), 0.1f);
    AudioClips::Register("song", AudioClip::Create("song", kSongFrames, 1, kRate, pcm.data()));
    chart_ = std::make_shared<NoteChart>("Chartbook/song1", "song", kRate, kSongFrames,
                                         std::vector<NoteTrack>{{"Elect", {{48000, 48000, 1}}}});
    player_ = GameObject::Create("Music")->AddComponent<MusicPlayer>();
  }
  // Clips are registered through static calls, outside the fixture's members, so they are cleared
  // before the next test registers its own "song".
  ~MusicPlayerTest() override { AudioClips::Clear(); }

  // Reads the clock at this frame and at two instants between frames; checks it never falls.
  void StepChecked(int frames) {
    for (int i = 0; i < frames; ++i) {
      tw_.Step(1);
      for (double dt : {0.0, 0.004, 0.011}) {
        // Reads fall 0, 3.5 and 7 ms after the step.
        if (dt > 0) tw_.clock().Advance(0.0035);
        const double now = player_->GetLatestProcessedSampleExact();
        ASSERT_GE(now, last_) << "fell back at frame " << i;
        last_ = now;
      }
      // Takes back both advances so that frame timing is undisturbed. A step lasts about 16.7 ms,
      // so the next reading still lies later than the one at 7 ms.
      tw_.clock().Advance(-0.007);
    }
  }

  TestWorld tw_;
  NullAudioDevice* device_;
  std::shared_ptr<NoteChart> chart_;
  MusicPlayer* player_;
  double last_ = 0;
};

TEST_P(MusicPlayerTest, LoadsWithoutStartingAndAnswersClipFacts) {
  player_->LoadChart(chart_);
  tw_.Step(10);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_EQ(player_->GetLatestProcessedSample(), 0);
  EXPECT_EQ(player_->SampleRate(), kRate);
  EXPECT_EQ(player_->GetTotalSamples("song"), kSongFrames);
  EXPECT_EQ(player_->GetLoadedChart(0), chart_);
  EXPECT_EQ(player_->audioSource()->clip()->name(), "song");
}

TEST_P(MusicPlayerTest, ClockMatchesTheRenderedPositionAndIsNeverAheadOfIt) {
  player_->LoadChart(chart_);
  player_->Play();
  const int64_t startFrame = device_->renderedFrames();  // the next buffer begins the song
  const double startTime = device_->startTime() + double(startFrame) / kRate;
  for (int i = 0; i < 120; ++i) {
    tw_.Step(1);
    const double now = tw_.clock().Now();
    const double truth = (now - startTime) * kRate;
    const double reported = player_->GetLatestProcessedSampleExact();
    // One sample is about 0.02 ms.
    EXPECT_NEAR(reported, truth, 1.0);
    EXPECT_LE(reported, double(device_->renderedFrames() - startFrame));
  }
}

// Between two callbacks the clock answers a past moment (an input taken before this frame) and
// a future one by the same extrapolation, and never beyond the buffer last rendered.
TEST_P(MusicPlayerTest, PositionAtAPastOrFutureMomentBetweenCallbacks) {
  player_->LoadChart(chart_);
  player_->Play();
  const int64_t startFrame = device_->renderedFrames();
  const double startTime = device_->startTime() + double(startFrame) / kRate;
  tw_.Step(40);
  const double now = tw_.clock().Now();
  const double bufferEnd = double(device_->renderedFrames() - startFrame);  // clip frames rendered so far
  struct Case {
    double offset;  // seconds from now
  };
  // After 40 steps the song is about 32000 samples in, so even 12 ms back (576 samples) stays
  // clear of its start. At the other end, 0.05 s is 2400 samples, longer than either buffer size,
  // which exercises the cap at bufferEnd.
  for (const Case c : {Case{-0.012}, Case{-0.004}, Case{-0.0005}, Case{0}, Case{0.002}, Case{0.004}, Case{0.05}}) {
    const double truth = std::min((now + c.offset - startTime) * kRate, bufferEnd);
    EXPECT_NEAR(player_->PositionAt(now + c.offset), truth, 1e-6) << c.offset;
  }
  // Asking about other moments does not move the clock of this frame.
  EXPECT_NEAR(player_->GetLatestProcessedSampleExact(), (now - startTime) * kRate, 1e-6);
}

TEST_P(MusicPlayerTest, MonotonicAcrossPauseResumeSeekAndPitch) {
  player_->LoadChart(chart_);
  player_->Play();
  StepChecked(60);
  player_->Pause();
  // Two steps, about 33 ms, outlast the longer buffer of 21.3 ms, so the position has settled
  // before it is compared exactly.
  StepChecked(2);
  const double paused = player_->GetLatestProcessedSampleExact();
  StepChecked(30);
  EXPECT_EQ(player_->GetLatestProcessedSampleExact(), paused);
  EXPECT_FALSE(player_->IsPlaying());
  player_->Play();
  EXPECT_TRUE(player_->IsPlaying());
  StepChecked(30);
  player_->audioSource()->SetPitch(1.5f);
  StepChecked(30);
  // Slowing down is the harder change: a clock still extrapolating at 1.5 would overshoot and then
  // fall back.
  player_->audioSource()->SetPitch(0.5f);
  StepChecked(30);

  player_->SeekToSample(200000);
  EXPECT_EQ(player_->GetLatestProcessedSample(), 200000);  // at once
  last_ = 200000;
  StepChecked(30);
  // The pitch is still 0.5, so 30 steps (0.5 s) add about 12000 samples; the bound leaves 1000
  // spare.
  EXPECT_GT(player_->GetLatestProcessedSample(), 200000 + 11000);

  player_->SeekToSample(1000);  // backwards: the clock restarts there
  EXPECT_EQ(player_->GetLatestProcessedSample(), 1000);
  last_ = 1000;
  player_->Pause();
  StepChecked(5);
  player_->SeekToSample(5000);
  // Had Play resumed from the old position near 1000, the first reading would fail against this.
  last_ = 5000;
  player_->Play();
  StepChecked(30);
  EXPECT_GT(player_->GetLatestProcessedSample(), 5000);
}

TEST_P(MusicPlayerTest, PitchOnePointTwoAdvancesOnePointTwoTimesAsFast) {
  player_->LoadChart(chart_);
  player_->audioSource()->SetPitch(1.2f);
  player_->Play();
  tw_.Step(10);
  const double a = player_->GetLatestProcessedSampleExact();
  tw_.Step(120);
  const double b = player_->GetLatestProcessedSampleExact();
  // 120 steps are 2 s, or 96000 samples at normal speed and 115200 at 1.2. The tolerance amounts
  // to about 10 samples.
  EXPECT_NEAR((b - a) / (2.0 * kRate), 1.2, 1e-4);
}

TEST_P(MusicPlayerTest, HoldsTheEndOnceTheClipHasPlayedOutAndRestartsOnPlay) {
  player_->LoadChart(chart_);
  player_->SeekToSample(kSongFrames - 4800);
  player_->Play();
  tw_.Step(12);  // 0.2 s > 0.1 s left
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_GE(player_->GetLatestProcessedSample(), kSongFrames - 10000);
  EXPECT_LE(player_->GetLatestProcessedSample(), kSongFrames);
  player_->Play();
  tw_.Step(6);
  EXPECT_TRUE(player_->IsPlaying());
  // Six steps are 0.1 s, about 4800 samples from the beginning, so this fails if playback resumes
  // near the end.
  EXPECT_LT(player_->GetLatestProcessedSample(), 10000);
}

// At 48000 Hz, 256 frames last 5.3 ms, so several buffers pass in one step; 1024 last 21.3 ms, so
// some steps bring no new buffer and the clock has to extrapolate.
INSTANTIATE_TEST_SUITE_P(Buffers, MusicPlayerTest, ::testing::Values(256, 1024));
}  // namespace
