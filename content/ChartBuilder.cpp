#include "content/ChartBuilder.h"

#include <algorithm>
#include <map>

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
  return difficulty == 1 ? 0.55 + 0.14 * stars : 0.9 + 0.3 * stars;
}

Chart ChartBuilder::Build(const Song& song, const SongInfo& info, int difficulty) {
  const bool tutorial = info.number == 0;
  const bool hard = difficulty >= 2;
  Chart chart;
  chart.clip = song.name;
  chart.totalSamples = song.totalFrames;

  const int64_t step = song.stepSamples;
  const int64_t firstAllowed = kSongSampleRate;
  const int64_t musicEnd = song.totalFrames - 2 * kSongSampleRate + 1;
  // Same-lane spacing: the hardest window on hard charts, wider on easy ones and easy songs.
  int64_t laneGap = hard ? (info.stars <= 4 ? kSongSampleRate * 180 / 1000 : kMinLaneGap) : kSongSampleRate * 240 / 1000;
  laneGap = std::max(laneGap, kMinLaneGap);
  const int64_t crossGap = hard ? kSongSampleRate * 60 / 1000 : kSongSampleRate * 140 / 1000;
  const int holdSteps = hard ? 6 : 8;

  auto sectionOf = [&](int64_t s) -> const SongSection* {
    const SongSection* found = nullptr;
    for (const SongSection& sec : song.sections) {
      if (sec.start <= s) found = &sec;
    }
    return found;
  };

  // Best candidate per onset sample.
  std::map<int64_t, Candidate> byStart;
  int prevPitch = -1, leadLane = 1, chordLane = 1;
  int64_t lastChordStart = -1;
  for (const SongEvent& e : song.events) {
    if (e.flags & kEcho) continue;
    if (e.start < firstAllowed || e.start > musicEnd) continue;
    const SongSection* sec = sectionOf(e.start);
    if (!sec) continue;
    const int64_t stepIdx = (e.start - sec->start) / step;
    const int inBar = static_cast<int>(stepIdx % 16);
    int metric = inBar == 0 ? 30 : inBar % 8 == 0 ? 20 : inBar % 4 == 0 ? 12 : inBar % 2 == 0 ? 4 : 0;
    int sectionBias = sec->kind == SectionKind::Chorus ? 10
                      : (sec->kind == SectionKind::Intro || sec->kind == SectionKind::Outro) ? -15
                      : sec->kind == SectionKind::Break ? -8 : 0;
    const int flip = static_cast<int>((sec - song.sections.data()) % 2);
    Candidate c;
    c.start = e.start;
    c.end = e.start;
    bool use = false;
    switch (e.voice) {
      case Voice::Crash:
        if ((e.flags & kAccent) && !tutorial) {
          c.weight = 1000;
          c.accent = true;
          use = true;
        }
        break;
      case Voice::Lead: {
        if (tutorial) break;
        int lane = e.pitch > prevPitch ? 2 : (e.pitch < prevPitch ? 1 : 3 - leadLane);
        prevPitch = e.pitch;
        leadLane = lane;
        c.lane = lane;
        c.weight = 60 + metric + sectionBias;
        if (e.length >= holdSteps * step - step / 2 && e.length >= kSongSampleRate * 3 / 10) {
          c.end = e.start + e.length;
          c.weight += 8;
        }
        use = true;
        break;
      }
      case Voice::Snare:
      case Voice::Clap:
        if (tutorial) break;
        c.lane = 2 - flip;
        c.weight = 50 + metric + sectionBias - (e.velocity < 80 ? 20 : 0);
        use = true;
        break;
      case Voice::Kick:
        if (tutorial && inBar % (hard ? 4 : 8) != 0) break;
        c.lane = tutorial ? static_cast<int>(1 + (stepIdx / (hard ? 4 : 8)) % 2) : 1 + flip;
        c.weight = (tutorial ? 100 : 40) + metric + sectionBias;
        use = true;
        break;
      case Voice::Bass:
      case Voice::Arp:
        if (tutorial) break;
        c.lane = 1 + static_cast<int>(Hash(e.start) % 2);
        c.weight = (e.voice == Voice::Bass ? 30 : 20) + metric + sectionBias;
        use = true;
        break;
      case Voice::Chord:
        if (tutorial || sec->kind != SectionKind::Break || e.start == lastChordStart || inBar != 0) break;
        lastChordStart = e.start;
        chordLane = 3 - chordLane;
        c.lane = chordLane;
        c.end = e.start + std::min<int64_t>(e.length, 8 * step);
        c.weight = 58;
        use = true;
        break;
      default: break;
    }
    if (!use) continue;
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
      if (hold) chart.holds.push_back({c.start, c.end, lane});
      else chart.taps.push_back({c.start, c.start, lane});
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
