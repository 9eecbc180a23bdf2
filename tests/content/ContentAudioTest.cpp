// The run-time songs: notes start on their sample, the master is clean, and the library renders
// the part that is asked for first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongLibrary.h"
#include "content/SongRenderer.h"
#include "content/tools/SongAnalysis.h"

namespace {

Song SingleNote(Voice v, int64_t start, int length) {
  Song s;
  s.name = "probe";
  s.totalFrames = 3 * kSongSampleRate;
  SongEvent e;
  e.start = start;
  e.length = length;
  e.voice = v;
  e.pitch = v == Voice::Kick || v == Voice::Snare ? 0 : 64;
  s.events.push_back(e);
  return s;
}

}  // namespace

TEST(ContentAudio, EachSoundBeginsOnItsEventSample) {
  for (Voice v : {Voice::Kick, Voice::Snare, Voice::Lead, Voice::Bass, Voice::Chord}) {
    // The second chunk, so the pre-roll of the renderer is exercised too.
    const int64_t start = SongRenderer::kChunkFrames + 7919;
    Song s = SingleNote(v, start, 9000);
    std::vector<float> out(static_cast<size_t>(s.totalFrames) * 2, 0.0f);
    SongRenderer::RenderAll(s, out.data());
    int64_t first = -1;
    for (int64_t f = 0; f < s.totalFrames && first < 0; ++f) {
      if (out[static_cast<size_t>(f) * 2] != 0.0f || out[static_cast<size_t>(f) * 2 + 1] != 0.0f) first = f;
    }
    EXPECT_GE(first, start) << "voice " << static_cast<int>(v) << " sounds before its note";
    EXPECT_LE(first, start + 2) << "voice " << static_cast<int>(v) << " starts late";
  }
}

TEST(ContentAudio, OscillatorsAreBandLimited) {
  // A high square and pulse lead with its filter wide open: whatever lies off the note's
  // harmonics is aliasing (the naive waves gave -36 dB). Measured before the vibrato starts.
  for (int wave : {1, 2}) {
    Song s = SingleNote(Voice::Lead, 0, kSongSampleRate / 2);
    s.events[0].pitch = 100;
    s.events[0].velocity = 127;
    s.timbre.leadWave = wave;
    s.timbre.leadCutoff = 14000.f;
    std::vector<float> out(static_cast<size_t>(s.totalFrames) * 2, 0.0f);
    SongRenderer::RenderAll(s, out.data());
    const double f0 = 440.0 * std::pow(2.0, (100 - 69) / 12.0);
    EXPECT_LT(SongAnalysis::InharmonicDb(out.data(), 3000, 3000 + 8192, f0), -60.0) << "wave " << wave << " aliases";
  }
}

TEST(ContentAudio, ASongIsCleanlyMastered) {
  const SongInfo& info = SongCatalog::Get().Songs()[4];
  Song song = SongComposer::Compose(info);
  std::vector<float> out(static_cast<size_t>(song.totalFrames) * 2);
  SongRenderer::RenderAll(song, out.data());
  double sum = 0, sq = 0, peak = 0;
  for (float x : out) sum += x, sq += double(x) * x, peak = std::max(peak, double(std::fabs(x)));
  const double n = static_cast<double>(out.size());
  EXPECT_LE(peak, 0.9) << "limited below full scale";
  EXPECT_LT(std::fabs(sum / n), 0.002) << "no DC";
  const double rms = std::sqrt(sq / n);
  EXPECT_GT(rms, 0.06);
  EXPECT_LT(rms, 0.3);
  // The tail after the last bar fades to silence.
  EXPECT_LT(std::fabs(out.back()), 0.01);
}

TEST(ContentAudio, LibraryRendersThePreviewFirstAndFinishesTheSong) {
  SongLibrary::ClearCache();
  EXPECT_EQ(SongLibrary::StartRender("nosuchsong"), nullptr);
  const SongInfo& info = SongCatalog::Get().Songs()[3];
  const int64_t preview = SongLibrary::PreviewStartFrame(info.resource);
  EXPECT_EQ(preview, static_cast<int64_t>(info.previewSecond) * kSongSampleRate);
  auto song = SongLibrary::StartPreview("Music/" + info.resource);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->TotalFrames(), SongLibrary::FrameCount(info.resource));
  ASSERT_TRUE(song->WaitRange(preview, kSongSampleRate / 10));
  EXPECT_GE(song->ReadyFrom(preview), kSongSampleRate / 10);
  // The play asks for the same song: it is shared, and rendering turns to the beginning.
  auto play = SongLibrary::StartRender(info.resource);
  EXPECT_EQ(play, song);
  ASSERT_TRUE(play->WaitReady(play->TotalFrames()));
  EXPECT_TRUE(play->IsComplete());
  EXPECT_EQ(play->ReadyFrom(0), play->TotalFrames());
  EXPECT_EQ(play->ReadyFrom(play->TotalFrames()), 0);
  SongLibrary::ClearCache();
}
