/*
 * Turns one catalog entry into a complete song: a sorted list of timed note events plus the timbre
 * the renderer needs. Compose hands an empty Song to a Builder, whose Build fixes tempo, key and
 * sound first, then the sections and total length, then harmony, patterns and motifs, and finally
 * walks the sections bar by bar, writing events through Add. The arrangement draws from one
 * generator seeded by the entry, so the order of draws is part of the result: one draw more or
 * less changes the choices after it. Such a change alters the samples, so kSongGeneratorVersion
 * has to change with it.
 */
#include "content/SongComposer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/SongCatalog.h"
#include "content/SongLevels.h"

namespace {

// Small deterministic generator (splitmix64); the standard distributions are not portable.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  // One call is one step of the sequence. Range and Chance each take exactly one step, whatever
  // their arguments, so the number of calls decides what later choices see.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: Range(0, 3) gives 0, 1, 2 or 3. hi must not be less than lo; hi = lo -
  // 1 would divide by zero.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  // Chance in percent.
  bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }

 private:
  uint64_t state_;
};

// Pattern strings have 16 characters per bar. Drums: 'x' hit, 'g' ghost (soft) hit, 'o' open
// hat. Bass: 'x' root, 'o' octave, '5' fifth, '-' holds the note before. Chords: 'x' onset,
// '-' holds the chord before. Each song picks its own patterns from its style's sets.
using Patterns = std::vector<const char*>;

// The recipe for one style. Patterns are indexed by step 0 to 15 with no length check, so each
// string must hold at least 16 characters. The two wave arrays hold candidates numbered as in
// SongTimbre, and a song gets one of each.
struct StyleDef {
  const char* name;
  int bpmMin, bpmMax;
  Patterns kick, snare, hat, bass, chord;
  bool clap;  // the backbeat is a clap rather than a snare
  int chordStyle;
  int leadWaves[2];
  int bassWaves[2];
  float sidechain;
  float reverb;
  float swing;
  int arpChance;  // percent of songs with arpeggios in the choruses
  bool echo;
};

// The position in this table is the style number. ChooseKit's kCharacters must keep the same
// order, and the tutorial relies on index 4 and on the first pattern of each set there, so
// inserting or reordering entries changes existing songs.
const StyleDef kStyles[SongComposer::kStyleCount] = {
    {"synthpop",
     108,
     124,
     {"x...x...x...x...", "x.....x.x...x...", "x...x.....x.x...", "x..x..x...x....."},
     {"....x.......x...", "....x.......x..g", "....x..g....x..."},
     {"x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", "x.x.x.xox.x.x.xo", "..x...x...x...x."},
     {"x.x.x.x.x.x.x.x.", "x..x..x.x..x..x.", "x-..x-..x-..x-5.", "x.xox.x.x.xox.5."},
     {"x-------x-------", "x-----x---------", "x--x--x--x--x---"},
     false,
     0,
     {0, 1},
     {0, 1},
     0.25f,
     0.3f,
     0.f,
     50,
     true},
    {"house",
     120,
     128,
     {"x...x...x...x...", "x...x...x...x..x", "x...x...x.x.x..."},
     {"....x.......x...", "....x.......x.x.", "....x..x....x..."},
     {"x.xox.xox.xox.xo", "..o...o...o...o.", "xxoxxxoxxxoxxxox"},
     {"..x...x...x...x.", "..xx..x...xo..x.", "x..x..x..x..x.x.", "..o..5..x..o..5."},
     {"...x..x....x..x.", "x..x..x..x..x...", "..x...x...x..x.."},
     true,
     1,
     {1, 2},
     {1, 2},
     0.6f,
     0.22f,
     0.f,
     40,
     false},
    {"breaks",
     164,
     174,
     {"x.........x.....", "x.x.......x..x..", "x.........xx....", "x......x..x....."},
     {"....x.......x...", "....x..g.g..x...", "....x.......x..g"},
     {"x.x.x.x.x.x.x.x.", "x.xxx.x.x.xxx.x.", "x...x...x...x..o"},
     {"x.......x.......", "x-----..x--.x-..", "x.....x...x....."},
     {"x-------x-------", "x---------------", "x-----x---x-----"},
     false,
     0,
     {0, 3},
     {0, 2},
     0.3f,
     0.28f,
     0.f,
     35,
     true},
    {"chip",
     136,
     152,
     {"x.......x.x.....", "x...x...x...x...", "x.....x.x......."},
     {"....x.......x...", "....x.......x.x.", "....x..x....x..."},
     {"x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", "x...x...x...x..."},
     {"x.xox.xox.xox.xo", "xoxoxoxoxoxoxoxo", "x.x.o.x.x.x.o.5.", "x..xo.x.x..xo.5."},
     {"x.......x.......", "x..x..x.........", "x...x...x...x..."},
     false,
     1,
     {1, 2},
     {3, 1},
     0.f,
     0.08f,
     0.f,
     100,
     false},
    {"lofi",
     84,
     98,
     {"x......x..x.....", "x.........x..x..", "x..x......x.....", "x.....x...x....."},
     {"....x.......x...", "....x.......x..g", "....x..g....x..."},
     {"x.x.x.x.x.x.x.x.", "x.xxx.x.x.xxx.x.", "x.x.x.x.x.x.x.xo"},
     {"x.........x.....", "x-----..x-....5.", "x.....x.......x."},
     {"x.......x.......", "x..........x....", "x-----x---x-----"},
     false,
     2,
     {3, 0},
     {2, 3},
     0.f,
     0.35f,
     0.22f,
     30,
     true},
    {"trance",
     134,
     140,
     {"x...x...x...x...", "x...x...x...x..x", "x...x...x...x.x."},
     {"....x.......x...", "....x.......x..x", "....x.......x.xx"},
     {"..x...x...x...x.", "..o...o...o...o.", "x.xox.xox.xox.xo"},
     {".xxx.xxx.xxx.xxx", "..xx..xx..xx..xx", ".xxo.xxo.xxo.xxo", "..x...x...x...x."},
     {"x---------------", "x-------x-------", "x-------x---x---"},
     true,
     0,
     {0, 2},
     {0, 1},
     0.5f,
     0.3f,
     0.f,
     100,
     true},
    {"disco",
     112,
     120,
     {"x...x...x...x...", "x...x...x...x.x."},
     {"....x.......x...", "....x.......x..g"},
     {"xxoxxxoxxxoxxxox", "x.o.x.o.x.o.x.o."},
     {"xox.xox.xox.xox.", "xo.oxo.oxo.oxo.o", "x.ox.5ox.ox.5o.o"},
     {".x....x...x..x..", "..x...x...x...x.", "x..x..x...x..x.."},
     false,
     1,
     {1, 0},
     {1, 0},
     0.2f,
     0.2f,
     0.08f,
     40,
     false},
};

