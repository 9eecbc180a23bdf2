/*
 * Turns rendered audio and note charts into plain numbers. The spectral measures share one path:
 * interleaved stereo is mixed to mono, windowed, transformed by Fft and summed into power per bin
 * by PowerSum, and each measure then weighs those bins in its own way. Onsets runs its own
 * shorter, overlapping windows, because it needs the change from window to window; its ascending
 * result has the order NearestDistance relies on. Level, correlation and loudness work on the
 * samples directly. Measure reads no audio: it packs a chart's notes into integers and counts how
 * runs of them recur.
 */
#include "content/tools/SongAnalysis.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

namespace {

using Cx = std::complex<float>;

// In-place radix-2 FFT; n is a power of two.
void Fft(std::vector<Cx>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order, which the in-place passes below depend on. j counts with
  // its bits mirrored: for n = 8, i = 1 gives j = 4 and i = 3 gives j = 6. Swapping just when i <
  // j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into transforms of len, so n = 8 takes the
  // passes 2, 4 and 8.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
    const Cx wl(static_cast<float>(std::cos(ang)), static_cast<float>(std::sin(ang)));
    for (size_t i = 0; i < n; i += len) {
      Cx w(1.f, 0.f);
      for (size_t k = 0; k < len / 2; ++k) {
        Cx u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

std::vector<float> Hann(size_t n) {
  std::vector<float> w(n);
  // Dividing by n makes the window periodic: it starts at 0 and reaches 1 at n / 2.
  for (size_t i = 0; i < n; ++i) w[i] = static_cast<float>(0.5 - 0.5 * std::cos(6.283185307179586 * i / n));
  return w;
}

// Power spectra of consecutive windows of `n` frames over [begin, end), summed per bin.
std::vector<double> PowerSum(const float* mix, int64_t begin, int64_t end, size_t n) {
  std::vector<double> sum(n / 2, 0.0);
  const std::vector<float> win = Hann(n);
  std::vector<Cx> buf(n);
  // Windows do not overlap, and a tail shorter than n is dropped. A range shorter than n therefore
  // gives all zeros, which the callers must handle.
  for (int64_t at = begin; at + static_cast<int64_t>(n) <= end; at += static_cast<int64_t>(n)) {
    for (size_t i = 0; i < n; ++i) {
      const size_t f = static_cast<size_t>(at) + i;
      // The mono mix goes in as the real part. Content that is opposite in left and right cancels
      // here and does not show in the spectrum.
      buf[i] = Cx(0.5f * (mix[2 * f] + mix[2 * f + 1]) * win[i], 0.f);
    }
    Fft(buf);
    // The input is real, so the upper half of the bins mirrors the lower half and is left out.
    for (size_t k = 0; k < n / 2; ++k) sum[k] += std::norm(buf[k]);
  }
  return sum;
}

constexpr size_t kOnsetWindow = 512;
constexpr int64_t kOnsetHop = 64;
// Frames from the start of the flux frame that peaks to the sound's first frame: the window
// sees a new sound once it reaches the window's rising half.
constexpr int64_t kOnsetLatency = 320;

}  // namespace

std::vector<int64_t> SongAnalysis::Onsets(const float* mix, int64_t frames) {
  const std::vector<float> win = Hann(kOnsetWindow);
  // Counts the hops whose whole window lies inside the mix: 640 frames give 128 / 64 + 1 = 3
  // windows, starting at 0, 64 and 128.
  const int64_t count =
      frames > static_cast<int64_t>(kOnsetWindow) ? (frames - static_cast<int64_t>(kOnsetWindow)) / kOnsetHop + 1 : 0;
  std::vector<float> flux(static_cast<size_t>(std::max<int64_t>(count, 0)), 0.f);
  // Flux against the frame two hops back, widened over neighbouring bins, so that gliding and
  // vibrato partials do not read as new notes.
  std::vector<float> older(kOnsetWindow / 2, 0.f), prev(kOnsetWindow / 2, 0.f), cur(kOnsetWindow / 2, 0.f);
  std::vector<Cx> buf(kOnsetWindow);
  for (int64_t k = 0; k < count; ++k) {
    for (size_t i = 0; i < kOnsetWindow; ++i) {
      const size_t f = static_cast<size_t>(k * kOnsetHop) + i;
      buf[i] = Cx(0.5f * (mix[2 * f] + mix[2 * f + 1]) * win[i], 0.f);
    }
    Fft(buf);
    float sum = 0.f;
    // The logarithm compresses the level, so that quiet notes add to the flux beside loud ones.
    for (size_t b = 1; b < kOnsetWindow / 2; ++b) cur[b] = std::log1p(200.f * std::abs(buf[b]));
    for (size_t b = 1; b + 1 < kOnsetWindow / 2; ++b) {
      // The loop bounds keep b - 1 and b + 1 inside the spectrum. Just rises above the reference
      // count, so a sound dying away adds nothing.
      const float ref = std::max({older[b - 1], older[b], older[b + 1]});
      sum += std::max(0.f, cur[b] - ref);
    }
    flux[static_cast<size_t>(k)] = sum;
    // Rotates the three buffers without copying: the last spectrum becomes older, the current one
    // becomes prev, and the freed buffer is overwritten in the next round.
    std::swap(older, prev);
    std::swap(prev, cur);
  }
  // Peaks that stand out of their neighbourhood: a local maximum over +-6 ms, above the mean of
  // the surrounding 100 ms by a margin.
  std::vector<int64_t> out;
  const int64_t reach = 4, around = 38;
  // Running totals make each neighbourhood mean one subtraction: the sum over [a, b) is prefix[b]
  // - prefix[a].
  std::vector<double> prefix(flux.size() + 1, 0.0);
  for (size_t i = 0; i < flux.size(); ++i) prefix[i + 1] = prefix[i] + flux[i];
  std::vector<float> sorted = flux;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  // Half the median flux plus a constant, so that ripples in near silence do not pass. With a
  // median of 2 the floor is 2, and a peak whose surrounding mean is 4 needs at least 4 * 1.25 + 2
  // = 7.
  const float floor = sorted.empty() ? 0.f : 0.5f * sorted[sorted.size() / 2] + 1.0f;
  for (int64_t k = 1; k + 1 < count; ++k) {
    const float v = flux[static_cast<size_t>(k)];
    bool peak = true;
    for (int64_t j = std::max<int64_t>(0, k - reach); j <= std::min(count - 1, k + reach) && peak; ++j) {
      // An equal value earlier in the reach also disqualifies, so a flat top yields one onset, at
      // its first frame.
      if (flux[static_cast<size_t>(j)] > v || (j < k && flux[static_cast<size_t>(j)] == v)) peak = false;
    }
    if (!peak) continue;
    const int64_t a = std::max<int64_t>(0, k - around), b = std::min(count, k + around + 1);
    const double mean = (prefix[static_cast<size_t>(b)] - prefix[static_cast<size_t>(a)]) / static_cast<double>(b - a);
    if (v < mean * 1.25 + floor) continue;
    out.push_back(k * kOnsetHop + kOnsetLatency);
  }
  return out;
}

int64_t SongAnalysis::NearestDistance(const std::vector<int64_t>& onsets, int64_t frame) {
  // Needs ascending onsets. The nearest one is either the first at or after the frame or the one
  // just before it: for 100 and 200, frame 130 compares 70 with 30 and gives 30.
  auto it = std::lower_bound(onsets.begin(), onsets.end(), frame);
  int64_t best = INT64_MAX / 4;
  if (it != onsets.end()) best = *it - frame;
  if (it != onsets.begin()) best = std::min(best, frame - *(it - 1));
  return best;
}

const char* SongAnalysis::BandName(int band) {
  static const char* const kNames[kBands] = {"<120", "120-500", "500-2k", "2k-5k", ">5k"};
  return band >= 0 && band < kBands ? kNames[band] : "?";
}

std::array<double, SongAnalysis::kBands> SongAnalysis::BandShares(const float* mix, int64_t begin, int64_t end) {
  constexpr size_t n = 4096;
  const std::vector<double> p = PowerSum(mix, begin, end, n);
  static const double kEdges[kBands + 1] = {0, 120, 500, 2000, 5000, 1e9};
  std::array<double, kBands> e{};
  double total = 0;
  // Bin 0 is skipped, so a constant offset counts neither in a band nor in the total.
  for (size_t k = 1; k < p.size(); ++k) {
    const double hz = static_cast<double>(k) * kSongSampleRate / n;
    for (int b = 0; b < kBands; ++b) {
      if (hz >= kEdges[b] && hz < kEdges[b + 1]) e[static_cast<size_t>(b)] += p[k];
    }
    total += p[k];
  }
  // The lower limits keep silence out of a division by zero and a logarithm of zero: an empty band
  // reads -120 dB, and half the energy reads about -3 dB.
  for (double& v : e) v = 10.0 * std::log10(std::max(1e-12, v / std::max(1e-12, total)));
  return e;
}

double SongAnalysis::Centroid(const float* mix, int64_t begin, int64_t end) {
  constexpr size_t n = 4096;
  const std::vector<double> p = PowerSum(mix, begin, end, n);
  double num = 0, den = 0;
  for (size_t k = 1; k < p.size(); ++k) {
    num += p[k] * static_cast<double>(k) * kSongSampleRate / n;
    den += p[k];
  }
  // The power-weighted mean frequency: equal power at 1000 and 3000 Hz gives 2000. A silent range,
  // or one shorter than a window, gives 0.
  return den > 0 ? num / den : 0;
}

double SongAnalysis::RmsDb(const float* mix, int64_t begin, int64_t end) {
  double sq = 0;
  for (int64_t f = begin; f < end; ++f) {
    sq += static_cast<double>(mix[2 * f]) * mix[2 * f] + static_cast<double>(mix[2 * f + 1]) * mix[2 * f + 1];
  }
  // Averages over both channels' samples, hence the factor 2. A constant 0.5 in both gives 0.25,
  // about -6 dB.
  const double ms = end > begin ? sq / (2.0 * static_cast<double>(end - begin)) : 0;
  return ms > 1e-12 ? 10.0 * std::log10(ms) : -120.0;
}

double SongAnalysis::Correlation(const float* mix, int64_t frames) {
  double lr = 0, ll = 0, rr = 0;
  for (int64_t f = 0; f < frames; ++f) {
    const double l = mix[2 * f], r = mix[2 * f + 1];
    lr += l * r, ll += l * l, rr += r * r;
  }
  // No mean is subtracted. A silent channel would make the divisor zero, so it counts as mono.
  return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1.0;
}

double SongAnalysis::LoudnessLufs(const float* mix, int64_t frames) {
  ebur128_state* st = ebur128_init(2, kSongSampleRate, EBUR128_MODE_I);
  if (!st) return -120.0;
  double lufs = -120.0;
  if (ebur128_add_frames_float(st, mix, static_cast<size_t>(frames)) == EBUR128_SUCCESS &&
      ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS)
    lufs = -120.0;
  ebur128_destroy(&st);
  // The library reports minus infinity when nothing is loud enough to measure; that becomes -120
  // as well, so callers get a finite number.
  return std::isfinite(lufs) ? lufs : -120.0;
}

SongAnalysis::TopEnd SongAnalysis::MeasureTopEnd(const float* mix, int64_t begin, int64_t end) {
  constexpr size_t n = 4096;
  const std::vector<double> p = PowerSum(mix, begin, end, n);
  double total = 0, presence = 0, above = 0, oct[3] = {0, 0, 0};
  for (size_t k = 1; k < p.size(); ++k) {
    const double hz = static_cast<double>(k) * kSongSampleRate / n;
    total += p[k];
    if (hz >= 2000 && hz < 5000) presence += p[k];
    if (hz >= 5000) above += p[k];
    for (int o = 0; o < 3; ++o) {
      const double lo = 2500.0 * (1 << o);
      if (hz >= lo && hz < 2 * lo) oct[o] += p[k];
    }
  }
  TopEnd t;
  // Both sides have a floor, so an empty band gives a finite ratio.
  auto db = [](double a, double b) { return 10.0 * std::log10(std::max(1e-20, a) / std::max(1e-20, b)); };
  t.above5kDb = db(above, presence);
  for (int o = 0; o < 3; ++o) t.octaveDb[o] = db(oct[o], total);
  // Least squares over the three octaves (x = -1, 0, 1).
  t.slopeDbPerOctave = (t.octaveDb[2] - t.octaveDb[0]) / 2.0;
  return t;
}

double SongAnalysis::InharmonicDb(const float* mix, int64_t begin, int64_t end, double f0) {
  constexpr size_t n = 8192;
  const std::vector<double> p = PowerSum(mix, begin, end, n);
  const double binHz = static_cast<double>(kSongSampleRate) / n;
  double on = 0, off = 0;
  for (size_t k = 4; k < p.size(); ++k) {
    const double hz = static_cast<double>(k) * binHz;
    if (hz < 0.5 * f0) continue;  // the envelope and the wave's own offset, not aliases
    // f0 must be above zero. The lower limit of 1 assigns bins below the fundamental to it, not to
    // a harmonic at 0 Hz. With f0 = 600 and a tolerance of 100 Hz, 1290 Hz belongs to the harmonic
    // at 1200, while 1320 Hz counts as off.
    const double nearest = std::max(1.0, std::round(hz / f0)) * f0;
    // Envelopes and filter sweeps spread each harmonic a little; aliases land anywhere.
    (std::fabs(hz - nearest) <= std::max(4.5 * binHz, f0 / 6.0) ? on : off) += p[k];
  }
  return 10.0 * std::log10(std::max(1e-20, off) / std::max(1e-20, on + off));
}

SongAnalysis::ChartMeasure SongAnalysis::Measure(const Chart& chart, const Song& song) {
  ChartMeasure m;
  struct N {
    int64_t start, end;
    int payload;
  };
  std::vector<N> notes;
  for (const ChartEvent& e : chart.taps) notes.push_back({e.start, e.end, e.payload});
  for (const ChartEvent& e : chart.holds) notes.push_back({e.start, e.end, e.payload});
  // Taps and holds arrive as separate lists; the gaps, the busiest stretch and the runs below all
  // need them in one order by start.
  std::sort(notes.begin(), notes.end(), [](const N& a, const N& b) { return a.start < b.start; });
  m.notes = static_cast<int>(notes.size());
  m.notesPerSecond = static_cast<double>(notes.size()) * kSongSampleRate / static_cast<double>(song.totalFrames);
  const int64_t step = song.stepSamples;
  std::map<int64_t, int> lengths;
  // A note reads as its lane, whether it is held, and the gap before it in sixteenths.
  std::vector<int> tokens;
  int offbeat = 0;
  for (size_t i = 0; i < notes.size(); ++i) {
    const N& n = notes[i];
    const bool hold = n.end > n.start;
    // Adding half a step rounds to the nearest sixteenth: with a step of 6000 frames, a length of
    // 8900 gives 1 and 9100 gives 2.
    if (hold) ++m.holds, ++lengths[(n.end - n.start + step / 2) / step];
    if (n.payload == 11) ++m.doubles;
    const int64_t gap = i == 0 ? 0 : std::min<int64_t>(32, (n.start - notes[i - 1].start + step / 2) / step);
    // Packs gap, lane and held flag into one integer: a gap of 4 before a held note of payload 3
    // gives 256 + 6 + 1 = 263. Payloads must stay below 32, or they would run into the gap.
    tokens.push_back(static_cast<int>(gap) * 64 + n.payload * 2 + (hold ? 1 : 0));
    const SongSection* sec = nullptr;
    // The last match wins, so sections must be in ascending order. The grid restarts at each
    // section's start.
    for (const SongSection& s : song.sections) {
      if (s.start <= n.start) sec = &s;
    }
    if (sec && ((n.start - sec->start + step / 2) / step) % 2 == 1) ++offbeat;
  }
  m.holdLengths = static_cast<int>(lengths.size());
  m.offbeatShare = notes.empty() ? 0 : static_cast<double>(offbeat) / static_cast<double>(notes.size());
  if (tokens.size() >= 8) {
    std::map<std::vector<int>, int> grams;
    int best = 0;
    for (size_t i = 0; i + 8 <= tokens.size(); ++i) {
      std::vector<int> g(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(i) + 8);
      // 263 becomes 7, so the same pattern matches whatever pause leads into it.
      g[0] %= 64;  // the gap before the window is not part of it
      best = std::max(best, ++grams[g]);
    }
    m.topPatternShare = static_cast<double>(best) / static_cast<double>(tokens.size() - 7);
  }
  if (!notes.empty() && !song.sections.empty()) {
    m.firstNoteSeconds = static_cast<double>(notes.front().start - song.sections.front().start) / kSongSampleRate;
    // reach is the furthest end so far, not the previous note's end. After a hold from 0 to 1000
    // and a tap at 500, a note at 1200 leaves a gap of 200.
    int64_t reach = notes.front().end, longest = 0;
    for (size_t i = 1; i < notes.size(); ++i) {
      longest = std::max(longest, notes[i].start - reach);
      reach = std::max(reach, notes[i].end);
    }
    m.longestGapSeconds = static_cast<double>(longest) / kSongSampleRate;
    size_t busiest = 0;
    // j never moves back, because the starts ascend; j - i is the number of notes within two
    // seconds from note i.
    for (size_t i = 0, j = 0; i < notes.size(); ++i) {
      while (j < notes.size() && notes[j].start < notes[i].start + 2 * kSongSampleRate) ++j;
      busiest = std::max(busiest, j - i);
    }
    m.peakPerSecond = static_cast<double>(busiest) / 2.0;
  }
  // Runs by lane and gap only.
  std::vector<int> laneGap;
  for (size_t i = 0; i < notes.size(); ++i) {
    const int64_t gap = i == 0 ? 0 : std::min<int64_t>(32, (notes[i].start - notes[i - 1].start + step / 2) / step);
    // Leaves out the held flag, so a tap and a hold in the same lane match here, unlike in the
    // tokens above.
    laneGap.push_back(static_cast<int>(gap) * 64 + notes[i].payload);
  }
  // Maps each distinct run of len notes to the indices where it starts; overlapping runs are
  // included.
  auto runs = [&](size_t len) {
    std::map<std::vector<int>, std::vector<size_t>> at;
    for (size_t i = 0; i + len <= laneGap.size(); ++i) {
      std::vector<int> g(laneGap.begin() + static_cast<long>(i), laneGap.begin() + static_cast<long>(i + len));
      g[0] %= 64;  // the gap before the run is not part of it
      at[g].push_back(i);
    }
    return at;
  };
  if (laneGap.size() >= 8) {
    const auto at = runs(8);
    size_t once = 0;
    for (const auto& [g, where] : at) once += where.size() == 1 ? 1 : 0;
    // Divides by the distinct runs, not by the windows: three distinct runs, one of them found
    // twice, give 2 / 3.
    m.uniqueRuns8 = static_cast<double>(once) / static_cast<double>(at.size());
  }
  if (laneGap.size() >= 12) {
    // Flags per note keep one that lies in several overlapping repeats from being counted more
    // than once.
    std::vector<bool> covered(laneGap.size(), false);
    for (const auto& [g, where] : runs(12)) {
      if (where.size() < 2) continue;
      for (size_t i : where)
        std::fill(covered.begin() + static_cast<long>(i), covered.begin() + static_cast<long>(i + 12), true);
    }
    m.repeatedNotes12 =
        static_cast<double>(std::count(covered.begin(), covered.end(), true)) / static_cast<double>(covered.size());
  }
  return m;
}
