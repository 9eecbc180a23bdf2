/*
 * Plays synthetic clips through the mixer into a null device and checks positions, captured output
 * and spectra. Stepping the test world moves the clock and renders the matching audio, so one step
 * of 1/60 s is 800 frames at 48000 and results can be worked out by hand. Tests that look at the
 * output turn capture on first and read it as interleaved stereo. Later tests cover a replaced
 * audio system, clips whose frames become ready out of order, and the arithmetic that turns a
 * voice's last status into a position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipFeed.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {
// A mono clip of one level: an output sample then shows the gain applied to it, or silence,
// whatever the position.
std::shared_ptr<AudioClip> Constant(float value, int frames, int rate = 48000) {
  std::vector<float> pcm(size_t(frames), value);
  return AudioClip::Create("dc", frames, 1, rate, pcm.data());
}

// A mono tone of amplitude 1. The phase is computed from the index rather than summed, so no error
// builds up along the clip.
std::shared_ptr<AudioClip> Sine(double hz, int frames, int rate = 48000) {
  std::vector<float> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) pcm[size_t(i)] = float(std::sin(2 * std::numbers::pi * hz * i / rate));
  return AudioClip::Create("sine", frames, 1, rate, pcm.data());
}

// Installs a null device with 256-frame buffers in the test world and puts one source in it. The
// device and the source are borrowed pointers; a test must not delete them.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    AudioConfig config;
    config.bufferFrames = 256;
    system_ = &AudioSystem::Install(tw_.world(), AudioDeviceKind::Null, config);
    device_ = system_->nullDevice();
    source_ = GameObject::Create("speaker")->AddComponent<AudioSource>();
  }
  TestWorld tw_;
  AudioSystem* system_;
  NullAudioDevice* device_;
  AudioSource* source_;
};

TEST(AudioSystemSdl, OpensTheDeviceOrFallsBackToNull) {
  // CTest runs with the dummy driver or none; either way Install gives a working system. The
  // callback thread reads the clock, so this world runs on the real one.
  World world(std::make_unique<RealClock>());
  AudioSystem& s = AudioSystem::Install(world, AudioDeviceKind::Sdl);
  EXPECT_TRUE(s.kind() == AudioDeviceKind::Sdl || s.nullDevice() != nullptr);
  auto* speaker = GameObject::Create("sdl speaker")->AddComponent<AudioSource>();
  speaker->SetClip(Constant(0.1f, 4800));
  speaker->Play();
  world.Frame();
  world.Frame();
  // Only the clip is checked, since how far a real device has played after two frames depends on
  // the machine.
  EXPECT_EQ(speaker->clip()->frames(), 4800);
}

TEST_F(AudioSourceTest, PlayPauseStopAndPositionFollowTheRenderedFrames) {
  source_->SetClip(Constant(0.5f, 48000));
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  tw_.Step(30);  // 0.5 s
  // 30 steps of 800 frames make 24000. The pause below must leave that number alone for another 30
  // steps, and 15 more after UnPause bring it to 36000.
  EXPECT_NEAR(source_->timeSamples(), 24000, 1);
  EXPECT_NEAR(source_->time(), 0.5f, 1e-4f);
  source_->Pause();
  EXPECT_FALSE(source_->isPlaying());
  tw_.Step(30);
  EXPECT_NEAR(source_->timeSamples(), 24000, 1);
  source_->UnPause();
  tw_.Step(15);
  EXPECT_NEAR(source_->timeSamples(), 36000, 1);
  source_->SetTimeSamples(6000);
  EXPECT_EQ(source_->timeSamples(), 6000);  // at once, before the audio thread applies it
  tw_.Step(1);
  // The seek target plus one step: 6000 + 800.
  EXPECT_NEAR(source_->timeSamples(), 6800, 1);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->timeSamples(), 0);
}

TEST_F(AudioSourceTest, AHeldMixerIsSilentAndHoldsThePositionOfAPlayingSource) {
  device_->SetCapture(true);
  source_->SetClip(Constant(0.5f, 96000));
  source_->Play();
  tw_.Step(30);
  const double before = source_->PositionAt(system_->clock().Now());
  system_->mixer().SetHeld(true);
  // The position is read only after this step, because the buffer already under way may still move
  // it a little; from then on it must not change at all.
  tw_.Step(1);  // the buffer under way when the hold came
  const double held = source_->PositionAt(system_->clock().Now());
  // Drops the sound from before the hold, so the silence check sees held buffers only.
  device_->ClearCaptured();
  tw_.Step(60);
  EXPECT_TRUE(source_->isPlaying()) << "held, not paused";
  EXPECT_DOUBLE_EQ(source_->PositionAt(system_->clock().Now()), held);
  EXPECT_GE(held, before);
  const auto& out = device_->captured();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; })) << "nothing is heard";
  system_->mixer().SetHeld(false);
  tw_.Step(15);
  // 15 steps are 12000 frames; the slack of 800 is one step, for the buffer in which the release
  // takes effect.
  EXPECT_NEAR(source_->PositionAt(system_->clock().Now()), held + 12000, 800) << "it goes on from where it stood";
}

TEST_F(AudioSourceTest, ClipPlaysOutThenStopsOrLoops) {
  source_->SetClip(Constant(0.5f, 4800));
  source_->Play();
  // 7 steps want 5600 frames and the clip has 4800, so it ends within them and the position goes
  // back to 0.
  tw_.Step(7);  // 0.117 s > 0.1 s
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->timeSamples(), 0);
  source_->SetLoop(true);
  source_->Play();
  tw_.Step(9);  // 0.15 s: 7200 frames, once round
  EXPECT_TRUE(source_->isPlaying());
  // 7200 frames less one round of 4800 leaves 2400.
  EXPECT_NEAR(source_->timeSamples(), 2400, 1);
}

TEST_F(AudioSourceTest, PitchResamplesSoPositionMovesFaster) {
  const struct {
    int clipRate;
    float pitch;
    // Clip frames passed in one second, which is clip rate times pitch: 48000 * 1.2 = 57600 and
    // 22050 * 0.5 = 11025. The output rate doesn't enter into it.
    double expectedPerSecond;
  } cases[] = {
      {48000, 1.0f, 48000}, {48000, 1.2f, 57600}, {44100, 1.0f, 44100}, {22050, 0.5f, 11025}, {48000, 3.0f, 144000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    // Ten seconds of clip, so that even pitch 3, which uses up three of them in the second played,
    // stays clear of the end.
    source_->SetClip(Constant(0.1f, c.clipRate * 10, c.clipRate));
    source_->SetPitch(c.pitch);
    source_->Play();
    tw_.Step(60);
    EXPECT_NEAR(source_->PositionAt(tw_.clock().Now()), c.expectedPerSecond, 2.0);
    source_->Stop();
  }
}

TEST_F(AudioSourceTest, SpectrumOfAPureTonePeaksInItsBin) {
  const int rate = system_->config().sampleRate;
  for (int bin : {5, 20, 64, 100}) {
    SCOPED_TRACE(bin);
    // 128 bins come from 256 samples, so a bin is rate / 256 wide. At 48000 that is 187.5 Hz, and
    // bin 20 is a tone of 3750 Hz that falls right on the bin.
    source_->SetClip(Sine(double(bin) * rate / 256.0, rate));
    source_->Play();
    // 2400 frames, well over the 256 samples a spectrum is taken from, so no silence from before
    // the start is left among them.
    tw_.Step(3);
    float spectrum[128];
    source_->GetSpectrumData(spectrum, 128, 0, FFTWindow::Blackman);
    int peak = 0;
    for (int k = 1; k < 128; ++k)
      if (spectrum[k] > spectrum[peak]) peak = k;
    EXPECT_EQ(peak, bin);
    EXPECT_NEAR(spectrum[peak], 0.5f, 0.1f);
    // A bin far from the peak must be almost empty. The remainder keeps the index in range: for
    // bin 100 it looks at bin 12.
    EXPECT_LT(spectrum[(bin + 40) % 128], 0.01f);
    source_->Stop();
  }
  tw_.Step(1);
  float silent[128];
  source_->GetSpectrumData(silent, 128);
  EXPECT_FLOAT_EQ(*std::max_element(silent, silent + 128), 0.0f);
}

TEST_F(AudioSourceTest, OneShotAskedInOneFrameIsHeardAtTheHeadOfTheNextBuffer) {
  // Makes the device render whole buffers only, as the check on the multiple of 256 confirms; the
  // one-shot's first frame can then be named exactly.
  device_->SetBufferBoundaries(true);
  device_->SetCapture(true);
  tw_.Step(3);
  const int64_t before = device_->renderedFrames();
  ASSERT_EQ(before % 256, 0);
  source_->SetVolume(1.0f);
  source_->PlayOneShot(Constant(0.5f, 480), 0.8f);
  EXPECT_EQ(device_->captured().size(), size_t(before) * 2);  // nothing renders between frames
  tw_.Step(1);
  const auto& out = device_->captured();
  for (int64_t f = 0; f < before; ++f) ASSERT_EQ(out[size_t(f) * 2], 0.0f);
  // 0.5 from the clip times 0.8 for the shot times source volume 1 gives 0.4. It fills the 480
  // frames from `before` to `before + 479`, and the next one is silent again.
  EXPECT_FLOAT_EQ(out[size_t(before) * 2], 0.4f);
  EXPECT_FLOAT_EQ(out[size_t(before) * 2 + 1], 0.4f);
  EXPECT_FLOAT_EQ(out[size_t(before + 479) * 2], 0.4f);
  EXPECT_EQ(out[size_t(before + 480) * 2], 0.0f);
  tw_.Step(2);
  EXPECT_EQ(system_->mixer().voicesInUse(), 1);  // the one-shot's voice came back
}

TEST_F(AudioSourceTest, ProgressiveClipPlaysOnlyReadyFramesAndWaitsSilently) {
  device_->SetCapture(true);
  auto clip = AudioClip::CreateProgressive("song", 48000, 1, 48000);
  std::vector<float> chunk(4000, 0.5f);
  clip->Write(0, chunk.data(), 4000);
  clip->MarkReady(4000);
  source_->SetClip(clip);
  source_->Play();
  tw_.Step(30);  // wants 24000 frames; only 4000 exist
  EXPECT_TRUE(source_->isPlaying());
  // The voice stops at the last ready frame, since reading between two frames needs the one after
  // it as well. It still counts as playing, so more frames are enough to move it on.
  EXPECT_NEAR(source_->timeSamples(), 3999, 1);
  const auto& out = device_->captured();
  const size_t end = out.size();
  EXPECT_FLOAT_EQ(out[end - 2], 0.0f);  // silent while waiting
  clip->Write(4000, chunk.data(), 4000);
  clip->MarkReady(8000);
  tw_.Step(6);  // 4800 frames: up to the new end again
  EXPECT_NEAR(source_->timeSamples(), 7999, 1);
  // Nothing was written past frame 8000, which does no harm here: only the position is checked
  // after this. Six steps carry it from about 7999 to 12799.
  clip->MarkReady(48000);
  tw_.Step(6);
  EXPECT_GT(source_->timeSamples(), 12000);
}

TEST_F(AudioSourceTest, VolumeAndPanShapeTheOutput) {
  device_->SetCapture(true);
  source_->SetClip(Constant(0.5f, 48000));
  source_->SetVolume(0.5f);
  source_->SetPanStereo(1.0f);
  source_->Play();
  tw_.Step(1);
  const auto& out = device_->captured();
  // Pan 1 is fully right: the left sample is 0, and the right one is 0.5 times volume 0.5, or
  // 0.25. The last frame is read, so the start of play doesn't matter.
  EXPECT_FLOAT_EQ(out[out.size() - 2], 0.0f);
  EXPECT_FLOAT_EQ(out[out.size() - 1], 0.25f);
}
}  // namespace

namespace {
TEST(AudioSystemReplaced, SourcesOfTheOldSystemStopAndPlayOnTheNewOne) {
  TestWorld tw;
  AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  std::vector<float> pcm(48000, 0.2f);
  source->SetClip(AudioClip::Create("c", 48000, 1, 48000, pcm.data()));
  source->Play();
  tw.Step(2);
  AudioSystem& fresh = AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  // The source outlives the system it played on, but its play state doesn't carry over; it has to
  // be started again.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  tw.Step(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->mixer(), &fresh.mixer());
  // Three steps of 800 frames. The two steps on the old system are not counted, so play began
  // again at the start of the clip.
  EXPECT_NEAR(source->timeSamples(), 2400, 1);
}
}  // namespace

namespace {
// A preview: the clip's middle is rendered first, and playing from there does not wait for
// the frames before it.
TEST(AudioClipWindow, PlaysFromAReadyWindowAheadOfTheReadyPrefix) {
  // A step of 1/64 s is exact in binary and makes 750 frames, so 32 steps are exactly half a
  // second.
  TestWorld tw(1.0f / 64.0f);
  AudioSystem& system = AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  NullAudioDevice* device = system.nullDevice();
  device->SetCapture(true);
  AudioSource* source = GameObject::Create("preview")->AddComponent<AudioSource>();
  auto clip = AudioClip::CreateProgressive("song", 48000 * 10, 1, 48000);
  std::vector<float> second(48000, 0.5f);
  clip->Write(48000 * 5, second.data(), 48000);
  // Frames 240000 up to, but not including, 288000 are ready, while the ready prefix from frame 0
  // is still empty.
  clip->MarkWindowReady(48000 * 5, 48000 * 6);
  EXPECT_FALSE(clip->FramePairReady(100));
  EXPECT_TRUE(clip->FramePairReady(48000 * 5));
  EXPECT_FALSE(clip->FramePairReady(48000 * 6 - 1)) << "its last frame has no pair yet";
  source->SetClip(clip);
  source->SetTime(5.0f);
  source->Play();
  tw.Step(32);  // half a second
  EXPECT_NEAR(source->timeSamples(), 48000 * 5 + 24000, 800);
  const auto& out = device->captured();
  ASSERT_FALSE(out.empty());
  EXPECT_FLOAT_EQ(0.5f, out[out.size() - 2]) << "the window's frames are heard";
  tw.Step(48);  // past the window's end: waits there
  // 36000 more frames were asked for, but only 24000 were left in the window. The position holds
  // near 287998, the last frame with a ready neighbour after it.
  EXPECT_NEAR(source->timeSamples(), 48000 * 6 - 2, 2);
}
}  // namespace

namespace {
// A producer that has made one run of frames; the test moves the run.
class RunFeed final : public ClipFeed {
 public:
  // The run is `begin` up to but not including `end`; -1 in the other two means not called yet.
  std::atomic<int64_t> begin{0}, end{0}, playing{-1}, wanted{-1};
  int64_t ReadyFrom(int64_t frame) const override {
    // Frames ready from the given one on, 0 outside the run. With a run of 0 to 96000, frame 24000
    // gives 72000 and frame 240000 gives 0.
    return frame >= begin.load() && frame < end.load() ? end.load() - frame : 0;
  }
  void PlayingAt(int64_t frame) override { playing = frame; }
  void Want(int64_t frame) override { wanted = frame; }
};

// A song synthesised while it plays: a seek past what is made asks for it, waits there silent
// with the clock held, then plays the 16-bit frames once they are ready.
TEST(AudioClipFeed, ASeekPastTheMadeFramesWaitsSilentlyThenPlays) {
  TestWorld tw(1.0f / 64.0f);
  AudioSystem& system = AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  NullAudioDevice* device = system.nullDevice();
  device->SetCapture(true);
  // The buffer is full from the start; only the feed decides which frames count as made, so
  // silence can't come from empty samples.
  auto pcm = std::make_shared<std::vector<int16_t>>(size_t(48000 * 10 * 2), int16_t(16384));
  auto feed = std::make_shared<RunFeed>();
  feed->end = 48000 * 2;
  auto clip = AudioClip::CreateFedView("song", 48000 * 10, 2, 48000, pcm->data(), feed);
  ASSERT_TRUE(clip->isPcm16());
  EXPECT_EQ(48000 * 2, clip->framesReady());
  AudioSource* source = GameObject::Create("music")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  tw.Step(32);
  EXPECT_NEAR(source->timeSamples(), 24000, 800);
  EXPECT_NEAR(feed->playing.load(), 24000, 800) << "the producer hears where the clip plays";
  ASSERT_FALSE(device->captured().empty());
  // 16-bit frames are scaled by 32767 here, giving about 0.500015. The tolerance is narrow enough
  // to tell that from an even 0.5.
  EXPECT_NEAR(16384.0f / 32767.0f, device->captured().back(), 1e-6f);

  source->SetTimeSamples(48000 * 5);
  EXPECT_EQ(48000 * 5, feed->wanted.load()) << "a seek asks for its position";
  device->ClearCaptured();
  tw.Step(16);
  EXPECT_EQ(48000 * 5, source->timeSamples()) << "the clock holds while nothing is ready";
  EXPECT_EQ(48000 * 5, feed->playing.load());
  const auto& waited = device->captured();
  EXPECT_TRUE(std::all_of(waited.begin(), waited.end(), [](float s) { return s == 0.0f; })) << "silent";

  // `begin` moves first, so between the two stores the run is empty instead of covering frames
  // that were not made.
  feed->begin = 48000 * 5;
  feed->end = 48000 * 10;
  device->ClearCaptured();
  tw.Step(32);
  EXPECT_NEAR(source->timeSamples(), 48000 * 5 + 24000, 800);
  EXPECT_NEAR(16384.0f / 32767.0f, device->captured().back(), 1e-6f);
}
}  // namespace

namespace {
// The clock read between device callbacks: a buffer of 480 frames at head 48000, stamped to play
// at t = 10 s; the stretch of play it belongs to began at `runStart`.
TEST(VoiceStatusPosition, FollowsQueuedBuffersBackToTheStartOfTheirStretch) {
  // Times are in seconds and the other columns in frames, with the flag as 0 or 1 so that the
  // table holds one type.
  struct Case {
    double now, runStart, loopFlag, expected;
  } cases[] = {
      {10.005, 0, 0, 48240},     // halfway through the buffer
      {10.020, 0, 0, 48480},     // late callbacks: never beyond the buffer's end
      {9.970, 0, 0, 46560},      // queued 3 buffers ahead: followed back 3 buffers
      {9.970, 47000, 0, 47000},  // ... but not before the stretch began (a seek, a resume)
      {9.970, 0, 1, 47520},      // a looping voice: at most one buffer back
      {-5.0, 0, 0, 0},           // never below zero
  };
  for (const Case& c : cases) {
    VoiceStatus s;
    s.state = VoiceState::Playing;
    s.position = 48000;
    // 480 frames in 0.01 s are 48000 a second. At 10.005 that adds 240 to the head; at 9.970 it
    // takes 1440 away, giving 46560, unless the start of the stretch or the one-buffer limit of a
    // loop stops it sooner.
    s.advanced = 480;
    s.time = 10.0;
    s.bufferSeconds = 0.01;
    s.runStart = c.runStart;
    s.loop = c.loopFlag != 0;
    // Far beyond the positions tested, so the clip's end cuts none of them short.
    s.clipFrames = 480000;
    EXPECT_NEAR(c.expected, s.PositionAt(c.now), 1e-6) << "now " << c.now << " run " << c.runStart;
  }
}
}  // namespace
