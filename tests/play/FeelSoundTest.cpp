// Sounds that objects play when they appear (a random clip, volume and pitch; a sound after a
// wait), and the low-latency player's bench: what it logs and what the output carries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LowLatencyAudio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "play/AudioPitch.h"
#include "play/LowLatencyAudioTest.h"
#include "play/SoundPlayTime.h"
#include "tests/support/TestWorld.h"

namespace {

// Clips are created at this rate, and captured frame counts are divided by it to get seconds, so
// 4800 frames stand for 0.1 s. The timing checks therefore rely on the output running at this rate
// as well.
constexpr int kRate = 48000;

// The clip holds one constant level instead of a wave. A sine would pass through zero, and
// SoundingFrames would miss those frames; here every frame of the clip is non-zero and the peak is
// simply the level times the gain.
std::shared_ptr<AudioClip> Tone(const std::string& name, int frames, float level = 0.5f) {
  std::vector<float> pcm(size_t(frames), level);
  return AudioClip::Create(name, frames, 1, kRate, pcm.data());
}

// The rendered output, captured from now on.
NullAudioDevice& Capture() {
  // The pointer is used without a check, so the running audio system has to be on the null device
  // when this is called. Clearing drops whatever was rendered before, which makes index 0 of the
  // capture the moment of the call.
  NullAudioDevice* dev = AudioSystem::Get().nullDevice();
  dev->SetCapture(true);
  dev->ClearCaptured();
  return *dev;
}

// Stereo frames of the capture with a non-zero sample on either channel.
int SoundingFrames(const NullAudioDevice& dev) {
  int n = 0;
  const auto& c = dev.captured();
  // Samples are interleaved left, right. The bound i + 1 < size() copes with an empty capture,
  // where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < c.size(); i += 2) n += (c[i] != 0 || c[i + 1] != 0) ? 1 : 0;
  return n;
}

// The number at the end of the latest log line that starts with `prefix` (NaN when none).
float LoggedNumber(const std::string& prefix) {
  // NaN fails every EXPECT_NEAR and EXPECT_FLOAT_EQ, so a line that was not logged cannot pass as
  // a value. The loop runs on after a match, which is how the latest line wins.
  float v = std::nanf("");
  for (const LogLine& l : Log::Lines())
    if (l.text.rfind(prefix, 0) == 0) v = std::strtof(l.text.c_str() + prefix.size(), nullptr);
  return v;
}

// Switching the object on is what triggers the sound: no frame is stepped inside the loop, so
// clip, volume and pitch must all be chosen within SetActive(true).
TEST(AudioPitchTest, EachAppearancePlaysARandomClipAtTheHitVolumeAndARandomPitch) {
  struct Case {
    bool isSward;
    float rangMin, rangMax;
    float hitVolume;
  };
  const Case cases[] = {
      {false, 1, 1, 0.75f},   // the defaults: the source's own clip at pitch 1
      {true, 0.8f, 1.2f, 1},  // a random one of three clips, pitch 0.8 .. 1.2
      {true, 1.5f, 2, 0.4f},
      {false, 1, 1, 0},  // silent at hitVolume 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "isSward " << c.isSward << " pitch " << c.rangMin << ".." << c.rangMax);
    TestWorld tw;
    tw.InstallMemoryStore();
    PrefKeys::hitVolume.Set(c.hitVolume);
    GameObject* go = GameObject::Create("Slash");
    // Switched off before the components are added, so that nothing plays until the clips and
    // ranges are filled in.
    go->SetActive(false);
    AudioSource* as = go->AddComponent<AudioSource>();
    auto own = Tone("own", 4800);
    as->SetClip(own);
    AudioPitch* ap = go->AddComponent<AudioPitch>();
    ap->isSward = c.isSward;
    ap->RangMin = c.rangMin;
    ap->RangMax = c.rangMax;
    for (int i = 0; i < 3; ++i) ap->AC.push_back(Tone("c" + std::to_string(i), 4800));
    std::array<int, 3> used{};
    constexpr int kAppearances = 600;
    for (int i = 0; i < kAppearances; ++i) {
      go->SetActive(true);
      ASSERT_TRUE(as->isPlaying());
      EXPECT_FLOAT_EQ(c.hitVolume, ap->SoundVolme);
      // The volume is drawn between 0.7 and 1 times the setting: 0.525 to 0.75 for hitVolume 0.75,
      // and exactly 0 for hitVolume 0.
      ASSERT_GE(as->volume(), 0.7f * c.hitVolume - 1e-6f);
      ASSERT_LE(as->volume(), c.hitVolume + 1e-6f);
      ASSERT_GE(as->pitch(), c.rangMin - 1e-6f);
      ASSERT_LE(as->pitch(), c.rangMax + 1e-6f);
      // Clips are compared by pointer. The source's own clip is not in AC, so it adds to none of
      // the three counts.
      for (int k = 0; k < 3; ++k) used[size_t(k)] += as->clip() == ap->AC[size_t(k)] ? 1 : 0;
      if (!c.isSward) {
        ASSERT_EQ(own, as->clip()) << "the source keeps its clip";
      }
      go->SetActive(false);
    }
    if (c.isSward) {
      // With 600 draws each clip is expected 200 times with a standard deviation of about 11.5, so
      // a margin of 60 is over five deviations and a chance failure is very unlikely.
      for (int n : used) EXPECT_NEAR(kAppearances / 3, n, 60) << "each clip about a third of the time";
    }
  }
}

TEST(AudioPitchTest, ThePitchIsHeardAsASpeedChange) {
  // A clip of 4800 frames at pitch 2 sounds for 2400 output frames, at 0.5 for 9600.
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    TestWorld tw(1.0f / 100);
    tw.InstallMemoryStore();
    PrefKeys::hitVolume.Set(1);
    GameObject* go = GameObject::Create("Slash");
    go->SetActive(false);
    AudioSource* as = go->AddComponent<AudioSource>();
    as->SetClip(Tone("t", 4800));
    AudioPitch* ap = go->AddComponent<AudioPitch>();
    // Equal bounds leave the random pitch a single value. The volume stays random, but at
    // hitVolume 1 it is at least 0.7, so it cannot silence a frame and upset the count.
    ap->RangMin = ap->RangMax = pitch;
    tw.Step();
    NullAudioDevice& dev = Capture();
    go->SetActive(true);
    // Half a second is 24000 output frames, well over the 9600 that the slowest case needs, so the
    // clip has ended by the time it is counted.
    tw.StepSeconds(0.5);
    EXPECT_NEAR(4800 / pitch, SoundingFrames(dev), 4) << "pitch " << pitch;
  }
}

