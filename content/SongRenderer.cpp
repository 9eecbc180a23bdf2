/*
 * Synthesises a composed song as interleaved stereo floats, one chunk at a time and without
 * keeping notes alive between calls. RenderChunk starts a pre-roll ahead of its chunk, has
 * RenderEvent add every overlapping event to a set of mono buses, then runs the buses through
 * ducking, reverb, tone shaping and a limiter, and writes only the frames of the chunk itself. The
 * saw tables are the one thing calls change in common, and each is built once under a once_flag,
 * so chunks can be rendered in any order. Noise and oscillator phases are worked out from absolute
 * frame numbers for the same reason.
 */
#include "content/SongRenderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kSr = static_cast<float>(kSongSampleRate);

// Hashes the frame number with the salt instead of stepping a generator, so a frame gets the same
// noise whichever chunk or pre-roll asks for it. The result spans -1 to 1: a hash of 0 gives -1,
// and 2^31 gives 0.
inline float Noise(int64_t n, uint32_t salt) {
  uint32_t x = static_cast<uint32_t>(n) * 0x9E3779B1u ^ salt;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return static_cast<float>(x) * (2.0f / 4294967296.0f) - 1.0f;
}

// Band-limited saw waves, one table per MIDI note: only the harmonics below 18 kHz, tapered
// from 9 kHz, so that no partial folds back below the Nyquist frequency (a pitch bend of a few
// cents, as vibrato and detune give, stays clear of it too). Built on first use of a note.
class SawTables {
 public:
  static constexpr int kSize = 2048;
  static const SawTables& Get() {
    static const SawTables tables;
    return tables;
  }
  // Notes outside 0 to 127 use the nearest table. The first caller for a note builds it while
  // others asking for the same note wait; after that the vector is never touched again, so the
  // returned pointer stays valid.
  const float* For(int pitch) const {
    const size_t n = static_cast<size_t>(std::clamp(pitch, 0, 127));
    std::call_once(once_[n], [&] { Build(static_cast<int>(n)); });
    return tables_[n].data();
  }

 private:
  void Build(int pitch) const {
    // Note 69 is 440 Hz and gets 40 harmonics, as 18000 / 440 = 40.9. Very low notes are capped at
    // 1023, which keeps each harmonic above two table points per cycle; the highest notes keep at
    // least their fundamental.
    const double f0 = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
    const int harmonics = std::clamp(static_cast<int>(18000.0 / f0), 1, kSize / 2 - 1);
    std::vector<double> amp(static_cast<size_t>(harmonics) + 1, 0.0);
    for (int k = 1; k <= harmonics; ++k) {
      const double hz = k * f0;
      // Falls as a squared cosine from 1 at 9 kHz to 0 at 18 kHz, passing 0.5 at 13.5 kHz. Ending
      // the series abruptly would make the wave ring around its jump.
      const double taper =
          hz <= 9000.0 ? 1.0 : std::pow(std::cos(0.5 * 3.141592653589793 * (hz - 9000.0) / 9000.0), 2.0);
      // The Fourier series of a rising saw has sine terms of -2 / (pi k); the minus sign is what
      // makes it rise.
      amp[static_cast<size_t>(k)] = -2.0 / 3.141592653589793 * taper / k;
    }
    std::vector<float>& t = tables_[static_cast<size_t>(pitch)];
    t.assign(kSize + 1, 0.f);
    for (int j = 0; j < kSize; ++j) {
      // sin(k x) by the Chebyshev recurrence.
      const double x = kTwoPi * j / kSize, c2 = 2.0 * std::cos(x);
      // On entering each pass s1 is sin(k x) and s0 is sin((k - 1) x), so a single sine and cosine
      // serve all the harmonics of this table point.
      double s0 = 0.0, s1 = std::sin(x), sum = 0.0;
      for (int k = 1; k <= harmonics; ++k) {
        sum += amp[static_cast<size_t>(k)] * s1;
        const double s2 = c2 * s1 - s0;
        s0 = s1;
        s1 = s2;
      }
      t[static_cast<size_t>(j)] = static_cast<float>(sum);
    }
    // The extra entry repeats the first, so interpolation from the last point can read one past it
    // without a wrap test.
    t[kSize] = t[0];
  }
  // Mutable because For is const yet fills a table on first use; once_ guards each one.
  mutable std::vector<float> tables_[128];
  mutable std::once_flag once_[128];
};

