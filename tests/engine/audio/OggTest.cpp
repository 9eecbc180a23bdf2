/*
 * Decodes Ogg files from the test data folder and checks a short tone, a long song decoded on a
 * thread of its own, and files cut off partway. A long clip comes back before it is complete, so
 * the tests poll until it is ready before they look at the samples. The tone is also played
 * through the audio system, to compare its pitch with the spectrum.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {
namespace fs = std::filesystem;

// The folder is a macro that the build has to define.
std::string Fixture(const std::string& name) { return (fs::path(SB_AUDIO_TEST_DATA) / name).string(); }

int ErrorLines() {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.level == LogLevel::Error;
  return n;
}

TEST(OggClip, DecodesAShortToneThatPeaksInItsBin) {
  TestWorld tw;
  auto clip = AudioClip::LoadFile(Fixture("tone1500.ogg"));
  ASSERT_FALSE(clip->empty());
  EXPECT_EQ(clip->name(), "tone1500");
  EXPECT_EQ(clip->frames(), 24000);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_TRUE(clip->ready());
  auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  // 4000 of the 24000 frames: enough to fill the 256 samples of the spectrum while the tone still
  // sounds.
  tw.Step(5);
  float spectrum[128];
  source->GetSpectrumData(spectrum, 128);
  EXPECT_EQ(std::max_element(spectrum, spectrum + 128) - spectrum, 8);  // 1500 Hz * 256 / 48000
}

TEST(OggClip, ALongSongStreamsAndIsPlayableAtOnce) {
  auto clip = AudioClip::LoadFile(Fixture("long6s.ogg"));
  ASSERT_FALSE(clip->empty());
  EXPECT_EQ(clip->frames(), 132300);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_GT(clip->framesReady(), 0);
  // The decoder thread finishes on its own; wait for it without relying on its speed.
  for (int i = 0; i < 2000 && !clip->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(clip->ready());
  float peak = 0;
  // Runs over samples, not frames: two channels make it twice the frame count. The decoder is done
  // by now, so none of them is still being written.
  for (int64_t i = 0; i < clip->frames() * 2; ++i) peak = std::max(peak, std::abs(clip->data()[i]));
  EXPECT_NEAR(peak, 0.4f, 0.05f);
}

TEST(OggClip, CutFilesFailCleanlyOrPlayWhatTheyHold) {
  TestWorld tw;
  std::ifstream in(Fixture("long6s.ogg"), std::ios::binary);
  // The extra parentheses keep the compiler from taking this line for a function declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4000u);
  const fs::path dir = fs::temp_directory_path() / ("sb_ogg_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // 200 bytes are too few for any audio, while half the file may hold a shorter song.
  for (size_t keep : {size_t(200), bytes.size() / 2}) {
    SCOPED_TRACE(keep);
    Log::Clear();
    const fs::path p = dir / "cut.ogg";
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(keep));
    auto clip = AudioClip::LoadFile(p.string());
    // Waits at most 2000 times 5 ms, ten seconds. An empty clip counts as ready too, so a failed
    // load passes straight through.
    for (int i = 0; i < 2000 && !clip->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(clip->ready());
    if (keep == 200) {
      EXPECT_TRUE(clip->empty());
    }
    if (clip->empty()) {
      // A clip with nothing in it must have logged its error exactly once.
      EXPECT_EQ(ErrorLines(), 1);
    } else {
      EXPECT_LE(ErrorLines(), 1);  // at most "ended early"
      EXPECT_LT(clip->frames(), 132300);
    }
  }
  fs::remove_all(dir);
}
}  // namespace