TEST(SoundPlayTimeTest, TheFirstAppearanceWaitsAndLaterOnesPlayAtOnce) {
  TestWorld tw(1.0f / 64);
  GameObject* go = GameObject::Create("Chime");
  go->SetActive(false);
  AudioSource* as = go->AddComponent<AudioSource>();
  SoundPlayTime* spt = go->AddComponent<SoundPlayTime>();
  spt->audioSource = as;
  spt->sound01 = Tone("chime", 480);
  spt->waitTime = 0.5f;
  tw.Step();
  NullAudioDevice& dev = Capture();
  struct Appearance {
    float seconds;        // how long the object stays on
    float firstSoundMax;  // the sound starts within this many seconds (negative: never)
  };
  // The rows run in order on one object, and the wait carries over between them: 0.25 s of the 0.5
  // s wait is used up in the first row, which leaves 0.25 s plus two frames of 1/64 s for the
  // second.
  const Appearance appearances[] = {
      {0.25f, -1},               // gone before the wait is over: silent
      {1.0f, 0.25f + 1 / 32.f},  // the wait runs on from the last appearance
      {1.0f, 1 / 32.f},          // later appearances play on their first frame
      {0.5f, 1 / 32.f},
  };
  for (const Appearance& a : appearances) {
    // Cleared just before the object appears, so that a position in the capture is also the delay
    // since the appearance.
    dev.ClearCaptured();
    go->SetActive(true);
    tw.StepSeconds(a.seconds);
    go->SetActive(false);
    tw.Step();
    const auto& c = dev.captured();
    // The size serves as "no sound found"; the ASSERT_LT below turns that into a failure for rows
    // that expect a sound.
    size_t first = c.size();
    for (size_t i = 0; i < c.size(); ++i)
      if (c[i] != 0) {
        first = i;
        break;
      }
    if (a.firstSoundMax < 0) {
      EXPECT_EQ(0, SoundingFrames(dev)) << "appearance of " << a.seconds << " s";
      continue;
    }
    ASSERT_LT(first, c.size()) << "appearance of " << a.seconds << " s";
    // The index counts single samples, so half of it is the frame: index 24000 is frame 12000, or
    // 0.25 s.
    EXPECT_LE(double(first / 2) / kRate, a.firstSoundMax);
    // A second play within the same appearance would bring the count to about 960.
    EXPECT_NEAR(480, SoundingFrames(dev), 2) << "played once per appearance";
  }
}