// A saw from its table: phase p in [0, 1), rising from -1 to 1.
inline float Saw(const float* table, float p) {
  const float x = p * SawTables::kSize;
  // A phase just under 1 can round to exactly 1 as a float. The index then stays at 2047 with a
  // fraction of 1, which reads the guard entry instead of running past the table.
  const int i = std::min(static_cast<int>(x), SawTables::kSize - 1);
  const float f = x - static_cast<float>(i);
  return table[i] + f * (table[i + 1] - table[i]);
}
// A pulse of duty `width` as the difference of two saws: as band-limited as they are.
inline float Pulse(const float* table, float p, float width) {
  // The result is 1 while p is below the width and -1 after it. With width 0.25, p = 0.1 gives q =
  // 0.85, so 0.7 + 0.8 + 0.5 - 1 = 1; p = 0.5 gives -0.5 - 0 + 0.5 - 1 = -1.
  float q = p - width;
  if (q < 0.f) q += 1.f;
  return Saw(table, q) - Saw(table, p) + 2.f * width - 1.f;
}
inline float Tri(float p) { return 4.0f * std::fabs(p - 0.5f) - 1.0f; }

// State-variable filter (trapezoidal), for the noise of the drums.
struct Svf {
  float a1 = 0, a2 = 0, a3 = 0, k = 1, ic1 = 0, ic2 = 0;
  void Set(float hz, float q) {
    // The tangent grows without limit towards half the sample rate, so the cutoff is held to 0.45
    // of it.
    const float g = std::tan(static_cast<float>(kTwoPi) * 0.5f * std::min(hz, 0.45f * kSr) / kSr);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void Tick(float v0, float& low, float& band, float& high) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // ic1 and ic2 are the filter's memory from one frame to the next. Tick has to be called once
    // per frame, in order, even where only one of the three outputs is used.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = v0 - k * v1 - v2;
  }
};

// Coefficient c for the update y += c * (x - y), which the filters below use; subtracting y from x
// gives the matching high-pass.
inline float OnePole(float hz) { return 1.0f - std::exp(-static_cast<float>(kTwoPi) * hz / kSr); }
// Saturation that keeps a full-scale signal at full scale; quieter parts of it come up, so the
// callers level driven sounds back.
inline float Drive(float x, float amount) {
  if (amount <= 0.f) return x;
  // Dividing by tanh(d) maps 1 back to 1. With amount 0.5, d is 2.5 and an input of 0.1 comes out
  // at about 0.25.
  const float d = 1.0f + 3.0f * amount;
  return std::tanh(d * x) / std::tanh(d);
}

