/*
 * Answers the puzzle look-ups from one fixed table and synthesises the puzzle sounds as sample
 * buffers. The accessors go through BoardOf, directly or by way of PictureWidth, except
 * PictureResource, which builds its name from the number alone. Render starts with an empty
 * buffer, lets Tone and Knock grow it and mix into it, and scales the finished mix once at the
 * end.
 */
#include "content/PuzzleContent.h"

#include <cmath>
#include <cstdint>

namespace PuzzleContent {

namespace {

struct Board {
  const char* title;
  float width, depth;
  std::vector<int> rows;
};

// Puzzles count from 1, so the table index is puzzle - 1. The tables are function-local statics,
// which keeps the returned reference valid after the call; any other number gets kNone, with an
// empty title and no rows.
const Board& BoardOf(int puzzle) {
  static const Board kBoards[kPuzzles] = {
      {"Neon Harbour", 2.85f, 2.85f, {3, 3, 3}}, {"Sunset Dunes", 4.5f, 2.7f, {5, 4, 5}},
      {"Crystal Forest", 4.8f, 2.4f, {6, 6, 6}}, {"Sky Lanterns", 4.5f, 3.2f, {5, 6, 5, 5}},
      {"Deep Reef", 4.8f, 3.2f, {6, 6, 6, 6}},
  };
  static const Board kNone{"", 1, 1, {}};
  return puzzle >= 1 && puzzle <= kPuzzles ? kBoards[puzzle - 1] : kNone;
}

constexpr float kPi = 3.14159265f;

// A plucked, softly decaying tone with a few harmonics.
void Tone(std::vector<float>& out, double start, double freq, double length, float gain, double decay) {
  // Start and length are in seconds, and start must not be negative. The buffer grows with silence
  // when the tone runs past its end, and samples are added rather than stored, so tones can
  // overlap in any order.
  const int64_t from = int64_t(start * kRate), n = int64_t(length * kRate);
  if (int64_t(out.size()) < from + n) out.resize(size_t(from + n), 0.0f);
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // The second factor ramps up over the first 2.5 ms (400 * 0.0025 = 1), which avoids a click at
    // the onset.
    const double env = std::exp(-t * decay) * std::fmin(1.0, t * 400.0);
    const double ph = 2 * kPi * freq * t;
    const double v = std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph);
    out[size_t(from + i)] += float(gain * env * v);
  }
}

// A short noise knock (a piece set down on the board).
void Knock(std::vector<float>& out, double start, float gain) {
  uint32_t seed = 0x2545F491u;
  const int64_t from = int64_t(start * kRate), n = kRate / 25;
  if (int64_t(out.size()) < from + n) out.resize(size_t(from + n), 0.0f);
  double low = 0;
  for (int64_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits of the seed map to -1 up to just under 1. The seed restarts in each call,
    // so knocks share the same noise.
    const double noise = double(seed >> 8) / double(1u << 24) * 2 - 1;
    low += (noise - low) * 0.25;
    const double t = double(i) / kRate;
    out[size_t(from + i)] += float(gain * std::exp(-t * 90) * (low + 0.6 * std::sin(2 * kPi * 180 * t)));
  }
}

// Twelve semitones double the frequency: Note(3) is 440 * 2^0.25, about 523 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void Normalise(std::vector<float>& pcm, float peak) {
  float m = 0;
  for (float v : pcm) m = std::fmax(m, std::fabs(v));
  // A silent buffer stays as it is; dividing by its zero peak would give invalid samples.
  if (m > 0)
    for (float& v : pcm) v *= peak / m;
}

}  // namespace

std::string Title(int puzzle) { return BoardOf(puzzle).title; }
std::string PictureResource(int puzzle) { return "Puzzle/" + std::to_string(puzzle); }
int PictureWidth(int puzzle) { return puzzle >= 1 && puzzle <= kPuzzles ? 768 : 0; }
int PictureHeight(int puzzle) {
  const Board& b = BoardOf(puzzle);
  // Puzzle 2 gives 768 * 2.7 / 4.5 = 460.8, so 461 pixels.
  return PictureWidth(puzzle) > 0 ? int(std::lround(768.0f * b.depth / b.width)) : 0;
}
float BoardWidth(int puzzle) { return BoardOf(puzzle).width; }
float BoardDepth(int puzzle) { return BoardOf(puzzle).depth; }
std::vector<int> Rows(int puzzle) { return BoardOf(puzzle).rows; }

std::vector<float> Render(Sound sound) {
  std::vector<float> pcm;
  switch (sound) {
    case Sound::Attach:
      Knock(pcm, 0, 0.9f);
      Tone(pcm, 0.01, Note(3), 0.35, 0.5f, 14);    // C5
      Tone(pcm, 0.05, Note(10), 0.35, 0.35f, 14);  // G5
      break;
    case Sound::Complete: {
      const int steps[] = {-9, -5, -2, 3, 7, 10, 15};  // C major, rising
      for (int i = 0; i < 7; ++i) Tone(pcm, 0.09 * i, Note(steps[i]), 1.2, 0.4f, 3.5);
      // Holds a chord under the end of the run, from 0.7 s to 2.0 s.
      for (int s : {3, 7, 10, 15}) Tone(pcm, 0.7, Note(s), 1.3, 0.3f, 2.2);
      break;
    }
    case Sound::Button:
      Tone(pcm, 0, Note(14), 0.09, 0.6f, 45);
      break;
    case Sound::Jingle: {
      const int melody[] = {3, 7, 10, 15, 14, 10, 12, 15};
      const double at[] = {0, 0.18, 0.36, 0.54, 0.9, 1.08, 1.26, 1.62};
      for (int i = 0; i < 8; ++i) Tone(pcm, at[i], Note(melody[i]), 0.7, 0.45f, 5);
      for (int s : {-9, -5, -2}) Tone(pcm, 0, Note(s), 1.2, 0.2f, 2);
      // The second chord enters at 0.9 s while the first still sounds until 1.2 s, so the two
      // blend.
      for (int s : {-4, 0, 3}) Tone(pcm, 0.9, Note(s), 1.6, 0.2f, 2);
      break;
    }
  }
  // Overlapping tones can add up to more than full scale, so the level is set only after
  // everything is mixed.
  Normalise(pcm, 0.85f);
  return pcm;
}

}  // namespace PuzzleContent
