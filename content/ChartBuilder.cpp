#include "content/ChartBuilder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>

#include "content/SongCatalog.h"

namespace {

struct Candidate {
  int64_t start = 0;
  int64_t end = 0;  // > start for a hold
  int weight = 0;
  int lane = 1;
  bool accent = false;
};

// One lane's notes as non-overlapping [start, end] intervals.
class LaneSpans {
 public:
  // True when [s, e] keeps `gap` from every note of the lane.
  bool Free(int64_t s, int64_t e, int64_t gap) const {
    auto it = spans_.lower_bound(e + gap);
    if (it == spans_.begin()) return true;
    --it;
    return it->second + gap <= s;
  }
  // True when no note of the lane starts or ends within `gap` of s (a held note may go on).
  bool NoEdgeNear(int64_t s, int64_t gap) const {
    auto it = spans_.upper_bound(s + gap);
    for (int k = 0; k < 2 && it != spans_.begin(); ++k) {
      --it;
      if (it->first >= s - gap || (it->second >= s - gap && it->second <= s + gap)) return false;
    }
    return true;
  }
  void Add(int64_t s, int64_t e) { spans_[s] = e; }

 private:
  std::map<int64_t, int64_t> spans_;
};

uint32_t Hash(int64_t v) {
  uint64_t x = static_cast<uint64_t>(v) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(x >> 32);
}

}  // namespace

double ChartBuilder::TargetDensity(int stars, int difficulty, bool tutorial) {
  if (tutorial) return difficulty == 1 ? 0.7 : 1.4;
  // Notes per second of music by rating: an even climb to 8 stars, then a clear step to the
  // top two ratings, which are the hardest charts of the game.
  static const double kEasy[11] = {0, 0, 0.8, 0.95, 1.1, 1.3, 1.5, 1.7, 1.95, 2.4, 2.8};
  static const double kHard[11] = {0, 0, 1.35, 1.65, 2.0, 2.35, 2.7, 3.05, 3.4, 4.3, 4.8};
  const int s = std::clamp(stars, 2, 10);
  return difficulty == 1 ? kEasy[s] : kHard[s];
}

double ChartBuilder::PeakDensity(int stars, int difficulty, bool tutorial) {
  if (tutorial) return difficulty == 1 ? 1.0 : 2.0;
  // The busiest two seconds a chart may ask for: rises with the rating like the mean does.
  static const double kEasy[11] = {0, 0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5};
  static const double kHard[11] = {0, 0, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 7.0, 8.0};
  const int s = std::clamp(stars, 2, 10);
  return difficulty == 1 ? kEasy[s] : kHard[s];
}