// The bench is driven through its button methods, and the results are read from the log, from
// LowLatencyAudio's track state and from the null device's capture.
class LowLatencyBenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::Create("Bench");
    bench = go->AddComponent<LowLatencyAudioTest>();
    // The clips differ in length so that the logged length tells them apart; both have level 0.5,
    // which scales the peaks the tests expect.
    bench->nativeClip1 = Tone("one", kRate / 4, 0.5f);  // 0.25 s
    bench->nativeClip2 = Tone("two", kRate * 2, 0.5f);  // 2 s
    tw.Step();
    dev = &Capture();
  }
  // Peak of each channel of the output captured since `from` (stereo frames).
  std::array<float, 2> Peak(size_t from = 0) const {
    std::array<float, 2> p{};
    const auto& c = dev->captured();
    // `from` counts stereo frames, hence the doubling to reach the left sample of that frame.
    for (size_t i = from * 2; i + 1 < c.size(); i += 2) {
      p[0] = std::max(p[0], std::abs(c[i]));
      p[1] = std::max(p[1], std::abs(c[i + 1]));
    }
    return p;
  }
  // The world is a member, so it exists before SetUp creates the first object in it.
  TestWorld tw{1.0f / 64};
  GameObject* go = nullptr;
  LowLatencyAudioTest* bench = nullptr;
  NullAudioDevice* dev = nullptr;
};

TEST_F(LowLatencyBenchTest, LoadsLogTheirLengthAndThePlaysSoundAsEachButtonSays) {
  bench->Initialize();
  bench->LoadAudio1();
  EXPECT_TRUE(tw.LogHas("Loaded audio of length 0.25"));
  bench->LoadAudio2();
  EXPECT_TRUE(tw.LogHas("Loaded audio of length 2"));
  struct Case {
    std::function<void(LowLatencyAudioTest&)> play;
    float left, right;  // peaks
    bool stillPlayingAfter3s;
  };
  // Peaks are the clip level 0.5 times the volume: 0.5 x 0.3 = 0.15 and 0.5 x 0.5 = 0.25.
  const Case cases[] = {
      {[](LowLatencyAudioTest& b) { b.PlayAudio1(); }, 0.5f, 0.5f, false},
      {[](LowLatencyAudioTest& b) { b.PlayAudio2(); }, 0, 0.15f, false},     // volume 0.3, full right
      {[](LowLatencyAudioTest& b) { b.PlayAudio3(); }, 0.25f, 0.25f, true},  // volume 0.5, looping
  };
  for (const Case& c : cases) {
    dev->ClearCaptured();
    c.play(*bench);
    // Three seconds outlast both clips (0.25 s and 2 s), so only a looping play can still be
    // running.
    tw.StepSeconds(3);
    const auto peak = Peak();
    EXPECT_NEAR(c.left, peak[0], 1e-3f);
    EXPECT_NEAR(c.right, peak[1], 1e-3f);
    EXPECT_EQ(c.stillPlayingAfter3s, LowLatencyAudio::IsPlaying(bench->latestTrack));
    // Without the stop, the looping play would run on into the track checks below. A frame is
    // stepped before the state is read.
    bench->StopLatestPlay();
    tw.Step();
    EXPECT_FALSE(LowLatencyAudio::IsPlaying(bench->latestTrack));
  }
  // Two tracks: a third play takes the oldest one back.
  bench->PlayAudio1();
  // The index is copied out because each play overwrites latestTrack.
  const int a = bench->latestTrack.index;
  bench->PlayAudio1();
  const int b = bench->latestTrack.index;
  bench->PlayAudio1();
  EXPECT_NE(a, b);
  EXPECT_EQ(a, bench->latestTrack.index);
}