// Semitones above the tonic for scale degrees 0 to 6; Interval handles degrees outside that
// octave.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Each entry is a scale degree counted from 0, one per bar, repeating every four bars. {0, 5, 3,
// 4} is the tonic, sixth, fourth and fifth chord in turn.
const int kMajorProgs[6][4] = {{0, 5, 3, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 3, 4, 3}, {3, 4, 0, 5}, {0, 2, 3, 4}};
const int kMinorProgs[6][4] = {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 6}, {5, 6, 0, 0}, {0, 5, 3, 4}, {3, 4, 0, 6}};

struct Form {
  SectionKind kind;
  int bars;
};
// Song forms; the composer takes the one whose length is nearest to the song's target length.
const std::vector<std::vector<Form>> kForms = {
    {{SectionKind::Intro, 2},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Break, 4},
     {SectionKind::Chorus, 4},
     {SectionKind::Outro, 2}},
    {{SectionKind::Intro, 4},
     {SectionKind::Verse, 4},
     {SectionKind::Chorus, 8},
     {SectionKind::Break, 4},
     {SectionKind::Chorus, 8},
     {SectionKind::Outro, 4}},
    {{SectionKind::Intro, 4},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Break, 4},
     {SectionKind::Chorus, 8},
     {SectionKind::Outro, 4}},
    {{SectionKind::Intro, 4},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Break, 4},
     {SectionKind::Chorus, 8},
     {SectionKind::Outro, 4}},
    {{SectionKind::Intro, 4},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Break, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Outro, 4}},
    {{SectionKind::Intro, 8},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Break, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Chorus, 8},
     {SectionKind::Outro, 8}},
    {{SectionKind::Intro, 8},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 16},
     {SectionKind::Verse, 8},
     {SectionKind::Chorus, 16},
     {SectionKind::Break, 8},
     {SectionKind::Chorus, 16},
     {SectionKind::Outro, 8}},
};

// The first form adds up to 2 + 8 + 8 + 4 + 4 + 2 = 28 bars.
int FormBars(const std::vector<Form>& f) {
  int bars = 0;
  for (const Form& s : f) bars += s.bars;
  return bars;
}

// Any character except '.' counts as a hit, so this suits the kick patterns but not bass or chord
// patterns, where '-' only prolongs a note.
bool Hit(const char* pattern, int step) { return pattern[step % 16] != '.'; }

// One motif note, still without key, chord or absolute time. A phrase spans two bars, so step runs
// from 0 to 31; Build turns it into a bar and a step within that bar.
struct Note {
  int step;    // sixteenth within the phrase
  int length;  // sixteenths
  int degree;  // scale degree (may be negative or above 7)
};

class Builder {
 public:
  // Both references are kept, so the info and the song must outlive the builder. Build appends
  // sections and events to the song, so it is meant to run once on an empty one.
  Builder(const SongInfo& info, Song& song) : info_(info), song_(song), rng_(info.seed) {}