namespace {

// The part of the music a phrase of the chart follows.
enum class Part : uint8_t { Drums, Bass, Chord, Lead, Arp, None };

Part PartOf(Voice v) {
  switch (v) {
    case Voice::Kick:
    case Voice::Snare:
    case Voice::Clap:
      return Part::Drums;
    case Voice::Bass:
      return Part::Bass;
    case Voice::Chord:
      return Part::Chord;
    case Voice::Lead:
      return Part::Lead;
    case Voice::Arp:
      return Part::Arp;
    default:
      return Part::None;
  }
}

// Which part each two-bar phrase follows: drawn per phrase from weights by section kind
// (percent; a part that does not play in the phrase is skipped).
Part FocusFor(SectionKind kind, uint32_t parts, uint32_t roll) {
  struct W {
    Part part;
    int weight;
  };
  static const std::vector<W> kIntro = {{Part::Drums, 50}, {Part::Bass, 30}, {Part::Arp, 20}};
  static const std::vector<W> kVerse = {
      {Part::Lead, 45}, {Part::Drums, 22}, {Part::Bass, 20}, {Part::Arp, 8}, {Part::Chord, 5}};
  static const std::vector<W> kChorus = {{Part::Lead, 50}, {Part::Arp, 20}, {Part::Drums, 15}, {Part::Bass, 15}};
  static const std::vector<W> kBreak = {{Part::Chord, 60}, {Part::Lead, 40}};
  static const std::vector<W> kOutro = {{Part::Drums, 50}, {Part::Bass, 30}, {Part::Lead, 20}};
  const std::vector<W>& table = kind == SectionKind::Intro    ? kIntro
                                : kind == SectionKind::Verse  ? kVerse
                                : kind == SectionKind::Chorus ? kChorus
                                : kind == SectionKind::Break  ? kBreak
                                                              : kOutro;
  int total = 0;
  for (const W& w : table) {
    if (parts & (1u << static_cast<int>(w.part))) total += w.weight;
  }
  if (total == 0) return Part::None;
  int r = static_cast<int>(roll % static_cast<uint32_t>(total));
  for (const W& w : table) {
    if (!(parts & (1u << static_cast<int>(w.part)))) continue;
    if (r < w.weight) return w.part;
    r -= w.weight;
  }
  return Part::None;
}

// Hand patterns over the eight eighths of a bar (bit set: right lane) for notes whose lane the
// melody does not decide; one per phrase, so a phrase repeats a figure the player can learn.
// Every figure also changes hands on the beats (its even bits), so that a phrase of notes on
// the beat does not stay in one lane.
const uint8_t kHandPatterns[8] = {0b01011010, 0b11001100, 0b11110000, 0b10010110,
                                  0b01101100, 0b10100101, 0b11100100, 0b00110011};

}  // namespace