inline double MidiHz(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// Index 0 of each buffer is frame `begin`, not the start of the song. The duck pair is kept apart
// from the dry pair because the kick's dip is applied only after all events are summed; send is
// the mono reverb input.
struct Buses {
  int64_t begin = 0;  // first frame held (pre-roll included)
  int frames = 0;
  std::vector<float> dryL, dryR, duckL, duckR, send;
  void Reset(int64_t b, int n) {
    begin = b;
    frames = n;
    // The buffers must start at zero, since RenderEvent only adds to them.
    for (auto* v : {&dryL, &dryR, &duckL, &duckR, &send}) v->assign(static_cast<size_t>(n), 0.0f);
  }
};

// Pan runs from -1 (left) to 1 (right). The send is relative to the gain, so a quieter voice also
// feeds the reverb less.
struct VoiceMix {
  float gain, pan, send;
  bool ducked;
};

// Equal-power panning: the squares of the two gains add up to 1, so a sound keeps its power
// wherever it sits. The centre gives about 0.707 on each side.
float PanL(float pan) { return std::sqrt(0.5f * (1.0f - pan)); }
float PanR(float pan) { return std::sqrt(0.5f * (1.0f + pan)); }

// Release time in frames after a pitched note's length.
int ReleaseFrames(const Song& song, Voice v) {
  switch (v) {
    case Voice::Bass:
      return 1600;
    case Voice::Chord:
      return song.timbre.chordStyle == 0 ? 24000 : (song.timbre.chordStyle == 1 ? 4000 : 14000);
    case Voice::Lead:
      return 4000;
    case Voice::Arp:
      return 5000;
    default:
      // Drums get no release; they fade inside their own length through tailFade.
      return 0;
  }
}

// Adds the part of one event that falls in [from, to) to the buses, which must cover that range.
// An event already under way at `from` picks up its phase and envelope from its true start, but
// its filters begin empty; the pre-roll gives them time to settle before any frame is kept.
void RenderEvent(const Song& song, const SongEvent& e, int64_t from, int64_t to, Buses& b) {
  const SongTimbre& tb = song.timbre;
  const float vel = e.velocity / 127.0f;
  const int64_t n0 = std::max(from, e.start);
  const int64_t release = ReleaseFrames(song, e.voice);
  const int64_t n1 = std::min(to, e.start + e.length + release);
  if (n1 <= n0) return;
  VoiceMix mix{0.f, 0.f, 0.f, false};
  // Arpeggios and delay repeats bounce between the sides, one sixteenth to the left, the next
  // to the right.
  const bool oddStep = song.stepSamples > 0 && (e.start / song.stepSamples) % 2 == 1;
  switch (e.voice) {
    case Voice::Kick:
      mix = {0.52f, 0.f, 0.f, false};
      break;
    case Voice::Snare:
      mix = {0.85f, 0.05f, 0.25f, false};
      break;
    case Voice::Clap:
      mix = {0.85f, -0.05f, 0.3f, false};
      break;
    case Voice::HatClosed:
      mix = {0.7f, 0.45f, 0.05f, false};
      break;
    case Voice::HatOpen:
      mix = {0.45f, -0.45f, 0.1f, false};
      break;
    case Voice::Crash:
      mix = {0.3f, -0.2f, 0.2f, false};
      break;
    case Voice::Bass: {
      // The waves differ in loudness once filtered; each is levelled to sit under the lead.
      static const float kBassLevel[4] = {0.53f, 0.28f, 0.19f, 0.29f};
      // The mask keeps the index inside the four-entry table whatever the timbre holds.
      mix = {kBassLevel[tb.bassWave & 3], 0.f, 0.f, true};
      break;
    }
    case Voice::Chord:
      mix = {0.15f, 0.f, 0.4f, true};
      break;
    case Voice::Lead: {
      static const float kLeadLevel[4] = {0.6f, 0.6f, 0.6f, 0.95f};
      const float level = kLeadLevel[tb.leadWave & 3];
      // Echoed notes play at 0.68 of the lead's level and alternate sides; the notes themselves
      // stay in the centre.
      mix = (e.flags & kEcho) ? VoiceMix{0.68f * level, oddStep ? 0.55f : -0.55f, 0.3f, false}
                              : VoiceMix{level, 0.f, 0.3f, false};
      break;
    }
    case Voice::Arp:
      mix = {0.36f, oddStep ? 0.65f : -0.65f, 0.35f, false};
      break;
    default:
      return;
  }
  // The timbre's reverb scales every voice's own send: at 0.25, a chord's 0.4 becomes 0.4 * 0.75 =
  // 0.3.
  mix.send *= tb.reverb * 3.0f;
  const float gl = mix.gain * vel * PanL(mix.pan), gr = mix.gain * vel * PanR(mix.pan);
  // Chords are voiced in stereo: each of the two detuned oscillators on its own side.
  const bool wide = e.voice == Voice::Chord && tb.chordStyle != 2;
  const float gs = mix.gain * vel * mix.send;
  float* outL = mix.ducked ? b.duckL.data() : b.dryL.data();
  float* outR = mix.ducked ? b.duckR.data() : b.dryR.data();
  float* send = b.send.data();

  // Pitch 0 means unpitched: no frequency, no table and no phase stepping. The drum cases use none
  // of these.
  const double freq = e.pitch ? MidiHz(e.pitch) : 0.0;
  const float dt = static_cast<float>(freq / kSongSampleRate);
  const float* saw = freq > 0.0 ? SawTables::Get().For(e.pitch) : nullptr;
  auto phaseAt = [&](int64_t n, double f) {
    // The phase a steady tone begun at the event's start has reached by frame n. It is computed in
    // double because a float would lose the fraction of a cycle after many cycles.
    double ph = f * static_cast<double>(n - e.start) / kSongSampleRate;
    return static_cast<float>(ph - std::floor(ph));
  };
  // Envelope of pitched voices: attack, then a decay shape, then a linear release.
  auto pitchedEnv = [&](float t, float attack, float decay, float sustain) {
    // An attack of 0 skips the ramp and so the division. The decay heads for `sustain`, not for
    // silence; ending the note is left to releaseGain, which callers multiply in.
    float a = attack > 0.f ? std::min(1.0f, t / attack) : 1.0f;
    return a * (sustain + (1.0f - sustain) * std::exp(-t * decay));
  };
  const float lenSec = e.length / kSr;
  // At least one frame, so that a voice without release does not divide by zero.
  const float relSec = std::max(1.0f, static_cast<float>(release)) / kSr;
  auto releaseGain = [&](float t) { return t <= lenSec ? 1.0f : std::max(0.0f, 1.0f - (t - lenSec) / relSec); };
  // Drums end with a short fade so that a cut never clicks.
  auto tailFade = [&](int64_t n) {
    // Only the last 256 frames are scaled, down to 1/256 on the final one. With no release, the
    // loop stops before `left` could reach 0.
    int64_t left = e.start + e.length - n;
    return left < 256 ? static_cast<float>(left) / 256.0f : 1.0f;
  };
  // Built from the event's start and voice, so a drum cut by a chunk border continues with the
  // same noise, while a snare and a clap on the same frame get different noise.
  const uint32_t salt = static_cast<uint32_t>(e.start * 31 + static_cast<int>(e.voice));

  // States of the voice's low-pass and high-pass filters; those ending in r serve the right side
  // of wide chords, and the others serve the left side or a mono voice.
  float lp1 = 0.f, lp2 = 0.f, lp1r = 0.f, lp2r = 0.f, hpl = 0.f, hpr = 0.f;
  // The drums' noise is filtered: hats ring around the kit's tone and fall away above it, the
  // snare's wires and the clap sit lower, so nothing fizzes up to the top of the spectrum.
  Svf svf;
  float nlp = 0.f, nhp = 0.f;  // one-pole states after the filter
  float topCoef = 1.f, lowCoef = 0.f;
  switch (e.voice) {
    case Voice::Kick:
      svf.Set(2500.f, 0.7f);
      break;
    case Voice::Snare:
      svf.Set(tb.snareColor, 0.7f);
      lowCoef = OnePole(380.f);
      break;
    case Voice::Clap:
      svf.Set(tb.clapTone, 1.4f);
      break;
    case Voice::HatClosed:
    case Voice::HatOpen:
      svf.Set(tb.hatTone, 1.0f);
      topCoef = OnePole(12500.f);
      break;
    case Voice::Crash:
      svf.Set(0.9f * tb.hatTone, 0.6f);
      topCoef = OnePole(11000.f);
      break;
    default:
      break;
  }
  float sr = 0.f;  // the right side of a wide voice
  // Velocity also opens the filters: harder notes (the choruses') sound brighter.
  const float bright = 0.7f + 0.45f * vel;
  // One-pole high-pass that keeps chords out of the bass's range.
  const float hpCoef = 1.0f - std::exp(-static_cast<float>(kTwoPi) * 220.f / kSr);
  float p1 = 0.f, p2 = 0.f, p3 = 0.f;
  if (freq > 0.0) {
    // p2 runs 0.45% sharp, just under 8 cents, for the detuned partner; p3 is an octave below.
    p1 = phaseAt(n0, freq);
    p2 = phaseAt(n0, freq * 1.0045);
    p3 = phaseAt(n0, freq * 0.5);
  }
  // Low-pass coefficient, held between the updates made every 32 frames.
  float g = 0.f;
  for (int64_t n = n0; n < n1; ++n) {
    const float t = static_cast<float>(n - e.start) / kSr;
    float s = 0.f;
    switch (e.voice) {
      case Voice::Kick: {
        const double td = static_cast<double>(n - e.start) / kSongSampleRate;
        // The sweep's frequency integrated over time, which keeps the phase continuous as the
        // pitch drops. With drumTone 1, kickPitch 50 and kickSweep 100, it starts at 150 Hz and
        // has fallen to about 87 Hz after 1/32 s.
        const double ph = tb.drumTone * (tb.kickPitch * td + tb.kickSweep * (1.0 - std::exp(-32.0 * td)) / 32.0);
        // Driven kicks are levelled back, so drive changes the tone more than the level.
        s = Drive(static_cast<float>(std::sin(kTwoPi * ph)) * std::exp(-t * tb.kickDecay), tb.kickDrive) *
            (1.0f - 0.35f * tb.kickDrive);
        float low, band, high;
        svf.Tick(Noise(n, salt), low, band, high);
        // The click is a burst of low-passed noise that fades with a time constant of about 3 ms.
        s += low * std::exp(-t * 350.f) * tb.kickClick * 1.6f;
        s *= tailFade(n);
        break;
      }
      case Voice::Snare: {
        float tone =
            static_cast<float>(std::sin(kTwoPi * tb.snareTone * tb.drumTone * (n - e.start) / kSongSampleRate));
        float low, band, high;
        svf.Tick(Noise(n, salt), low, band, high);
        // nhp follows what lies below about 380 Hz; taking it away leaves the wires clear of the
        // drum's tone.
        nhp += lowCoef * (low - nhp);
        const float wires = (low - nhp) * 2.2f;
        s = (tone * 0.55f * std::exp(-t * 30.f) + wires * tb.snareNoise * std::exp(-t * tb.snareDecay)) * tailFade(n);
        break;
      }
      case Voice::Clap: {
        float env = 0.f;
        // Three overlapping bursts make one clap: with a spread of 0.01 they start at 0, 10 and 21
        // ms. The longer tail added after them swells over the first 20 ms.
        for (float off : {0.0f, tb.clapSpread, 2.1f * tb.clapSpread}) {
          if (t >= off) env += std::exp(-(t - off) * 180.f);
        }
        env += 0.6f * std::exp(-t * 13.f) * std::min(1.0f, t / 0.02f);
        float low, band, high;
        svf.Tick(Noise(n, salt), low, band, high);
        s = band * 2.4f * env * tailFade(n);
        break;
      }
      case Voice::HatClosed:
      case Voice::HatOpen:
      case Voice::Crash: {
        float low, band, high;
        svf.Tick(Noise(n, salt), low, band, high);
        nlp += topCoef * (band + 0.4f * high - nlp);
        const float decay =
            e.voice == Voice::HatClosed ? tb.hatDecay : (e.voice == Voice::HatOpen ? tb.openDecay : tb.crashDecay);
        s = nlp * 1.6f * std::exp(-t * decay) * tailFade(n);
        break;
      }
      case Voice::Bass: {
        // Counting from n0 makes the very first frame compute g; until then it is 0 and the filter
        // would let nothing through. Later updates come every 32 frames, which spares an
        // exponential per frame.
        if (((n - n0) & 31) == 0) {
          float fc = tb.bassCutoff * (1.0f + tb.bassEnv * std::exp(-t * 22.f));
          g = 1.0f - std::exp(-static_cast<float>(kTwoPi) * std::min(fc, 12000.f) / kSr);
        }
        float osc;
        switch (tb.bassWave) {
          case 0:
            osc = Saw(saw, p1);
            break;
          case 1:
            osc = Pulse(saw, p1, 0.5f);
            break;
          case 2:
            osc = std::tanh(2.2f * static_cast<float>(std::sin(kTwoPi * p1)));
            break;
          default:
            osc = Tri(p1);
            break;
        }
        lp1 += g * (osc - lp1);
        lp2 += g * (lp1 - lp2);
        float sub = static_cast<float>(std::sin(kTwoPi * p1));
        // Drive raises the quiet parts, so the level is brought back: a drive of 1 scales by 0.95
        // / 2.5 = 0.38. The sub sine bypasses both the filter and the drive.
        s = (Drive(lp2, tb.bassDrive) * 0.95f / (1.0f + 1.5f * tb.bassDrive) + sub * tb.bassSub) *
            pitchedEnv(t, 0.002f, 8.f, 0.6f) * releaseGain(t);
        break;
      }
      case Voice::Chord: {
        float env;
        // Style 2 is a plain, unfiltered tone. It leaves before the stereo filters, and as `wide`
        // is false for it, the unused right signal is never read.
        if (tb.chordStyle == 2) {
          float osc = static_cast<float>(std::sin(kTwoPi * p1) + 0.3 * std::sin(kTwoPi * 2.0 * p1)) + 0.15f * Tri(p2);
          env = pitchedEnv(t, 0.004f, 3.2f, 0.1f);
          s = osc * env * releaseGain(t) * 1.4f;
          break;
        }
        float oscL, oscR;
        if (tb.chordStyle == 0) {
          oscL = Saw(saw, p1), oscR = Saw(saw, p2);
          // A quick swell with the filter opening on it, so that each chord change is heard.
          env = pitchedEnv(t, 0.02f, 3.f, 0.7f);
          if (((n - n0) & 31) == 0) {
            // At a brightness of 1 the cutoff falls from 4370 Hz towards 1900 Hz.
            float fc = 1900.f * bright * (1.0f + 1.3f * std::exp(-t * 6.f));
            g = 1.0f - std::exp(-static_cast<float>(kTwoPi) * fc / kSr);
          }
        } else {
          oscL = Saw(saw, p1), oscR = Pulse(saw, p2, 0.5f);
          env = pitchedEnv(t, 0.002f, 9.f, 0.25f);
          if (((n - n0) & 31) == 0) {
            // At a brightness of 1 the cutoff drops quickly from 4300 Hz towards 700 Hz, giving a
            // pluck.
            float fc = (700.f + 3600.f * std::exp(-t * 12.f)) * bright;
            g = 1.0f - std::exp(-static_cast<float>(kTwoPi) * fc / kSr);
          }
        }
        lp1 += g * (oscL - lp1);
        lp2 += g * (lp1 - lp2);
        lp1r += g * (oscR - lp1r);
        lp2r += g * (lp1r - lp2r);
        // hpl and hpr track the lows of each side, which are then subtracted.
        hpl += hpCoef * (lp2 - hpl);
        hpr += hpCoef * (lp2r - hpr);
        const float a = env * releaseGain(t) * 1.4f;
        s = (lp2 - hpl) * a;
        sr = (lp2r - hpr) * a;
        break;
      }
      case Voice::Lead: {
        if (((n - n0) & 31) == 0) {
          float fc = tb.leadCutoff * bright * (1.2f + 2.0f * std::exp(-t * 9.f));
          g = 1.0f - std::exp(-static_cast<float>(kTwoPi) * std::min(fc, 14000.f) / kSr);
        }
        float osc;
        switch (tb.leadWave) {
          case 0:
            osc = 0.5f * (Saw(saw, p1) + Saw(saw, p2));
            break;
          case 1:
            osc = Pulse(saw, p1, 0.5f) * 0.7f;
            break;
          case 2:
            // The width drifts between 0.15 and 0.35, about once every two seconds.
            osc = Pulse(saw, p1, 0.25f + 0.1f * std::sin(t * 3.0f)) * 0.7f;
            break;
          default:
            osc = 0.7f * Tri(p1) + 0.5f * static_cast<float>(std::sin(kTwoPi * p1));
            break;
        }
        lp1 += g * (osc - lp1);
        lp2 += g * (lp1 - lp2);
        s = lp2 * pitchedEnv(t, 0.005f, 4.f, 0.62f) * releaseGain(t);
        break;
      }
      case Voice::Arp: {
        float osc = Pulse(saw, p1, 0.3f) * 0.6f + 0.4f * Tri(p3);
        g = 0.35f;
        lp1 += g * (osc - lp1);
        // With a sustain of 0 the note dies away by itself, however long it is held.
        s = lp1 * pitchedEnv(t, 0.002f, 14.f, 0.f) * releaseGain(t);
        break;
      }
      default:
        break;
    }
    if (freq > 0.0) {
      float vib = 1.0f;
      // Vibrato sets in after a quarter of a second: 5.5 Hz, about 6 cents either way. It bends
      // the phase step, so the wave stays continuous.
      if (e.voice == Voice::Lead && t > 0.25f) vib = 1.0f + 0.0035f * std::sin(static_cast<float>(kTwoPi) * 5.5f * t);
      p1 += dt * vib;
      // One subtraction is enough while the pitch is below the sample rate, since a step is then
      // less than a cycle. Saw and Pulse need the phase kept in range.
      if (p1 >= 1.f) p1 -= 1.f;
      p2 += dt * 1.0045f * vib;
      if (p2 >= 1.f) p2 -= 1.f;
      p3 += dt * 0.5f;
      if (p3 >= 1.f) p3 -= 1.f;
    }
    const size_t i = static_cast<size_t>(n - b.begin);
    if (wide) {
      outL[i] += s * gl;
      outR[i] += sr * gr;
      // The reverb input is mono, so a wide voice sends the average of its two sides.
      send[i] += 0.5f * (s + sr) * gs;
    } else {
      outL[i] += s * gl;
      outR[i] += s * gr;
      send[i] += s * gs;
    }
  }
}

// A small stereo reverb: four damped combs and two all-passes per side.
class Reverb {
 public:
  // Comb and all-pass lengths in frames. Each is 25 frames longer on the right, so one mono input
  // comes back different on the two sides.
  Reverb() {
    static const int kComb[4] = {1215, 1293, 1390, 1476};
    static const int kAll[2] = {605, 480};
    for (int c = 0; c < 2; ++c) {
      for (int k = 0; k < 4; ++k) comb_[c][k].assign(static_cast<size_t>(kComb[k] + c * 25), 0.f);
      for (int k = 0; k < 2; ++k) all_[c][k].assign(static_cast<size_t>(kAll[k] + c * 25), 0.f);
    }
  }
  void Process(float in, float& l, float& r) {
    float out[2];
    for (int c = 0; c < 2; ++c) {
      float acc = 0.f;
      for (int k = 0; k < 4; ++k) {
        std::vector<float>& buf = comb_[c][k];
        size_t& idx = combIdx_[c][k];
        float y = buf[idx];
        // The feedback is smoothed before it returns, so high frequencies die away sooner. The
        // loop gain of 0.8 has to stay below 1 or the tail would grow.
        damp_[c][k] = y * 0.7f + damp_[c][k] * 0.3f;
        buf[idx] = in + damp_[c][k] * 0.8f;
        if (++idx >= buf.size()) idx = 0;
        acc += y;
      }
      for (int k = 0; k < 2; ++k) {
        std::vector<float>& buf = all_[c][k];
        size_t& idx = allIdx_[c][k];
        // The old value is read before its slot is overwritten, so the buffer's length is the
        // delay.
        float y = buf[idx];
        buf[idx] = acc + y * 0.5f;
        acc = y - acc;
        if (++idx >= buf.size()) idx = 0;
      }
      out[c] = acc * 0.25f;
    }
    l = out[0];
    r = out[1];
  }

 private:
  std::vector<float> comb_[2][4], all_[2][2];
  size_t combIdx_[2][4] = {}, allIdx_[2][2] = {};
  float damp_[2][4] = {};
};

}  // namespace