  void Build() {
    const bool tutorial = info_.number == 0;
    // The tutorial, song number 0, takes fixed values here and in many choices below and skips
    // those draws, which keeps it plain and steady.
    int style = tutorial ? 4 : static_cast<int>(rng_.Next() % SongComposer::kStyleCount);
    const StyleDef& sd = kStyles[style];
    song_.style = style;
    int bpm = tutorial ? 90 : rng_.Range(sd.bpmMin, sd.bpmMax);
    // A step is a whole number of samples, so bars add up without drift, and the real tempo is
    // then computed back from it. At 124 bpm a step is 5806.45 samples, rounded to 5806, which
    // realises 124.01 bpm and is stored as 12401.
    song_.stepSamples = static_cast<int>(std::lround(kSongSampleRate * 60.0 / (bpm * 4.0)));
    song_.bpmTimes100 = static_cast<int>(std::lround(kSongSampleRate * 60.0 * 100.0 / (song_.stepSamples * 4.0)));
    song_.minor = tutorial ? false : rng_.Chance(50);
    // The tonic lies between MIDI notes 52 and 63; the other pitches are offsets from it.
    song_.root = tutorial ? 57 : 52 + rng_.Range(0, 11);

    SongTimbre& t = song_.timbre;
    t.leadWave = sd.leadWaves[rng_.Range(0, 1)];
    // This default stands only for the tutorial. ChooseKit overwrites it for the other songs, so
    // it has to run after this line.
    t.bassWave = sd.bassWaves[0];
    t.chordStyle = sd.chordStyle;
    t.leadCutoff = static_cast<float>(rng_.Range(1800, 4200));
    t.bassCutoff = static_cast<float>(rng_.Range(380, 900));
    t.sidechain = sd.sidechain;
    t.reverb = sd.reverb;
    t.swing = sd.swing;
    t.drumTone = 0.9f + 0.02f * static_cast<float>(rng_.Range(0, 10));
    // The swing delay in samples, which StepAt adds to odd steps. The tutorial's step is 8000
    // samples and its swing 0.22, so its odd steps come 1760 samples late.
    swingFrames_ = static_cast<int>(std::lround(sd.swing * song_.stepSamples));
    if (!tutorial) ChooseKit(style, t);
    t.gain = SongLevel(info_.number);

    // Form: nearest to a target length between 70 and 140 seconds, kept within 60..150.
    const double barSeconds = 16.0 * song_.stepSamples / kSongSampleRate;
    const double target = tutorial ? 60.0 : rng_.Range(70, 140);
    size_t best = 0;
    double bestErr = 1e9;
    for (size_t i = 0; i < kForms.size(); ++i) {
      double len = FormBars(kForms[i]) * barSeconds + 2.25;
      // Forms outside the allowed length are passed over. If none fitted, best would remain 0 and
      // the first form would be used. The tutorial at 90 bpm has bars of 2.67 s, so the 28-bar
      // form lasts about 76.9 s, the nearest to its 60 s target.
      if (len < 60.0 || len > 150.0) continue;
      double err = std::fabs(len - target);
      if (err < bestErr) bestErr = err, best = i;
    }
    // Sections are laid end to end from here. Each start is the previous one plus bars * 16 *
    // stepSamples, so every section begins exactly on a downbeat.
    int64_t at = SongComposer::kLeadInFrames;
    for (const Form& f : kForms[best]) {
      song_.sections.push_back({f.kind, at, f.bars});
      at += static_cast<int64_t>(f.bars) * 16 * song_.stepSamples;
    }
    const int64_t musicEnd = at;
    // Must be set before the first Add, which drops events that start at or beyond the end of the
    // song.
    song_.totalFrames = musicEnd + SongComposer::kTailFrames;

    // Harmony: the chorus always moves to another progression than the verse.
    const int(*progs)[4] = song_.minor ? kMinorProgs : kMajorProgs;
    const int verseIdx = rng_.Range(0, 5);
    // Adding 1 to 5 modulo 6 can never return to the verse's own index: verse 4 with a draw of 3
    // gives 7 % 6 = 1.
    const int chorusIdx = (verseIdx + rng_.Range(1, 5)) % 6;
    const int* verseProg = tutorial ? kMajorProgs[0] : progs[verseIdx];
    const int* chorusProg = tutorial ? kMajorProgs[0] : progs[chorusIdx];
    // Above 145 bpm sixteenths come too fast to fill, so fast songs get no odd-step melody onsets
    // and use eighths for arpeggios and for the roll at the end of a break.
    const bool fastTempo = bpm > 145;
    const int stars = info_.stars;

    // Arrangement: each song's own drum, bass and chord patterns, the chorus often busier than
    // the verse; how often fills come; where arpeggios play. Busier songs carry higher ratings.
    auto pick = [&](const Patterns& p) { return tutorial ? 0 : rng_.Range(0, static_cast<int>(p.size()) - 1); };
    // Picks a pattern different from v by the same modulo step: with 4 patterns and v = 3, a draw
    // of 2 gives 5 % 4 = 1. The tutorial, or a set with a single pattern, keeps v and draws
    // nothing.
    auto other = [&](const Patterns& p, int v) {
      return tutorial || p.size() < 2
                 ? v
                 : (v + rng_.Range(1, static_cast<int>(p.size()) - 1)) % static_cast<int>(p.size());
    };
    // The chorus keeps the verse's kick pattern about half the time. The Chance draw happens even
    // for the tutorial, where both outcomes give the same pattern.
    const int kickV = pick(sd.kick), kickC = rng_.Chance(50) ? kickV : other(sd.kick, kickV);
    const int snareV = pick(sd.snare), snareC = rng_.Chance(50) ? snareV : other(sd.snare, snareV);
    // Unlike the other parts, the hats have no chance of staying the same: outside the tutorial
    // the chorus gets another pattern, since each style lists at least two.
    const int hatV = pick(sd.hat), hatC = other(sd.hat, hatV);
    const int bassV = pick(sd.bass), bassC = rng_.Chance(40) ? bassV : other(sd.bass, bassV);
    const int chordV = pick(sd.chord), chordC = rng_.Chance(40) ? chordV : other(sd.chord, chordV);
    // From 8 stars on the arpeggio is certain and the || skips the draw, so a changed star rating
    // also shifts the later random choices. Below that the style's chance grows by 6 points per
    // star above 5: 50 percent at 7 stars becomes 62.
    const bool arpChorus = !tutorial && (stars >= 8 || rng_.Chance(sd.arpChance + 6 * std::max(0, stars - 5)));
    // Verse arpeggios require chorus arpeggios, so a verse is never the only section of the two to
    // have them.
    const bool arpVerse = arpChorus && (stars >= 9 || rng_.Chance(10 + 7 * stars));
    const int arpShape = rng_.Range(0, 2);  // up, up and down, broken
    const int fillEvery = rng_.Chance(50) ? 4 : 8;
    const int fillLen = fastTempo ? 8 : (rng_.Chance(50) ? 4 : 8);
    const bool hatStream = !tutorial && ((stars >= 8 && bpm < 125) || (stars >= 5 && bpm < 100));

    // Melodic motifs: a call and an answer per section kind, reused so that the song has a
    // recognisable hook.
    const int busy = tutorial ? 0 : std::max(0, stars - 5) * 5;
    // Index 0 is the call and index 1 the answer. Braced initialisers are evaluated left to right,
    // so the draws happen in a fixed order.
    std::vector<Note> verseMotif[2] = {MakeMotif(false, fastTempo, tutorial, busy),
                                       MakeMotif(false, fastTempo, tutorial, busy)};
    std::vector<Note> chorusMotif[2] = {MakeMotif(true, fastTempo, tutorial, busy),
                                        MakeMotif(true, fastTempo, tutorial, busy)};
    if (tutorial) verseMotif[1] = verseMotif[0], chorusMotif[1] = chorusMotif[0];

    for (size_t si = 0; si < song_.sections.size(); ++si) {
      const SongSection& sec = song_.sections[si];
      const bool chorus = sec.kind == SectionKind::Chorus;
      const bool verse = sec.kind == SectionKind::Verse;
      // Intro, break and outro share the verse's harmony, and below its patterns too; only the
      // chorus departs from them.
      const int* prog = chorus ? chorusProg : verseProg;
      const bool afterBreak = si > 0 && song_.sections[si - 1].kind == SectionKind::Break;
      const char* kickP = sd.kick[static_cast<size_t>(chorus ? kickC : kickV)];
      const char* snareP = sd.snare[static_cast<size_t>(chorus ? snareC : snareV)];
      const char* hatP = sd.hat[static_cast<size_t>(chorus ? hatC : hatV)];
      const char* bassP = sd.bass[static_cast<size_t>(chorus ? bassC : bassV)];
      const char* chordP = sd.chord[static_cast<size_t>(chorus ? chordC : chordV)];
      const Voice backbeat = sd.clap ? Voice::Clap : Voice::Snare;
      // Choruses play harder than the rest, which the synthesiser also hears as brighter.
      const int lift = tutorial ? 100 : (chorus ? 117 : 90);
      for (int bar = 0; bar < sec.bars; ++bar) {
        const int64_t barStart = sec.start + static_cast<int64_t>(bar) * 16 * song_.stepSamples;
        const int degree = prog[bar % 4];
        const bool lastBar = bar == sec.bars - 1;
        // The outro gets quieter bar by bar: over 4 bars the levels are 100, 85, 70 and 55
        // percent. Elsewhere the factor is 100.
        const int fade = sec.kind == SectionKind::Outro ? std::max(30, 100 - bar * 60 / std::max(1, sec.bars)) : 100;
        // The clamp keeps velocities within the MIDI range and above zero, however the fade and
        // lift combine.
        auto vel = [&](int v) { return static_cast<uint8_t>(std::clamp(v * fade / 100, 1, 127)); };
        auto drumVel = [&](int v) { return vel(v * lift / 100); };

        // Drums.
        const bool drums = sec.kind != SectionKind::Break || (lastBar && !tutorial);
        // The first half of an intro has only kick, off-beat hats and chords; the backbeat, full
        // hat pattern and bass join in its second half.
        const bool introLight = sec.kind == SectionKind::Intro && bar < sec.bars / 2;
        const bool fill = !tutorial && (verse || chorus) && ((bar + 1) % fillEvery == 0 || lastBar);
        // With no fill the limit is 16, which no step reaches. A fill of 8 starts at step 8 and
        // plays steps 8, 10, 12, 13, 14 and 15.
        const int fillFrom = fill ? 16 - fillLen : 16;
        if (!tutorial && ((bar == 0 && (chorus || sec.kind == SectionKind::Outro || afterBreak)) ||
                          (chorus && bar > 0 && bar % 4 == 0))) {
          // Crashes fall on the first bar of choruses, of the outro and of a section after a
          // break, and on every fourth bar inside a chorus. The accent flag makes the charts use
          // both lanes there.
          Add(barStart, kSongSampleRate, Voice::Crash, 0, bar == 0 ? 110 : 96, kAccent);
        }
        for (int st = 0; st < 16; ++st) {
          const int64_t at16 = StepAt(barStart, st);
          // The break's last bar swaps its patterns for a snare roll that grows from velocity 30
          // to 90 at normal speed. On fast songs it plays only the even steps and ends at 86.
          if (sec.kind == SectionKind::Break && lastBar && !tutorial) {
            // Build-up roll into the next chorus.
            if (st % (fastTempo ? 2 : 1) == 0) Add(at16, 2000, Voice::Snare, 0, static_cast<uint8_t>(30 + st * 4), 0);
            continue;
          }
          if (!drums) {
            // A soft tick on the downbeat marks each chord change of the break.
            if ((st % 4 == 2 || st == 0) && !tutorial) Add(at16, 1500, Voice::HatClosed, 0, st == 0 ? 60 : 45, 0);
            continue;
          }
          // The tutorial adds a kick on each beat to its pattern, so the pulse is easy to follow.
          // The kick is placed before the intro and fill branches, both of which skip the rest of
          // the step, so it continues through them.
          if (Hit(kickP, st) || (tutorial && st % 4 == 0))
            Add(at16, 12000, Voice::Kick, 0, drumVel(tutorial ? 115 : 108), 0);
          if (introLight) {
            if (st % 4 == 2) Add(at16, 1500, Voice::HatClosed, 0, 55, 0);
            continue;
          }
          if (st >= fillFrom) {
            // A fill into the next phrase: eighths, then sixteenths over the last beat.
            if (st >= 12 || st % 2 == 0) {
              // The fill gets louder towards the next phrase: with a length of 8 the velocity
              // climbs from 62 at step 8 to 62 + 38 * 7 / 8 = 95 at step 15.
              Add(at16, 6000, Voice::Snare, 0, vel(62 + 38 * (st - fillFrom) / fillLen), kFill);
            }
            continue;
          }
          const char sn = snareP[st];
          if (sn != '.') Add(at16, 9000, backbeat, 0, drumVel(sn == 'g' ? 42 : 100), 0);
          const char h = hatP[st];
          // Open hats are kept for verses and choruses. In other sections an 'o' falls through to
          // the next branch and sounds as a closed hat.
          if (h == 'o' && (chorus || verse)) {
            Add(at16, 6000, Voice::HatOpen, 0, vel(60 * lift / 100), 0);
          } else if (h != '.' || (hatStream && (chorus || verse))) {
            // The hardest songs at slower tempos keep a running sixteenth on the hats.
            int v = (st % 4 == 2) ? 70 : (st % 2 == 0 ? 55 : (hatStream ? 58 : 38));
            Add(at16, 1500, Voice::HatClosed, 0, vel(v * lift / 100), 0);
          }
        }

        // Bass.
        if (sec.kind != SectionKind::Break && !(sec.kind == SectionKind::Intro && bar < sec.bars / 2)) {
          // Two octaves below the chord's root in the lead's key: tonic 57 with degree 5 in major
          // gives 57 - 24 + 9 = 42.
          const int bassRoot = song_.root - 24 + Interval(degree);
          for (int st = 0; st < 16; ++st) {
            const char c = bassP[st];
            if (c == '.' || c == '-') continue;
            // Counts the '-' characters after the onset, then skips rests to find the next one. A
            // note with dashes lasts exactly that long; one without lasts until the next onset but
            // at most 4 steps. "x-----..x" gives 6 steps, "x.......x" gives 4.
            int held = 1, next = st + 1;
            while (next < 16 && bassP[next] == '-') ++held, ++next;
            while (next < 16 && bassP[next] == '.') ++next;
            const int steps = held > 1 ? held : std::min(next - st, 4);
            int pitch = bassRoot + (c == 'o' ? 12 : (c == '5' ? 7 : 0));
            // Ending a quarter step early leaves a small gap, so repeated notes on the same pitch
            // are heard as separate.
            Add(StepAt(barStart, st), steps * song_.stepSamples - song_.stepSamples / 4, Voice::Bass,
                static_cast<uint8_t>(pitch), vel(100 * lift / 100), 0);
          }
        }

        // Chords.
        {
          std::array<int, 3> chord = ChordPitches(degree);
          if (sec.kind == SectionKind::Break || tutorial) {
            // Breaks and the tutorial hold one chord through the bar, released half a step before
            // the next chord.
            int len = 16 * song_.stepSamples - song_.stepSamples / 2;
            for (int p : chord) Add(barStart, len, Voice::Chord, static_cast<uint8_t>(p), vel(70), 0);
          } else {
            for (int st = 0; st < 16; ++st) {
              if (chordP[st] != 'x') continue;
              int held = 1;
              while (st + held < 16 && chordP[st + held] == '-') ++held;
              // Written dashes decide the length when there are any. Otherwise the chord style
              // does: 2 steps for stabs, 6 for plucked keys, and 8 for pads through the next line.
              int steps = held > 1 ? held : (sd.chordStyle == 1 ? 2 : 6);
              if (sd.chordStyle == 0 && held == 1) steps = 8;
              int len = steps * song_.stepSamples - song_.stepSamples / 2;
              for (int p : chord) {
                Add(StepAt(barStart, st), len, Voice::Chord, static_cast<uint8_t>(p), vel(75 * lift / 100), 0);
              }
            }
          }
          // Arpeggios.
          if ((arpChorus && chorus) || (arpVerse && verse) ||
              (arpChorus && sec.kind == SectionKind::Break && bar >= 2 && !lastBar)) {
            const int stride = fastTempo ? 2 : 1;
            static const int kShapes[3][8] = {
                {0, 1, 2, 3, 4, 5, 3, 4}, {0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 3, 2, 4, 3, 5}};
            for (int st = 0, k = 0; st < 16; st += stride, ++k) {
              const int idx = kShapes[arpShape][k % 8];
              // An index above 2 wraps to the same three chord tones an octave higher. Index 4 is
              // the middle tone raised by 12 + 12, so in the chord 57, 60, 64 it plays 84.
              int p = chord[static_cast<size_t>(idx % 3)] + 12 + 12 * (idx / 3);
              Add(StepAt(barStart, st), stride * song_.stepSamples, Voice::Arp, static_cast<uint8_t>(p),
                  vel(50 * lift / 100), 0);
            }
          }
        }

        // Lead: call and answer over each four bars, fitted to the chords; the section's last
        // phrase ends on the tonic.
        if ((verse || chorus || (sec.kind == SectionKind::Break && bar < sec.bars - 1)) && bar % 2 == 0) {
          const std::vector<Note>* motifs = chorus ? chorusMotif : verseMotif;
          // Phrases start on even bars: bars 0 and 1 play the call, bars 2 and 3 the answer, then
          // the pair repeats.
          const std::vector<Note>& motif = motifs[(bar / 2) % 2];
          const bool cadence = bar + 2 >= sec.bars;
          // The second group of four bars repeats the motifs one scale degree higher in a chorus
          // and one lower elsewhere, so the repeat is not literal.
          const int shift = (bar / 4) % 2 == 1 ? (chorus ? 1 : -1) : 0;
          for (size_t k = 0; k < motif.size(); ++k) {
            Note n = motif[k];
            // A break keeps only the 1st, 3rd, 5th and further odd-numbered motif notes, a thinner
            // version of the verse melody.
            if (sec.kind == SectionKind::Break && k % 2 == 1) continue;
            // A phrase covers two bars and two chords, so a note from step 16 on is fitted to the
            // following bar's chord.
            int chordDegree = prog[(bar + n.step / 16) % 4];
            int deg = n.degree + shift;
            // Only notes on beats one and three are forced into the chord; the others keep their
            // scale degree and act as passing notes.
            if (n.step % 8 == 0) deg = SnapToChord(deg, chordDegree);
            // Runs after the snap so that the tonic wins over the chord. In a verse, degree 5
            // becomes 0 and 8 becomes 7; in a chorus the same two become 7 and 14.
            if (cadence && k + 1 == motif.size()) deg = (deg >= 7 ? 7 : 0) + (chorus ? 7 : 0);
            int bar2 = bar + n.step / 16;
            if (bar2 >= sec.bars) continue;
            // Leave room for a fill: the lead does not play over it.
            if (fill && bar2 == bar + 1 && n.step % 16 >= fillFrom) continue;
            int64_t start = StepAt(sec.start + static_cast<int64_t>(bar2) * 16 * song_.stepSamples, n.step % 16);
            int len = n.length * song_.stepSamples - song_.stepSamples / 3;
            int pitch = song_.root + 12 + DegreeToSemis(deg);
            uint8_t v = vel((n.step % 4 == 0 ? 100 : 88) * lift / 100);
            // The pointer refers into the events vector, which the next Add may reallocate, so
            // figure is written before the echo is added. It stores the motif's own degree, before
            // shift and snapping, so repeated phrases can be recognised.
            if (SongEvent* added = Add(start, len, Voice::Lead, static_cast<uint8_t>(pitch), v, 0)) {
              added->figure = static_cast<int8_t>(n.degree);
            }
            if (sd.echo) {
              // The echo comes three steps later at 35 percent of the velocity, 117 becoming 40.
              // Starting from the note's own time keeps its swing offset.
              Add(start + 3 * song_.stepSamples, len, Voice::Lead, static_cast<uint8_t>(pitch),
                  static_cast<uint8_t>(v * 35 / 100), kEcho);
            }
          }
        }
      }
    }
    // Final chord and accent on the last downbeat.
    {
      std::array<int, 3> chord = ChordPitches(0);
      // The tonic chord lands on the downbeat after the last bar and rings into the tail that
      // totalFrames adds after musicEnd.
      for (int p : chord) Add(musicEnd, kSongSampleRate, Voice::Chord, static_cast<uint8_t>(p), 60, 0);
      Add(musicEnd, 12000, Voice::Kick, 0, 100, 0);
      if (!tutorial) Add(musicEnd, kSongSampleRate, Voice::Crash, 0, 100, kAccent);
    }
    // Events were added part by part, and echoes reach ahead, so they are out of time order until
    // here. std::sort does not preserve the order of equal elements; the further keys settle ties
    // by voice, pitch, flags and length.
    std::sort(song_.events.begin(), song_.events.end(), [](const SongEvent& a, const SongEvent& b) {
      if (a.start != b.start) return a.start < b.start;
      if (a.voice != b.voice) return a.voice < b.voice;
      if (a.pitch != b.pitch) return a.pitch < b.pitch;
      if (a.flags != b.flags) return a.flags < b.flags;
      return a.length < b.length;
    });
  }