Chart ChartBuilder::Build(const Song& song, const SongInfo& info, int difficulty) {
  const bool tutorial = info.number == 0;
  const bool hard = difficulty >= 2;
  Chart chart;
  chart.clip = song.name;
  chart.totalSamples = song.totalFrames;
  if (song.sections.empty()) return chart;

  const int64_t step = song.stepSamples;
  const int64_t firstBeat = song.sections.front().start;
  const int64_t firstAllowed = kSongSampleRate;
  const int64_t musicEnd = song.totalFrames - 2 * kSongSampleRate + 1;
  // How much the chart asks of the reader, 0 (gentlest) to 1: syncopation, ghost notes and
  // fills come in as it rises.
  const double level = std::clamp((info.stars - 2) / 8.0, 0.0, 1.0) * (hard ? 1.0 : 0.6);
  // Same-lane spacing: the hardest window on hard charts, wider on easy ones and easy songs.
  int64_t laneGap =
      hard ? (info.stars <= 4 ? kSongSampleRate * 180 / 1000 : kMinLaneGap) : kSongSampleRate * 240 / 1000;
  laneGap = std::max(laneGap, kMinLaneGap);
  const int64_t crossGap = hard ? kSongSampleRate * 60 / 1000 : kSongSampleRate * 140 / 1000;
  const int holdSteps = hard ? 3 : 4;
  const int64_t holdMin = hard ? kSongSampleRate * 3 / 10 : kSongSampleRate * 45 / 100;

  auto sectionIndex = [&](int64_t s) -> int {
    int found = -1;
    for (size_t i = 0; i < song.sections.size(); ++i) {
      if (song.sections[i].start <= s) found = static_cast<int>(i);
    }
    return found;
  };
  // A phrase is two bars. Its identity names the music it carries, so that a chorus that comes
  // back is charted as it was the first time: verses and choruses alternate a call and an
  // answer phrase over the same chords and drums; intros, breaks and outros are their own. A bar
  // has an identity too: its place in the phrase, and whether it carries a fill or ends the
  // section (a cadence), which are the only bars that differ between repeats.
  std::set<int64_t> fillBars;
  for (const SongEvent& e : song.events) {
    if (!(e.flags & kFill)) continue;
    const int si = sectionIndex(e.start);
    if (si < 0) continue;
    const SongSection& sec = song.sections[static_cast<size_t>(si)];
    fillBars.insert(sec.start + (e.start - sec.start) / (16 * step) * 16 * step);
  }
  struct Phrase {
    int64_t id = 0;     // the phrase: which part it follows, its hand figure
    int64_t bar = 0;    // the bar: chance choices
    int64_t start = 0;  // the bar's first sample
  };
  auto phraseOf = [&](int si, int64_t s) {
    const SongSection& sec = song.sections[static_cast<size_t>(si)];
    const int b = static_cast<int>((s - sec.start) / (16 * step));
    const int64_t kind = static_cast<int64_t>(sec.kind);
    Phrase ph;
    ph.start = sec.start + static_cast<int64_t>(b) * 16 * step;
    if (sec.kind == SectionKind::Verse || sec.kind == SectionKind::Chorus) {
      ph.id = kind * 1000 + (b / 2) % 2;
      ph.bar = kind * 1000 + 100 + (b % 4) * 4 + (b == sec.bars - 1 ? 2 : 0) + (fillBars.count(ph.start) ? 1 : 0);
    } else {
      ph.id = kind * 1000 + 200 + sec.bars * 20 + b / 2;
      ph.bar = kind * 1000 + 600 + sec.bars * 20 + b;
    }
    return ph;
  };
  // Choices made by chance depend on the bar's identity and the place in it, never on the
  // absolute time.
  const int64_t seedPart = static_cast<int64_t>(song.seed % 1000003);
  auto chance = [&](const Phrase& ph, int64_t at, int salt) {
    return Hash(((seedPart * 7919 + ph.bar) * 1000003 + (at - ph.start)) * 31 + salt);
  };

  // The parts heard in each phrase, then the part each phrase follows.
  std::map<int64_t, uint32_t> partsIn;
  std::map<int64_t, SectionKind> kindOf;
  for (const SongEvent& e : song.events) {
    const int sec = sectionIndex(e.start);
    const Part part = PartOf(e.voice);
    if (sec < 0 || part == Part::None || (e.flags & kEcho)) continue;
    const int64_t id = phraseOf(sec, e.start).id;
    partsIn[id] |= 1u << static_cast<int>(part);
    kindOf[id] = song.sections[static_cast<size_t>(sec)].kind;
  }
  std::map<int64_t, Part> focus;
  for (const auto& [id, parts] : partsIn) {
    focus[id] = FocusFor(kindOf[id], parts, Hash((seedPart * 7919 + id) * 31 + difficulty));
  }

  // Samples where a drum or hat starts: a pitched note that begins with one is always heard.
  std::set<int64_t> drumHits;
  for (const SongEvent& e : song.events) {
    if (e.voice <= Voice::Crash) drumHits.insert(e.start);
  }
  // A pitched note is heard as a new note when it changes pitch, when nothing of its voice
  // still sounds, or when a drum marks it; a repeat tied into a sounding note is not charted.
  std::map<Voice, std::pair<int64_t, int>> lastOf;  // voice -> (end of its latest note, pitch)
  auto heard = [&](const SongEvent& e) {
    auto it = lastOf.find(e.voice);
    const bool fresh = it == lastOf.end() || it->second.second != e.pitch || it->second.first + step < e.start;
    int64_t& end = lastOf[e.voice].first;
    end = std::max(fresh ? 0 : end, e.start + e.length);
    lastOf[e.voice].second = e.pitch;
    return fresh || drumHits.count(e.start) > 0;
  };

  // Best candidate per onset sample; spare ones (hats and ghost notes the chart's level leaves
  // out) only fill what would otherwise be a long wait.
  std::map<int64_t, Candidate> byStart, spare;
  int prevLead = -1, leadLane = 1, prevBass = -1, bassLane = 1, prevArp = -1, arpLane = 1, chordLane = 1, fillLane = 1;
  int64_t lastChordStart = -1, lastFill = -1;
  for (const SongEvent& e : song.events) {
    if (e.flags & kEcho) continue;
    const bool pitched = e.voice == Voice::Bass || e.voice == Voice::Lead || e.voice == Voice::Arp;
    if (pitched && !heard(e)) continue;
    // Backing parts under the lead are charted where a drum or hat marks their note.
    const bool backing = e.voice == Voice::Bass || e.voice == Voice::Arp || e.voice == Voice::Chord;
    if (backing && !drumHits.count(e.start) && !tutorial) continue;
    if (e.start < firstAllowed || e.start > musicEnd) continue;
    const int si = sectionIndex(e.start);
    if (si < 0) continue;
    const SongSection* sec = &song.sections[static_cast<size_t>(si)];
    const int64_t stepIdx = (e.start - sec->start + step / 2) / step;
    const int inBar = static_cast<int>(stepIdx % 16);
    const Phrase ph = phraseOf(si, e.start);
    const Part part = PartOf(e.voice);
    const bool focused = part != Part::None && focus[ph.id] == part;
    const uint8_t hand = kHandPatterns[Hash((ph.id + 17) * 131 + seedPart) % 8];
    const int handLane = 1 + ((hand >> ((inBar / 2) % 8)) & 1);
    // Gentle charts keep to the beats; syncopation comes in with the level.
    int metric = inBar == 0 ? 30 : inBar % 8 == 0 ? 20 : inBar % 4 == 0 ? 12 : inBar % 2 == 0 ? 4 : 0;
    metric = static_cast<int>(metric * (1.3 - level));
    if (inBar % 2 == 1)
      metric -= static_cast<int>(45 * (1.0 - level));
    else if (inBar % 4 == 2)
      metric -= static_cast<int>(15 * (1.0 - level));
    int sectionBias = sec->kind == SectionKind::Chorus                                       ? 10
                      : (sec->kind == SectionKind::Intro || sec->kind == SectionKind::Outro) ? -15
                      : sec->kind == SectionKind::Break                                      ? -8
                                                                                             : 0;
    Candidate c;
    c.start = e.start;
    c.end = e.start;
    bool use = false, reserve = false;
    int base = 0;
    auto contour = [](int pitch, int& prev, int& lane) {
      lane = pitch > prev ? 2 : (pitch < prev ? 1 : lane);
      prev = pitch;
      return lane;
    };
    switch (e.voice) {
      case Voice::Crash:
        // Accents are notes for both lanes; the easier chart keeps those that open a section or
        // a chorus's four-bar half (so that a chorus reads the same from either half).
        if ((e.flags & kAccent) && !tutorial &&
            (hard || (e.start - sec->start) % (64 * step) == 0 || e.start >= musicEnd - step)) {
          c.weight = 1000;
          c.accent = true;
          use = true;
        }
        break;
      case Voice::Lead: {
        if (tutorial) break;
        // The lanes follow the motif's line, which is the same each time the phrase comes back.
        const int line = 64 + e.figure;
        const bool still = line == prevLead;
        c.lane = contour(line, prevLead, leadLane);
        if (still && !focused) c.lane = handLane;
        base = 60;
        if (e.length >= holdSteps * step - step / 2 && e.length >= holdMin) {
          // Long notes are sometimes let go a quarter early, on a step, so held notes vary in
          // length; an answer phrase lets go where its call held on, a chorus where a verse did.
          const int64_t part = (e.length * 3 / 4 + step / 2) / step * step;
          const bool early =
              part >= kSongSampleRate * 3 / 10 && part >= 2 * step &&
              ((chance(ph, e.start, 1) % 3 == 0) != (ph.id % 2 == 1)) != (sec->kind == SectionKind::Chorus);
          c.end = e.start + (early ? part : e.length);
          base += 8;
        }
        use = true;
        break;
      }
      case Voice::Snare:
      case Voice::Clap:
        if (tutorial) break;
        if (e.flags & kFill) {
          // A fill alternates hands, from where the phrase's figure leaves off.
          if (e.start - lastFill > 4 * step)
            fillLane = handLane;
          else
            fillLane = 3 - fillLane;
          lastFill = e.start;
          c.lane = fillLane;
          base = 40 + static_cast<int>(40 * level);
          if (!hard && inBar % 2 == 1) {
            reserve = true;
            break;
          }
        } else {
          c.lane = handLane;
          base = 50;
          if (e.velocity < 60) {
            base -= 22;
            if (level < 0.45) {  // ghost notes only for practised readers
              reserve = true;
              break;
            }
          }
        }
        use = true;
        break;
      case Voice::Kick: {
        if (tutorial && inBar % (hard ? 4 : 8) != 0) break;
        c.lane = tutorial ? static_cast<int>(1 + (stepIdx / (hard ? 4 : 8)) % 2) : handLane;
        base = tutorial ? 100 : 40;
        // An intro gets its beats, softly: every beat on the harder chart, every half bar on
        // the easier, so the first note comes at once.
        if (!tutorial && sec->kind == SectionKind::Intro && inBar % (hard && info.stars >= 4 ? 4 : 8) == 0) {
          c.weight = 900;
          c.lane = static_cast<int>(1 + (stepIdx / 8) % 2);
        }
        use = true;
        break;
      }
      case Voice::Bass:
        if (tutorial) break;
        c.lane = contour(e.pitch, prevBass, bassLane);
        if (e.pitch == prevBass) c.lane = handLane;
        base = 30;
        if (hard && e.length >= 4 * step - step / 2 && e.length >= holdMin) {
          const int64_t half = std::max<int64_t>(2, (e.length / 2 + step / 2) / step) * step;
          c.end = e.start + (chance(ph, e.start, 2) % 3 == 0 ? half : e.length);
          base += 6;
        }
        use = true;
        break;
      case Voice::HatClosed:
      case Voice::HatOpen:
        // The hats fill in the densest charts, for readers who stream (sooner in slow songs,
        // whose hats are far apart).
        if (tutorial) break;
        c.lane = handLane;
        base = 12;
        if (level < (song.bpmTimes100 < 10000 ? 0.3 : 0.6) || e.velocity < 50) {
          reserve = true;
          break;
        }
        use = true;
        break;
      case Voice::Arp:
        if (tutorial) break;
        c.lane = contour(e.pitch, prevArp, arpLane);
        base = 20;
        use = true;
        break;
      case Voice::Chord:
        if (e.start == lastChordStart) break;
        lastChordStart = e.start;
        if (tutorial) {
          // The tutorial's break is charted only to keep its players from waiting.
          if (sec->kind == SectionKind::Break && inBar == 0) {
            chordLane = 3 - chordLane;
            c.lane = chordLane;
            base = 50;
            reserve = true;
          }
          break;
        }
        if (sec->kind == SectionKind::Break) {
          if (inBar != 0) break;
          // Pads of the break are held for a varied share of the bar.
          static const int kHeld[4] = {8, 12, 16, 6};
          chordLane = 3 - chordLane;
          c.lane = chordLane;
          c.end = e.start + std::min<int64_t>(e.length, kHeld[chance(ph, e.start, 3) % 4] * step - step / 2);
          base = 58;
        } else {
          c.lane = handLane;
          base = 25;
          if (e.length >= 6 * step && e.length >= holdMin) {
            // Held for a varied share of the chord, at least as long as a held note can be.
            static const int kHeld[4] = {16, 8, 12, 6};
            const int64_t held = kHeld[chance(ph, e.start, 5) % 4] * step - step / 2;
            c.end = e.start + std::min<int64_t>(e.length, std::max(held, holdMin));
          }
        }
        use = true;
        break;
      default:
        break;
    }
    if (!use && !reserve) continue;
    if (!c.accent && c.weight == 0) c.weight = base + metric + sectionBias + (focused ? 35 : 0);
    c.weight += static_cast<int>(chance(ph, c.start, 4) % 8);
    std::map<int64_t, Candidate>& into = use ? byStart : spare;
    auto it = into.find(c.start);
    if (it == into.end() || it->second.weight < c.weight) into[c.start] = c;
  }
  for (const auto& [s, c] : byStart) spare.erase(s);

  std::vector<Candidate> cands;
  for (auto& [s, c] : byStart) cands.push_back(c);
  std::stable_sort(cands.begin(), cands.end(),
                   [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });

  const double seconds = static_cast<double>(musicEnd - firstAllowed) / kSongSampleRate;
  size_t target = static_cast<size_t>(TargetDensity(info.stars, difficulty, tutorial) * seconds);
  if (!hard && !tutorial) {
    // The easier chart always stays clearly below what the harder one could place.
    const Chart harder = Build(song, info, 2);
    target = std::min(target, (harder.taps.size() + harder.holds.size()) * 3 / 4);
  }
  // No two seconds ask for more than the rating's peak.
  const int64_t window = 2 * kSongSampleRate;
  const size_t peak = static_cast<size_t>(PeakDensity(info.stars, difficulty, tutorial) * 2.0 + 0.5);
  std::set<int64_t> starts;
  auto crowded = [&](int64_t s) {
    auto countIn = [&](int64_t from) {
      return static_cast<size_t>(std::distance(starts.lower_bound(from), starts.lower_bound(from + window)));
    };
    if (countIn(s) + 1 > peak) return true;
    for (auto it = starts.lower_bound(s - window + 1); it != starts.end() && *it <= s; ++it) {
      if (countIn(*it) + 1 > peak) return true;
    }
    return false;
  };

  LaneSpans lanes[2];
  LaneSpans held;  // every held note, of both lanes: one hold at a time
  size_t placed = 0;
  // Places a note for the candidate, in its lane or else the other one; false when neither fits.
  auto place = [&](const Candidate& c, bool asTap) {
    const int64_t end = asTap || !held.Free(c.start, c.end, crossGap) ? c.start : c.end;
    const bool hold = end > c.start;
    if (c.accent) {
      if (!lanes[0].Free(c.start, c.start, laneGap) || !lanes[1].Free(c.start, c.start, laneGap)) return false;
      lanes[0].Add(c.start, c.start);
      lanes[1].Add(c.start, c.start);
      chart.taps.push_back({c.start, c.start, 11});
      starts.insert(c.start);
      ++placed;
      return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int lane = attempt == 0 ? c.lane : 3 - c.lane;
      LaneSpans& own = lanes[lane - 1];
      LaneSpans& other = lanes[2 - lane];
      if (!own.Free(c.start, end, laneGap)) continue;
      // Easy charts hold one thing at a time; hard ones may ask for taps beside a hold.
      if (hard ? !other.NoEdgeNear(c.start, crossGap) : !other.Free(c.start, hold ? end : c.start, crossGap)) continue;
      own.Add(c.start, end);
      if (!hard && hold) other.Add(c.start, end);
      if (hold) held.Add(c.start, end);
      if (hold)
        chart.holds.push_back({c.start, end, lane});
      else
        chart.taps.push_back({c.start, c.start, lane});
      starts.insert(c.start);
      ++placed;
      return true;
    }
    return false;
  };
  // By weight, down to the target; a class of equal weight is taken whole, so that music that
  // repeats is charted the same way each time.
  int lastWeight = INT32_MAX;
  for (const Candidate& c : cands) {
    if (placed >= target && !c.accent && c.weight < lastWeight) break;
    if (!c.accent && crowded(c.start)) continue;
    if (place(c, false)) lastWeight = c.weight;
  }

  // No long wait: the first note soon after the first beat, and no long stretch without a note.
  // Each gap gets the candidate nearest its middle (spare ones too), as a tap.
  {
    std::vector<Candidate> pool;
    for (const auto* m : {&byStart, &spare}) {
      for (const auto& [s, c] : *m) pool.push_back(c);
    }
    std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) { return a.start < b.start; });
    // Well inside the longest wait allowed, and never more than two bars.
    const int64_t maxGap = std::min((hard ? kMaxGapHard : kMaxGapEasy) * 2 / 3, 32 * step);
    const int64_t firstBy = firstBeat + kMaxFirstNote * 5 / 6;
    std::set<int64_t> unfillable;  // gaps (by their start) where nothing is heard to chart
    for (int round = 0; round < 256; ++round) {
      // Notes as spans, in time order.
      std::vector<std::pair<int64_t, int64_t>> spans;
      for (const auto* list : {&chart.taps, &chart.holds}) {
        for (const ChartEvent& e : *list) spans.push_back({e.start, e.end});
      }
      std::sort(spans.begin(), spans.end());
      int64_t gapFrom = -1, gapTo = -1;
      const bool first = (spans.empty() || spans.front().first > firstBy) && !unfillable.count(-1);
      if (first) {
        gapFrom = firstAllowed - laneGap;
        gapTo = std::min(firstBy, spans.empty() ? musicEnd : spans.front().first);
      } else {
        int64_t reach = spans.front().second;
        for (size_t i = 1; i <= spans.size() && gapFrom < 0; ++i) {
          const int64_t next = i < spans.size() ? spans[i].first : musicEnd;
          if (next - reach > maxGap && !unfillable.count(reach)) gapFrom = reach, gapTo = next;
          if (i < spans.size()) reach = std::max(reach, spans[i].second);
        }
      }
      if (gapFrom < 0) break;
      // The candidate nearest the middle of the gap (for the first note: the earliest) that fits.
      const int64_t mid = first ? gapFrom : (gapFrom + gapTo) / 2;
      std::vector<const Candidate*> inGap;
      for (const Candidate& c : pool) {
        if (c.start > gapFrom + laneGap && c.start + laneGap < gapTo + (first ? laneGap : 0)) inGap.push_back(&c);
      }
      std::sort(inGap.begin(), inGap.end(), [&](const Candidate* a, const Candidate* b) {
        const int64_t da = std::llabs(a->start - mid), db = std::llabs(b->start - mid);
        return da != db ? da < db : a->start < b->start;
      });
      bool filled = false;
      for (const Candidate* c : inGap) {
        Candidate tap = *c;
        tap.accent = false;
        if (place(tap, true)) {
          filled = true;
          break;
        }
      }
      if (!filled) unfillable.insert(first ? -1 : gapFrom);
    }
  }
  auto byTime = [](const ChartEvent& a, const ChartEvent& b) { return a.start < b.start; };
  std::sort(chart.taps.begin(), chart.taps.end(), byTime);
  std::sort(chart.holds.begin(), chart.holds.end(), byTime);
  // Held notes of one length only read as one gesture: then every other one lets go a quarter
  // early (shortening never crowds a lane).
  std::set<int64_t> lengths;
  for (const ChartEvent& h : chart.holds) lengths.insert((h.end - h.start + step / 2) / step);
  if (chart.holds.size() >= 2 && lengths.size() == 1) {
    for (size_t i = 1; i < chart.holds.size(); i += 2) {
      ChartEvent& h = chart.holds[i];
      const int64_t part = std::max<int64_t>((h.end - h.start) * 3 / 4 / step * step, 2 * step);
      if (part < h.end - h.start && part >= holdMin * 2 / 3) h.end = h.start + part;
    }
  }
  return chart;
}

std::string ChartBuilder::ToJson(const Chart& chart) {
  std::string out;
  out += "{\n  \"format\": 1,\n  \"clip\": \"" + chart.clip + "\",\n";
  out += "  \"sampleRate\": " + std::to_string(kSongSampleRate) + ",\n";
  out += "  \"totalSamples\": " + std::to_string(chart.totalSamples) + ",\n";
  out += "  \"tracks\": [\n";
  auto track = [&](const char* name, const std::vector<ChartEvent>& events, bool last) {
    out += "    { \"name\": \"" + std::string(name) + "\", \"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
      out += i == 0 ? "\n      " : ",\n      ";
      out += "[" + std::to_string(events[i].start) + ", " + std::to_string(events[i].end) + ", " +
             std::to_string(events[i].payload) + "]";
    }
    out += events.empty() ? "] }" : "\n    ] }";
    out += last ? "\n" : ",\n";
  };
  track("Elect", chart.taps, chart.holds.empty());
  if (!chart.holds.empty()) track("long", chart.holds, true);
  out += "  ]\n}\n";
  return out;
}