TEST_F(LowLatencyBenchTest, PauseResumePrepareAndARememberedTime) {
  bench->Initialize();
  // The two-second clip is needed here: the track is followed to about 1 s, and the quarter-second
  // clip would be over before the first pause.
  bench->LoadAudio2();
  bench->PlayAudio1();
  tw.StepSeconds(0.5);
  bench->TrackPause();
  tw.Step();
  // Read a frame after the pause, so that it is the settled position the next half second is
  // compared with.
  const float pausedAt = LowLatencyAudio::GetPlaybackTime(bench->latestTrack);
  tw.StepSeconds(0.5);
  EXPECT_NEAR(pausedAt, LowLatencyAudio::GetPlaybackTime(bench->latestTrack), 1e-3f) << "paused";
  EXPECT_NEAR(0.5f, pausedAt, 0.05f);
  bench->TrackResume();
  tw.StepSeconds(0.5);
  EXPECT_NEAR(pausedAt + 0.5f, LowLatencyAudio::GetPlaybackTime(bench->latestTrack), 0.05f) << "resumed";

  bench->RememberPause();
  const float remembered = LoggedNumber("Pause and remembered time ");
  // Half a second before the pause and half a second after the resume; the half second spent
  // paused does not count.
  EXPECT_NEAR(1.0f, remembered, 0.05f);
  EXPECT_FLOAT_EQ(remembered, bench->rememberedTime);
  tw.Step();
  EXPECT_FALSE(LowLatencyAudio::IsPlaying(bench->latestTrack));
  bench->RememberResume();
  EXPECT_FLOAT_EQ(remembered, LoggedNumber("Resume from time "));
  tw.Step();
  // One frame adds 1/64 s to the remembered second. A play that began again from the start would
  // read about 0.016 instead.
  EXPECT_NEAR(remembered + 1 / 64.f, LowLatencyAudio::GetPlaybackTime(bench->latestTrack), 0.02f)
      << "plays on from the remembered time";
  bench->StopLatestPlay();

  bench->Prepare();
  tw.StepSeconds(0.25);
  // The first quarter second is thrown away, so a remainder of the play just stopped is not taken
  // for the prepared sound.
  dev->ClearCaptured();
  tw.StepSeconds(0.25);
  EXPECT_EQ(0, SoundingFrames(*dev)) << "a prepared sound waits";
  bench->PlayPrepared();
  tw.StepSeconds(0.25);
  EXPECT_GT(SoundingFrames(*dev), 0);
  EXPECT_TRUE(LowLatencyAudio::IsPlaying(bench->latestTrack));
}

TEST_F(LowLatencyBenchTest, ConfigurationChangesAreLoggedAndTheBenchDisposesWhatItStarted) {
  struct Case {
    int bufferFrames;
    const char* line;
  };
  // The order matters: the first row repeats the buffer size in use, and the second then differs
  // from it.
  const Case cases[] = {
      {256, "Audio configuration change detected! (Changed : False )"},  // same device again
      {512, "Audio configuration change detected! (Changed : True )"},
  };
  for (const Case& c : cases) {
    Log::Clear();
    AudioConfig config;
    config.bufferFrames = c.bufferFrames;
    AudioSystem::Install(tw.world(), AudioDeviceKind::Null, config);
    EXPECT_EQ(1, tw.LogCount(c.line)) << c.bufferFrames;
  }
  bench->Initialize();
  EXPECT_TRUE(LowLatencyAudio::initialized());
  // Destruction is given a frame to take effect before the player is checked.
  GameObject::Destroy(go);
  tw.Step();
  EXPECT_FALSE(LowLatencyAudio::initialized()) << "disposed with the bench";
  // Earlier installs logged this message, so the log is emptied to make the zero speak for the
  // next install alone.
  Log::Clear();
  AudioSystem::Install(tw.world(), AudioDeviceKind::Null, {});
  EXPECT_EQ(0, tw.LogCount("Audio configuration change detected!")) << "no longer listening";
}

TEST(LowLatencyBenchAutoTest, AutoRepeatLoadsTheFirstClipAndPlaysItEveryFrame) {
  TestWorld tw(1.0f / 64);
  GameObject* go = GameObject::Create("Bench");
  // Kept off until autoRepeat and the clip are set, since the bench loads and plays by itself once
  // it is on; neither Initialize nor LoadAudio1 is called here.
  go->SetActive(false);
  LowLatencyAudioTest* bench = go->AddComponent<LowLatencyAudioTest>();
  bench->nativeClip1 = Tone("one", kRate / 4, 0.5f);
  bench->autoRepeat = true;
  go->SetActive(true);
  tw.Step();
  EXPECT_TRUE(tw.LogHas("Loaded audio of length 0.25"));
  NullAudioDevice& dev = Capture();
  tw.StepSeconds(1);
  EXPECT_TRUE(LowLatencyAudio::IsPlaying(bench->latestTrack));
  // One second is 48000 frames and a step is 750, so the margin allows about one silent step. A
  // single play of the clip would sound for only 12000 frames.
  EXPECT_NEAR(dev.captured().size() / 2, SoundingFrames(dev), 800) << "sounding all the time";
}

}  // namespace