void SongRenderer::RenderChunk(const Song& song, int64_t chunk, float* out) {
  RenderChunk(song, chunk, out, kAllVoices);
}

// Bit i of the mask admits the voice with enum value i. `out` takes two floats per frame from the
// chunk's first frame on; the last chunk writes only the frames the song still has, and a chunk
// past the end writes nothing.
void SongRenderer::RenderChunk(const Song& song, int64_t chunk, float* out, uint32_t voiceMask) {
  const int64_t begin = chunk * kChunkFrames;
  const int64_t end = std::min(song.totalFrames, begin + kChunkFrames);
  if (begin >= end) return;
  // The pre-roll warms up filters, reverb and limiter, which start empty on every call. It is cut
  // short at the start of the song.
  const int64_t from = std::max<int64_t>(0, begin - kPrerollFrames);
  Buses b;
  b.Reset(from, static_cast<int>(end - from));

  // Events are sorted by start; none lasts longer than kLongest frames with its release.
  constexpr int64_t kLongest = 6 * kSongSampleRate;
  // The binary search relies on the events being sorted. A note that could sound longer than
  // kLongest would vanish from later chunks, so longer notes or releases need a larger bound.
  auto first = std::lower_bound(song.events.begin(), song.events.end(), from - kLongest,
                                [](const SongEvent& e, int64_t v) { return e.start < v; });
  for (auto it = first; it != song.events.end() && it->start < end; ++it) {
    if (voiceMask & (1u << static_cast<int>(it->voice))) RenderEvent(song, *it, from, end, b);
  }

  // Kick ducking of pads, bass and arpeggios.
  const float depth = song.timbre.sidechain;
  std::vector<int64_t> kicks;
  // Kicks are gathered regardless of the mask, so voices rendered without the kick still dip where
  // it would fall.
  for (auto it = first; it != song.events.end() && it->start < end; ++it) {
    if (it->voice == Voice::Kick) kicks.push_back(it->start);
  }
  size_t k = 0;
  // Far enough back to mean no kick yet, while n - lastKick still fits in 64 bits.
  int64_t lastKick = INT64_MIN / 2;
  Reverb reverb;
  float dcInL = 0.f, dcOutL = 0.f, dcInR = 0.f, dcOutR = 0.f, env = 0.f;
  // The top end of the master falls as a finished mix's does: a shelf down from about 6 kHz and a
  // gentle roll-off above 16 kHz.
  const float shelfCoef = OnePole(6000.f), airCoef = OnePole(16000.f);
  float shelfL = 0.f, shelfR = 0.f, airL = 0.f, airR = 0.f;
  const float gain0 = song.timbre.gain;
  const float release = std::exp(-1.0f / (0.15f * kSr));
  const float threshold = 0.89f;
  for (int i = 0; i < b.frames; ++i) {
    const int64_t n = from + i;
    while (k < kicks.size() && kicks[k] <= n) lastKick = kicks[k++];
    float duck = 1.0f;
    if (depth > 0.f && n - lastKick < kSongSampleRate / 2) {
      float t = static_cast<float>(n - lastKick) / kSr;
      // The dip starts at 0.3 of its depth, which softens the step, is full after 1.75 ms and then
      // recovers. A depth of 0.6 takes the gain down to about 0.41. By the half-second cut-off
      // only about 1% of the dip remains.
      duck = 1.0f - depth * std::exp(-t * 9.f) * std::min(1.0f, t * 400.f + 0.3f);
    }
    float rl, rr;
    reverb.Process(b.send[static_cast<size_t>(i)], rl, rr);
    float l = (b.dryL[static_cast<size_t>(i)] + b.duckL[static_cast<size_t>(i)] * duck + rl) * 0.7f * gain0;
    float r = (b.dryR[static_cast<size_t>(i)] + b.duckR[static_cast<size_t>(i)] * duck + rr) * 0.7f * gain0;
    airL += airCoef * (l - airL);
    airR += airCoef * (r - airR);
    shelfL += shelfCoef * (airL - shelfL);
    shelfR += shelfCoef * (airR - shelfR);
    // What lies below the shelf passes whole, and the rest is kept at 0.7, about 3 dB down.
    l = shelfL + 0.7f * (airL - shelfL);
    r = shelfR + 0.7f * (airR - shelfR);
    // DC blocker, then a peak limiter with instant attack and a soft safety knee.
    float yl = l - dcInL + 0.9995f * dcOutL;
    // The output is remembered before the limiter scales it; feeding the scaled value back would
    // let gain changes disturb the filter.
    dcInL = l, dcOutL = yl;
    float yr = r - dcInR + 0.9995f * dcOutR;
    dcInR = r, dcOutR = yr;
    float peak = std::max(std::fabs(yl), std::fabs(yr));
    // The envelope jumps to a new peak at once and otherwise decays over about 0.15 s. As it is
    // never below the current peak, the output stays within 0.89: a peak of 1.78 gives a gain of
    // 0.5. One gain for both sides keeps the stereo image still.
    env = std::max(peak, env * release);
    float gain = env > threshold ? threshold / env : 1.0f;
    yl *= gain;
    yr *= gain;
    // Pre-roll frames go through the whole chain for their effect on its state, but are not
    // written.
    if (n >= begin) {
      size_t o = static_cast<size_t>(n - begin) * 2;
      out[o] = yl;
      out[o + 1] = yr;
    }
  }
}

void SongRenderer::RenderAll(const Song& song, float* out) { RenderAll(song, out, kAllVoices); }

// `out` must hold two floats for every frame of the song. Each chunk goes through its own
// pre-roll, so the samples equal those of chunks rendered separately.
void SongRenderer::RenderAll(const Song& song, float* out, uint32_t voiceMask) {
  for (int64_t c = 0; c < ChunkCount(song); ++c) RenderChunk(song, c, out + c * kChunkFrames * 2, voiceMask);
}
