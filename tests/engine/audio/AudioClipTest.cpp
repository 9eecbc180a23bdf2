/*
 * Writes small audio files into a temporary resource folder, loads them, and checks the decoded
 * samples, the errors logged and the order in which a clip name is looked up. The fixture points
 * the process-wide resource root and clip registry at that folder and resets both around a test.
 * The tests at the end need no files: they fill progressive clips by hand and check how the ready
 * count moves and who owns the samples.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

namespace {
namespace fs = std::filesystem;

// Builds a PCM file in memory: a 44-byte header, then the samples, low byte first. Samples are
// interleaved, so their number is frames times channels. Three mono samples give 6 data bytes and
// 50 bytes in all.
std::vector<uint8_t> Wav16(int channels, int rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  const uint32_t data = uint32_t(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size field leaves out the 8 bytes up to its own end: 4 for WAVE, 24 for the format chunk
  // and 8 for the data header make 36.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (int16_t s : samples) u16(uint16_t(s));
  return b;
}

// Counts error lines that begin with the prefix; rfind from position 0 can match only at the
// start, so a mention further in doesn't count.
int ErrorsStartingWith(const std::string& prefix) {
  int n = 0;
  for (const LogLine& line : Log::Lines()) n += line.level == LogLevel::Error && line.text.rfind(prefix, 0) == 0;
  return n;
}

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("sb_clip_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Music");
    oldRoot_ = Resources::Root();
    Resources::SetRoot(dir_.string());
    AudioClips::Clear();
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot_);
    // Clips cached under this root must not answer a lookup in a later test.
    AudioClips::Clear();
    fs::remove_all(dir_);
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  TestWorld tw_;
  fs::path dir_;
  std::string oldRoot_;
};

TEST_F(AudioClipTest, Wav16ReadsSamplesRateAndChannels) {
  // Six samples over two channels make 3 frames. The 16-bit values are divided by 32768: 16384
  // gives 0.5, -32768 gives -1 and -8192 gives -0.25.
  Write("Music/tone.wav", Wav16(2, 44100, {0, 16384, -32768, 32767, 8192, -8192}));
  auto clip = AudioClip::Load("Music/tone");
  ASSERT_EQ(clip->frames(), 3);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_FLOAT_EQ(clip->data()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->data()[2], -1.0f);
  EXPECT_FLOAT_EQ(clip->data()[5], -0.25f);
  EXPECT_TRUE(clip->ready());
}

TEST_F(AudioClipTest, BrokenFilesGiveAnEmptyClipAndOneErrorLine) {
  std::vector<uint8_t> truncatedWav = Wav16(1, 48000, {1, 2, 3});
  truncatedWav.resize(30);  // inside the format chunk
  std::vector<uint8_t> badRate = Wav16(1, 48000, {1, 2, 3});
  // The rate sits at byte 24: 12 bytes of RIFF header, 8 of chunk header, then 2 each for format
  // and channels. Zeroing it leaves the rest well formed.
  std::memset(badRate.data() + 24, 0, 4);
  std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S'};
  for (int i = 0; i < 300; ++i) fakeOgg.push_back(uint8_t(i * 7));
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"garbage.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
      {"truncated.wav", truncatedWav},
      {"badrate.wav", badRate},
      {"fake.ogg", fakeOgg},
      {"empty.ogg", {}},
  };
  for (const auto& [file, bytes] : cases) {
    SCOPED_TRACE(file);
    Log::Clear();
    Write("Music/" + file, bytes);
    auto clip = AudioClip::LoadFile((dir_ / "Music" / file).string());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    // One line with this prefix and one line in total: the failure is reported once, and nothing
    // else is logged beside it.
    EXPECT_EQ(ErrorsStartingWith("AudioClip: cannot load " + (dir_ / "Music" / file).string() + ": "), 1);
    EXPECT_EQ(Log::Lines().size(), 1u);
  }
  Log::Clear();
  EXPECT_TRUE(AudioClip::Load("Music/nothing")->empty());
  EXPECT_EQ(ErrorsStartingWith("AudioClip: no audio resource Music/nothing"), 1);
}

TEST_F(AudioClipTest, RegistryPrefersRegisteredThenProviderThenFiles) {
  Write("Music/filed.wav", Wav16(1, 22050, {100, 200}));
  const float pcm[2] = {0.1f, 0.2f};
  AudioClips::Register("made", AudioClip::Create("made", 2, 1, 48000, pcm));
  int asked = 0;
  // A null answer passes the name on to the files. The count stays at 1 after the first three
  // lookups, so a registered clip doesn't reach the provider and a found one is remembered.
  AudioClips::SetProvider([&](const std::string& name) -> std::shared_ptr<AudioClip> {
    ++asked;
    return name == "song" ? AudioClip::Create("song", 1, 1, 32000, pcm) : nullptr;
  });
  EXPECT_EQ(AudioClips::Get("made")->frequency(), 48000);
  EXPECT_EQ(AudioClips::Get("song")->frequency(), 32000);
  EXPECT_EQ(AudioClips::Get("song")->frequency(), 32000);  // kept: the provider is asked once
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(AudioClips::Get("Music/filed")->frequency(), 22050);
  EXPECT_EQ(AudioClips::Get("missing"), nullptr);
  EXPECT_TRUE(Log::Contains("AudioClips: no clip named missing", LogLevel::Error));
}

TEST(AudioClipProgressive, ProducerPublishesFramesInOrder) {
  auto clip = AudioClip::CreateProgressive("p", 1000, 1, 48000);
  EXPECT_EQ(clip->framesReady(), 0);
  std::vector<float> chunk(100, 0.25f);
  clip->Write(0, chunk.data(), 100);
  clip->MarkReady(100);
  clip->MarkReady(50);  // never lowers
  EXPECT_EQ(clip->framesReady(), 100);
  EXPECT_FLOAT_EQ(clip->data()[99], 0.25f);
  // A count past the end is cut to the clip's 1000 frames, which also makes it ready.
  clip->MarkReady(5000);
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(clip->framesReady(), 1000);
}
}  // namespace

namespace {
TEST(AudioClipView, ReadsItsProducersSamplesInPlaceAndRefusesWrites) {
  auto samples = std::make_shared<std::vector<float>>(200, 0.5f);
  // The last argument shares ownership of the vector whose samples the view reads; 200 floats are
  // 100 stereo frames.
  auto clip = AudioClip::CreateProgressiveView("v", 100, 2, 48000, samples->data(), samples);
  EXPECT_EQ(samples->data(), clip->data());
  EXPECT_EQ(nullptr, clip->writableData());
  std::vector<float> other(200, 0.25f);
  clip->Write(0, other.data(), 100);
  EXPECT_FLOAT_EQ(0.5f, clip->data()[0]);
  // The refused write changes neither the samples nor the ready count; the producer announces
  // frames through MarkReady alone.
  EXPECT_EQ(0, clip->framesReady());
  clip->MarkReady(100);
  EXPECT_TRUE(clip->ready());
  EXPECT_TRUE(AudioClip::CreateProgressiveView("bad", 100, 2, 48000, nullptr, nullptr)->empty());
}
}  // namespace