 private:
  // The song's drum kit and bass sound, from the style's character and the song's own seed. A
  // generator of its own, so that the arrangement drawn from rng_ stays as it was.
  void ChooseKit(int style, SongTimbre& t) const {
    Rng kit(info_.seed ^ 0x6B17D1E5ull);
    // Interpolates in 1001 equal levels: 46 to 58 with a draw of 250 gives 49.
    auto pick = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(kit.Range(0, 1000)) / 1000.f; };
    struct Character {
      // Each pair is the low and high limit handed to pick, in the units of the matching
      // SongTimbre field.
      float kickPitch[2], kickDecay[2], click[2], drive[2], snareTone[2], snareDecay[2], snareColor[2], hatTone[2],
          hatDecay[2], clapTone[2], sub[2], bassEnv[2], bassDrive[2];
    };
    static const Character kCharacters[SongComposer::kStyleCount] = {
        // synthpop: tight electronic kit
        {{46, 58},
         {6, 9},
         {0.15f, 0.35f},
         {0, 0.3f},
         {170, 230},
         {14, 22},
         {4500, 8000},
         {7000, 10000},
         {60, 95},
         {1200, 1800},
         {0.2f, 0.4f},
         {3, 7},
         {0, 0.4f}},
        // house: round kick, bright clap, open hats
        {{44, 52},
         {5, 7},
         {0.1f, 0.25f},
         {0.1f, 0.5f},
         {180, 220},
         {12, 18},
         {5000, 8000},
         {7500, 10500},
         {55, 85},
         {1100, 1700},
         {0.25f, 0.45f},
         {2, 5},
         {0.1f, 0.5f}},
        // breaks: punchy kick, crisp snare
        {{50, 62},
         {7, 11},
         {0.2f, 0.4f},
         {0.2f, 0.7f},
         {190, 250},
         {15, 26},
         {4500, 7500},
         {5500, 8000},
         {65, 110},
         {1300, 2000},
         {0.15f, 0.35f},
         {4, 8},
         {0.2f, 0.8f}},
        // chip: short, pitched drums
        {{55, 75},
         {9, 14},
         {0.05f, 0.2f},
         {0.3f, 0.9f},
         {220, 300},
         {22, 34},
         {3500, 6000},
         {5000, 8000},
         {80, 130},
         {1500, 2200},
         {0.1f, 0.3f},
         {2, 6},
         {0.3f, 0.9f}},
        // lofi: dull, soft kit
        {{42, 52},
         {5, 8},
         {0.05f, 0.15f},
         {0, 0.3f},
         {150, 200},
         {10, 16},
         {2800, 4500},
         {4500, 6500},
         {50, 80},
         {900, 1400},
         {0.3f, 0.5f},
         {1.5f, 4},
         {0, 0.3f}},
        // trance: long kick, airy hats
        {{44, 54},
         {4.5f, 7},
         {0.15f, 0.3f},
         {0.1f, 0.5f},
         {170, 210},
         {12, 20},
         {5000, 8500},
         {8000, 11000},
         {55, 90},
         {1200, 1800},
         {0.2f, 0.4f},
         {3, 6},
         {0, 0.4f}},
        // disco: acoustic-leaning kit
        {{48, 60},
         {6, 9},
         {0.2f, 0.4f},
         {0, 0.2f},
         {180, 240},
         {14, 22},
         {4000, 7000},
         {6500, 9000},
         {55, 85},
         {1100, 1600},
         {0.2f, 0.4f},
         {3, 6},
         {0, 0.3f}},
    };
    const Character& c = kCharacters[style];
    // The draws below share the kit generator, so their order matters as well: a new one placed
    // last leaves the existing sounds unchanged. Sweep, snare noise, open hat, clap spread and
    // crash use the same limits for every style.
    t.kickPitch = pick(c.kickPitch[0], c.kickPitch[1]);
    t.kickSweep = pick(80.f, 170.f);
    t.kickDecay = pick(c.kickDecay[0], c.kickDecay[1]);
    t.kickClick = pick(c.click[0], c.click[1]);
    t.kickDrive = pick(c.drive[0], c.drive[1]);
    t.snareTone = pick(c.snareTone[0], c.snareTone[1]);
    t.snareNoise = pick(0.45f, 0.75f);
    t.snareDecay = pick(c.snareDecay[0], c.snareDecay[1]);
    t.snareColor = pick(c.snareColor[0], c.snareColor[1]);
    t.hatTone = pick(c.hatTone[0], c.hatTone[1]);
    t.hatDecay = pick(c.hatDecay[0], c.hatDecay[1]);
    t.openDecay = pick(7.f, 14.f);
    t.clapTone = pick(c.clapTone[0], c.clapTone[1]);
    t.clapSpread = pick(0.008f, 0.015f);
    t.crashDecay = pick(1.8f, 3.2f);
    t.bassSub = pick(c.sub[0], c.sub[1]);
    t.bassEnv = pick(c.bassEnv[0], c.bassEnv[1]);
    t.bassDrive = pick(c.bassDrive[0], c.bassDrive[1]);
    t.bassWave = kStyles[style].bassWaves[kit.Range(0, 1)];
  }

  // Steps at odd positions come late by the swing, even ones stay on the grid. In the tutorial,
  // step 3 falls 3 * 8000 + 1760 = 25760 samples into the bar.
  int64_t StepAt(int64_t barStart, int step) const {
    return barStart + static_cast<int64_t>(step) * song_.stepSamples + ((step & 1) ? swingFrames_ : 0);
  }

  // The event added, or null when it would start after the song.
  SongEvent* Add(int64_t start, int length, Voice v, uint8_t pitch, uint8_t vel, uint8_t flags) {
    // An echo near the end can land past the song, so callers that use the result must check for
    // null. The returned pointer holds only until the next Add.
    if (start >= song_.totalFrames - 1) return nullptr;
    SongEvent e;
    e.start = start;
    e.length = std::max(1, length);
    e.voice = v;
    e.pitch = pitch;
    e.velocity = std::max<uint8_t>(1, vel);
    e.flags = flags;
    song_.events.push_back(e);
    return &song_.events.back();
  }

  int Interval(int degree) const {
    const int* scale = song_.minor ? kMinor : kMajor;
    // Rounds the octave down for negative degrees too, where plain division would round towards
    // zero and give a negative scale index. In major, degree -1 is octave -1, step 6, so -12 + 11
    // = -1; degree 9 is 12 + 4 = 16.
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return oct * 12 + scale[d];
  }
  int DegreeToSemis(int degree) const { return Interval(degree); }

  std::array<int, 3> ChordPitches(int degree) const {
    std::array<int, 3> out{};
    for (int k = 0; k < 3; ++k) {
      // Stacks every second scale degree into a triad, then folds the tones by octaves to stay
      // near the tonic, so successive chords move little. Tonic 57, degree 4 in major: 64, 68 and
      // 71, with 71 folded to 59, gives 59, 64, 68 after sorting.
      int p = song_.root + Interval(degree + 2 * k);
      while (p > song_.root + 12) p -= 12;
      while (p < song_.root - 3) p += 12;
      out[k] = p;
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The nearest degree (same octave region) that is a tone of the chord on chordDegree.
  static int SnapToChord(int deg, int chordDegree) {
    int best = deg, bestDist = 100;
    for (int k = -14; k <= 14; ++k) {
      int cand = deg + k;
      // The double modulo brings negative differences into 0 to 6. The chord's root, third and
      // fifth are then 0, 2 and 4.
      int rel = ((cand - chordDegree) % 7 + 7) % 7;
      if (rel != 0 && rel != 2 && rel != 4) continue;
      // The strict comparison keeps the first candidate found at a distance, and k rises, so a tie
      // goes to the lower degree: 1 over the chord on 0 becomes 0, not 2.
      if (std::abs(k) < bestDist) bestDist = std::abs(k), best = cand;
    }
    return best;
  }

  // busy (percent) makes off-beat onsets likelier: the melodies of harder songs move more.
  std::vector<Note> MakeMotif(bool chorus, bool fastTempo, bool tutorial, int busy) {
    std::vector<Note> notes;
    // Onsets over two bars by metric weight.
    std::vector<int> onsets;
    // Each step makes one Chance call even when the outcome is certain, so every motif uses 32
    // draws for its rhythm.
    for (int st = 0; st < 32; ++st) {
      int chance;
      if (tutorial)
        chance = st % 8 == 0 ? 100 : 0;
      else if (st % 8 == 0)
        chance = 90;
      else if (st % 4 == 0)
        chance = chorus ? 70 : 55;
      else if (st % 2 == 0)
        chance = (fastTempo ? 15 : (chorus ? 45 : 30)) + busy;
      else
        chance = fastTempo ? 0 : (chorus ? 12 : 6) + busy;
      if (st >= 28) chance = 0;  // breathe before the phrase repeats
      // An onset on step 0 is certain, so a motif is never empty.
      if (st == 0) chance = 100;
      if (rng_.Chance(chance)) onsets.push_back(st);
    }
    int deg = chorus ? rng_.Range(3, 6) : rng_.Range(0, 4);
    // The melody's range in scale degrees. The chorus sits higher than the verse, in both its
    // starting degree and its limits.
    const int lo = chorus ? 1 : -3, hi = chorus ? 9 : 7;
    for (size_t i = 0; i < onsets.size(); ++i) {
      int next = i + 1 < onsets.size() ? onsets[i + 1] : 32;
      // A note lasts until the next onset, or to the phrase end at step 32, but no more than 8
      // steps: a last onset at 20 has 12 steps left and gets 8.
      int len = std::min(next - onsets[i], 8);
      static const int kSteps[8] = {-2, -1, -1, 0, 1, 1, 2, 3};
      // Moves by a random step from the table, mostly by one degree or less and with a slight
      // upward lean; the clamp holds the line inside its range. The first note keeps the starting
      // degree.
      if (i > 0) deg = std::clamp(deg + kSteps[rng_.Range(0, 7)], lo, hi);
      notes.push_back({onsets[i], len, deg});
    }
    return notes;
  }

  const SongInfo& info_;
  Song& song_;
  Rng rng_;
  // Stays 0 until Build has set the tempo and style, so StepAt gives swung times only after that.
  int swingFrames_ = 0;
};

}  // namespace

const char* StyleName(int style) {
  // The check covers both ends, so any number is accepted without reading outside the table.
  if (style < 0 || style >= SongComposer::kStyleCount) return "unknown";
  return kStyles[style].name;
}

Song SongComposer::Compose(const SongInfo& info) {
  Song song;
  song.name = info.resource;
  song.seed = info.seed;
  // The builder writes straight into the local song and is gone after this statement, before the
  // song is returned.
  Builder(info, song).Build();
  return song;
}
