// What the game plays, recorded by `--record-audio` during a headless autoplay: the mix stays
// under full scale with the hit sounds at full volume, and the hits are heard in it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;  // interleaved
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

uint32_t U32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

Wav ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  Wav w;
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return w;
  w.channels = int(U32(s, 22) & 0xffff);
  w.rate = int(U32(s, 24));
  w.bits = int(U32(s, 34) & 0xffff);
  const uint32_t data = U32(s, 40);
  EXPECT_EQ(size_t(data), s.size() - 44) << "the header gives the data's size";
  w.samples.resize((s.size() - 44) / 2);
  for (size_t i = 0; i < w.samples.size(); ++i)
    w.samples[i] = int16_t(uint16_t(uint8_t(s[44 + 2 * i])) | uint16_t(uint8_t(s[45 + 2 * i])) << 8);
  return w;
}

// A headless autoplay of song 1 HARD at hit volume `hitVolume`, recorded; its report's
// judgement samples in `hits`.
Wav RecordPlay(const std::string& name, float hitVolume, std::vector<int64_t>& hits) {
  const fs::path dir = fs::temp_directory_path() / ("sb-rec-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  {
    SqlitePreferenceStore store((dir / "data" / "prefs.sqlite").string());
    store.SetFloat("hitVolume", hitVolume);
    store.Save();
  }
  const fs::path wav = dir / "play.wav", report = dir / "report.json";
  const std::string cmd = std::string(SB_GAME_BINARY) + " --headless --song 1 --diff d2 --autoplay --data-dir " +
                          (dir / "data").string() + " --record-audio " + wav.string() + " --report " +
                          report.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json& play = r.is_array() && !r.empty() ? r[0] : r;
  if (play.is_object() && play.contains("judgements"))
    for (const auto& j : play["judgements"]) hits.push_back(j.value("judgedAt", int64_t(0)));
  Wav w = ReadWav(wav);
  fs::remove_all(dir);
  return w;
}

double Energy(const Wav& w, int64_t from, int64_t to) {
  double e = 0;
  from = std::max<int64_t>(from, 0);
  to = std::min(to, w.frames());
  for (int64_t i = from * w.channels; i < to * w.channels; ++i) e += double(w.samples[size_t(i)]) * w.samples[size_t(i)];
  return e;
}

}  // namespace

TEST(RecordAudioTest, AFullVolumePlayStaysUnderFullScaleWithItsHitsHeard) {
  std::vector<int64_t> hits, songHits;
  const Wav mix = RecordPlay("hits", 1.0f, hits);
  const Wav song = RecordPlay("song", 0.0f, songHits);
  ASSERT_EQ(2, mix.channels);
  ASSERT_EQ(16, mix.bits);
  ASSERT_EQ(48000, mix.rate);
  ASSERT_GT(mix.frames(), 60 * 48000) << "the whole play is recorded";
  ASSERT_FALSE(hits.empty());

  int peak = 0;
  int64_t fullScale = 0;
  for (int16_t s : mix.samples) {
    const int a = std::abs(int(s));
    peak = std::max(peak, a);
    if (a >= 32767) ++fullScale;
  }
  EXPECT_EQ(0, fullScale) << "samples at full scale";
  const double peakDb = 20 * std::log10(double(peak) / 32768.0);
  EXPECT_LE(peakDb, -0.3) << "the peak, dBFS";
  EXPECT_GT(peakDb, -6.0) << "the music still plays at its level";

  // The same play with the hits muted is the song's own sound: the two part where the first
  // hit is heard, which places the report's samples in the recording.
  ASSERT_EQ(mix.frames(), song.frames());
  int64_t firstDiff = -1;
  for (size_t i = 0; i < mix.samples.size() && firstDiff < 0; ++i)
    if (std::abs(int(mix.samples[i]) - int(song.samples[i])) > 8) firstDiff = int64_t(i) / 2;
  ASSERT_GE(firstDiff, 0) << "the hits are heard at all";
  const int64_t offset = firstDiff - *std::min_element(hits.begin(), hits.end());
  ASSERT_GE(offset, -mix.rate / 10);

  // At each hit moment (from 5 ms before to 40 ms after, the hit's attack) the mix has more energy than the song alone.
  int louder = 0;
  double withHits = 0, songAlone = 0;
  for (int64_t h : hits) {
    const int64_t from = h + offset - mix.rate / 200, to = h + offset + mix.rate * 4 / 100;
    const double a = Energy(mix, from, to), b = Energy(song, from, to);
    withHits += a;
    songAlone += b;
    if (a > b * 1.02) ++louder;
  }
  EXPECT_GE(louder * 10, int(hits.size()) * 8) << louder << " of " << hits.size() << " hits louder than the song";
  const double gainDb = 10 * std::log10(withHits / std::max(songAlone, 1.0));
  EXPECT_GT(gainDb, 0.6) << "the hits add energy at their moments, dB";
  std::printf("recorded peak %.2f dBFS; hit moments %.2f dB over the song alone; %d of %zu hits louder\n", peakDb,
              gainDb, louder, hits.size());
}
