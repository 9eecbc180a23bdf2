#include "content/ChartBuilder.h"

#include <algorithm>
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
  const double level = std::clamp((stars - 2) / 8.0, 0.0, 1.0);
  return difficulty == 1 ? 0.8 + 1.3 * level : 1.35 + 3.05 * level;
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
const uint8_t kHandPatterns[8] = {0b10101010, 0b11001100, 0b11110000, 0b10010110,
                                  0b01101100, 0b10100101, 0b11101000, 0b00110011};

}  // namespace

Chart ChartBuilder::Build(const Song& song, const SongInfo& info, int difficulty) {
  const bool tutorial = info.number == 0;
  const bool hard = difficulty >= 2;
  Chart chart;
  chart.clip = song.name;
  chart.totalSamples = song.totalFrames;

  const int64_t step = song.stepSamples;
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
  auto phraseKey = [&](int sec, int64_t s) {
    return static_cast<int64_t>(sec) * 4096 + (s - song.sections[static_cast<size_t>(sec)].start) / (32 * step);
  };

  // The parts heard in each phrase, then the part each phrase follows.
  std::map<int64_t, uint32_t> partsIn;
  for (const SongEvent& e : song.events) {
    const int sec = sectionIndex(e.start);
    const Part part = PartOf(e.voice);
    if (sec < 0 || part == Part::None || (e.flags & kEcho)) continue;
    partsIn[phraseKey(sec, e.start)] |= 1u << static_cast<int>(part);
  }
  std::map<int64_t, Part> focus;
  for (const auto& [key, parts] : partsIn) {
    const SectionKind kind = song.sections[static_cast<size_t>(key / 4096)].kind;
    focus[key] = FocusFor(kind, parts, Hash(static_cast<int64_t>(song.seed % 1000003) * 7919 + key * 31 + difficulty));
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

  // Best candidate per onset sample.
  std::map<int64_t, Candidate> byStart;
  int prevLead = -1, leadLane = 1, prevBass = -1, bassLane = 1, prevArp = -1, arpLane = 1, chordLane = 1, fillLane = 1;
  int64_t lastChordStart = -1, lastFill = -1;
  for (const SongEvent& e : song.events) {
    if (e.flags & kEcho) continue;
    const bool pitched = e.voice == Voice::Bass || e.voice == Voice::Lead || e.voice == Voice::Arp;
    if (pitched && !heard(e)) continue;
    // Backing parts under the lead are charted where a drum or hat marks their note.
    const bool backing = e.voice == Voice::Bass || e.voice == Voice::Arp || e.voice == Voice::Chord;
    if (backing && !drumHits.count(e.start)) continue;
    if (e.start < firstAllowed || e.start > musicEnd) continue;
    const int si = sectionIndex(e.start);
    if (si < 0) continue;
    const SongSection* sec = &song.sections[static_cast<size_t>(si)];
    const int64_t stepIdx = (e.start - sec->start + step / 2) / step;
    const int inBar = static_cast<int>(stepIdx % 16);
    const int64_t key = phraseKey(si, e.start);
    const Part part = PartOf(e.voice);
    const bool focused = part != Part::None && focus[key] == part;
    const uint8_t hand = kHandPatterns[Hash(key * 131 + static_cast<int64_t>(song.seed % 65521)) % 8];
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
    bool use = false;
    int base = 0;
    auto contour = [](int pitch, int& prev, int& lane) {
      lane = pitch > prev ? 2 : (pitch < prev ? 1 : lane);
      prev = pitch;
      return lane;
    };
    switch (e.voice) {
      case Voice::Crash:
        // Accents are notes for both lanes; the easier chart keeps those that open a section.
        if ((e.flags & kAccent) && !tutorial && (hard || e.start == sec->start || e.start >= musicEnd - step)) {
          c.weight = 1000;
          c.accent = true;
          use = true;
        }
        break;
      case Voice::Lead: {
        if (tutorial) break;
        c.lane = contour(e.pitch, prevLead, leadLane);
        if (e.pitch == prevLead && !focused) c.lane = handLane;
        base = 60;
        if (e.length >= holdSteps * step - step / 2 && e.length >= holdMin) {
          // Long notes are sometimes let go a quarter early, on a step, so held notes vary in length.
          const int64_t part = (e.length * 3 / 4 + step / 2) / step * step;
          const bool early = part >= kSongSampleRate * 3 / 10 && part >= 2 * step && Hash(e.start) % 3 == 0;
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
          if (!hard && inBar % 2 == 1) break;
        } else {
          c.lane = 3 - handLane;
          base = 50;
          if (e.velocity < 60) {
            if (level < 0.45) break;  // ghost notes only for practised readers
            base -= 22;
          }
        }
        use = true;
        break;
      case Voice::Kick:
        if (tutorial && inBar % (hard ? 4 : 8) != 0) break;
        c.lane = tutorial ? static_cast<int>(1 + (stepIdx / (hard ? 4 : 8)) % 2) : handLane;
        base = tutorial ? 100 : 40;
        use = true;
        break;
      case Voice::Bass:
        if (tutorial) break;
        c.lane = contour(e.pitch, prevBass, bassLane);
        if (e.pitch == prevBass) c.lane = handLane;
        base = 30;
        if (hard && e.length >= 4 * step - step / 2 && e.length >= holdMin) {
          const int64_t half = std::max<int64_t>(2, (e.length / 2 + step / 2) / step) * step;
          c.end = e.start + (Hash(e.start) % 3 == 0 ? half : e.length);
          base += 6;
        }
        use = true;
        break;
      case Voice::HatClosed:
      case Voice::HatOpen:
        // The hats fill in the densest charts, for readers who stream.
        if (tutorial || level < 0.6 || e.velocity < 50) break;
        c.lane = handLane;
        base = 12;
        use = true;
        break;
      case Voice::Arp:
        if (tutorial) break;
        c.lane = contour(e.pitch, prevArp, arpLane);
        base = 20;
        use = true;
        break;
      case Voice::Chord:
        if (tutorial || e.start == lastChordStart) break;
        lastChordStart = e.start;
        if (sec->kind == SectionKind::Break) {
          if (inBar != 0) break;
          // Pads of the break are held for a varied share of the bar.
          static const int kHeld[4] = {8, 12, 16, 6};
          chordLane = 3 - chordLane;
          c.lane = chordLane;
          c.end = e.start + std::min<int64_t>(e.length, kHeld[Hash(e.start) % 4] * step - step / 2);
          base = 58;
        } else {
          c.lane = handLane;
          base = 25;
          if (e.length >= 6 * step && e.length >= holdMin) {
            c.end = e.start + std::min<int64_t>(e.length, 16 * step - step / 2);
          }
        }
        use = true;
        break;
      default:
        break;
    }
    if (!use) continue;
    if (!c.accent) c.weight = base + metric + sectionBias + (focused ? 35 : 0);
    c.weight += static_cast<int>(Hash(c.start) % 8);
    auto it = byStart.find(c.start);
    if (it == byStart.end() || it->second.weight < c.weight) byStart[c.start] = c;
  }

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

  LaneSpans lanes[2];
  size_t placed = 0;
  for (const Candidate& c : cands) {
    if (placed >= target && !c.accent) break;
    const bool hold = c.end > c.start;
    if (c.accent) {
      if (lanes[0].Free(c.start, c.start, laneGap) && lanes[1].Free(c.start, c.start, laneGap)) {
        lanes[0].Add(c.start, c.start);
        lanes[1].Add(c.start, c.start);
        chart.taps.push_back({c.start, c.start, 11});
        ++placed;
      }
      continue;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int lane = attempt == 0 ? c.lane : 3 - c.lane;
      LaneSpans& own = lanes[lane - 1];
      LaneSpans& other = lanes[2 - lane];
      if (!own.Free(c.start, c.end, laneGap)) continue;
      // Easy charts hold one thing at a time; hard ones may ask for taps beside a hold.
      const int64_t otherEnd = (!hard && hold) ? c.end : c.start;
      if (!other.Free(c.start, otherEnd, crossGap)) continue;
      own.Add(c.start, c.end);
      if (!hard && hold) other.Add(c.start, c.end);
      if (hold)
        chart.holds.push_back({c.start, c.end, lane});
      else
        chart.taps.push_back({c.start, c.start, lane});
      ++placed;
      break;
    }
  }
  auto byTime = [](const ChartEvent& a, const ChartEvent& b) { return a.start < b.start; };
  std::sort(chart.taps.begin(), chart.taps.end(), byTime);
  std::sort(chart.holds.begin(), chart.holds.end(), byTime);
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
