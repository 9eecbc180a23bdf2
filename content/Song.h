#pragma once
// A composed song: the events the renderer plays and the charts are cut from. Every time is an
// integer sample count at kSongSampleRate, so the charts and the audio share one timeline.
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSongSampleRate = 48000;

// Changes whenever the composer or the synthesiser would give other samples for the same song:
// audio stored from an earlier generator is stale when its version differs.
constexpr int kSongGeneratorVersion = 3;

enum class Voice : uint8_t { Kick, Snare, Clap, HatClosed, HatOpen, Crash, Bass, Chord, Lead, Arp, Count };

enum class SectionKind : uint8_t { Intro, Verse, Chorus, Break, Outro };

// Event flags.
constexpr uint8_t kAccent = 1;  // a section's downbeat hit: charted for both lanes
constexpr uint8_t kEcho = 2;    // a delay repeat of a lead note: heard, never charted
constexpr uint8_t kFill = 4;    // a drum fill hit leading into the next phrase

struct SongEvent {
  int64_t start = 0;   // first sample of the sound
  int32_t length = 0;  // samples the note is held (the release comes after)
  Voice voice = Voice::Kick;
  uint8_t pitch = 60;      // MIDI note number (pitched voices)
  uint8_t velocity = 100;  // 1..127
  uint8_t flags = 0;
  // Lead notes: the motif's own scale degree before the phrase is moved or fitted to its chord,
  // so that a phrase played again a step higher reads the same way.
  int8_t figure = 0;
};

struct SongSection {
  SectionKind kind = SectionKind::Intro;
  int64_t start = 0;  // sample of the section's first downbeat
  int bars = 0;
};

// Sound choices of one song; read by the renderer.
struct SongTimbre {
  int leadWave = 0;    // 0 saw, 1 square, 2 pulse, 3 triangle+sine
  int bassWave = 0;    // 0 saw, 1 square, 2 sine+drive, 3 triangle
  int chordStyle = 0;  // 0 pad, 1 stab, 2 pluck keys
  float leadCutoff = 3000.f;
  float bassCutoff = 600.f;
  float sidechain = 0.f;  // 0..0.8: how far the kick ducks pads and bass
  float reverb = 0.25f;   // send level
  float swing = 0.f;      // fraction of a step the odd 16ths are delayed
  float drumTone = 1.f;   // pitch factor of kick and snare
  // The drum kit and the bass sound: each song of a style has its own.
  float kickPitch = 48.f;     // Hz the kick settles on (before drumTone)
  float kickSweep = 120.f;    // Hz it starts above that
  float kickDecay = 6.5f;     // per second
  float kickClick = 0.25f;    // level of the beater's click
  float kickDrive = 0.f;      // 0..1 saturation
  float snareTone = 185.f;    // Hz of the shell
  float snareNoise = 0.6f;    // level of the wires
  float snareDecay = 17.f;    // per second, of the wires
  float snareColor = 6000.f;  // Hz above which the wires fall away
  float hatTone = 8000.f;     // Hz the hats ring around
  float hatDecay = 70.f;      // per second, closed hat
  float openDecay = 10.f;     // per second, open hat
  float clapTone = 1400.f;    // Hz
  float clapSpread = 0.011f;  // seconds between the claps of one hit
  float crashDecay = 2.4f;    // per second
  float bassSub = 0.3f;       // level of the sine under the bass
  float bassEnv = 5.f;        // how far the bass filter opens on each note
  float bassDrive = 0.f;      // 0..1 saturation of the bass
  float gain = 1.f;           // master gain that brings the song to the common loudness
};

struct Song {
  std::string name;  // resource name
  int style = 0;
  int bpmTimes100 = 12000;  // the tempo the step grid realises, in hundredths
  int stepSamples = 6000;   // samples per sixteenth note
  int root = 57;            // MIDI note of the key's tonic
  bool minor = false;
  int64_t totalFrames = 0;
  std::vector<SongSection> sections;
  std::vector<SongEvent> events;  // sorted by start, then by voice
  SongTimbre timbre;
  uint64_t seed = 0;
};

const char* StyleName(int style);
