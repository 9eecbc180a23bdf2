/*
 * Reads note charts from JSON resources and refuses any that is malformed or does not match its
 * audio clip. LoadForClip calls Load, which finds and reads the file and hands the text to Parse;
 * a failure at any stage comes back as null. The two loaders log the reason, while Parse only
 * passes it back through its error argument. Inside Parse a failed check throws, so the chart is
 * built only after the whole document has passed and no half-filled chart gets out.
 */
#include "engine/rhythm/NoteChart.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"

namespace {
using json = nlohmann::json;

// Carries the reason from a failed check up to the handlers in Parse. It does not derive from
// std::exception, so it needs a catch of its own.
struct Fault {
  std::string what;
};

// The reference points into obj, so the parsed document must outlive it. A field present with a
// null value is returned like any other; checking the type is left to the caller.
const json& Field(const json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) throw Fault{std::string("missing field \"") + key + "\""};
  return *it;
}

// Refuses rather than converts: 3.0 is stored as a float and fails, and 3000000000 is reported as
// out of range instead of wrapping to -1294967296.
int Integer(const json& v, const std::string& what) {
  if (!v.is_number_integer()) throw Fault{what + " is not an integer"};
  // Unsigned values are compared as uint64_t, because one above the int64_t maximum would turn
  // negative if read as signed and could slip past the upper bound.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) throw Fault{what + " is out of range"};
    return int(v.get<uint64_t>());
  }
  const int64_t x = v.get<int64_t>();
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    throw Fault{what + " is out of range"};
  return int(x);
}
}  // namespace

NoteChart::NoteChart(std::string name, std::string clip, int sampleRate, int totalSamples,
                     std::vector<NoteTrack> tracks)
    : name_(std::move(name)),
      clip_(std::move(clip)),
      sampleRate_(sampleRate),
      totalSamples_(totalSamples),
      tracks_(std::move(tracks)) {}

// The pointer leads into the chart's own track list, so it must not be used after the chart is
// gone.
const NoteTrack* NoteChart::GetTrack(std::string_view trackName) const {
  for (const auto& t : tracks_)
    if (t.name == trackName) return &t;
  return nullptr;
}

const std::vector<NoteEvent>& NoteChart::GetEvents(std::string_view trackName) const {
  // Gives unknown names something to refer to that outlives the call. A caller that must tell a
  // missing track from an empty one has to use GetTrack.
  static const std::vector<NoteEvent> none;
  const NoteTrack* t = GetTrack(trackName);
  return t ? t->events : none;
}

size_t NoteChart::eventCount() const {
  size_t n = 0;
  for (const auto& t : tracks_) n += t.events.size();
  return n;
}

// Writes error only on failure, and it may be null. The source text serves both as the prefix of
// messages and as the name of the finished chart.
std::shared_ptr<NoteChart> NoteChart::Parse(std::string_view text, const std::string& source, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<NoteChart> {
    if (error) *error = "chart " + source + ": " + why;
    return nullptr;
  };
  // The last argument turns off parse exceptions, so bad syntax yields a discarded value, tested
  // next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  try {
    const int format = Integer(Field(doc, "format"), "\"format\"");
    if (format != 1) throw Fault{"unknown format " + std::to_string(format)};
    const json& clip = Field(doc, "clip");
    if (!clip.is_string() || clip.get_ref<const std::string&>().empty()) throw Fault{"\"clip\" is not a name"};
    const int rate = Integer(Field(doc, "sampleRate"), "\"sampleRate\"");
    if (rate < NoteChart::kMinSampleRate || rate > NoteChart::kMaxSampleRate)
      throw Fault{"\"sampleRate\" " + std::to_string(rate) + " is not between " +
                  std::to_string(NoteChart::kMinSampleRate) + " and " + std::to_string(NoteChart::kMaxSampleRate)};
    const int total = Integer(Field(doc, "totalSamples"), "\"totalSamples\"");
    // Zero is accepted; the bounds check below then lets through only events at [0, 0].
    if (total < 0) throw Fault{"\"totalSamples\" is negative"};
    const json& tracksJson = Field(doc, "tracks");
    if (!tracksJson.is_array()) throw Fault{"\"tracks\" is not a list"};
    std::vector<NoteTrack> tracks;
    tracks.reserve(tracksJson.size());
    std::set<std::string> names;
    for (size_t ti = 0; ti < tracksJson.size(); ++ti) {
      const json& t = tracksJson[ti];
      const std::string where = "track " + std::to_string(ti);
      if (!t.is_object()) throw Fault{where + " is not an object"};
      const json& name = Field(t, "name");
      if (!name.is_string()) throw Fault{where + ": \"name\" is not a string"};
      NoteTrack track;
      track.name = name.get<std::string>();
      if (!names.insert(track.name).second) throw Fault{"two tracks are named \"" + track.name + "\""};
      const json& events = Field(t, "events");
      if (!events.is_array()) throw Fault{"track \"" + track.name + "\": \"events\" is not a list"};
      track.events.reserve(events.size());
      for (size_t ei = 0; ei < events.size(); ++ei) {
        const json& e = events[ei];
        const std::string at = "track \"" + track.name + "\" event " + std::to_string(ei);
        if (!e.is_array() || e.size() != 3) throw Fault{at + " is not [startSample, endSample, payload]"};
        NoteEvent ev;
        ev.startSample = Integer(e[0], at + " start");
        ev.endSample = Integer(e[1], at + " end");
        ev.payload = Integer(e[2], at + " payload");
        // With start known not to exceed end, the next check needs only one bound for each. With a
        // total of 1000, [0, 1000] and the zero-length [5, 5] pass, while [990, 1001] is refused.
        if (ev.startSample > ev.endSample)
          throw Fault{at + ": start " + std::to_string(ev.startSample) + " is after end " +
                      std::to_string(ev.endSample)};
        if (ev.startSample < 0 || ev.endSample > total)
          throw Fault{at + ": [" + std::to_string(ev.startSample) + ", " + std::to_string(ev.endSample) +
                      "] lies outside the clip (0 .. " + std::to_string(total) + ")"};
        // Events keep the order of the file; they are neither sorted nor checked for overlap.
        track.events.push_back(ev);
      }
      tracks.push_back(std::move(track));
    }
    return std::make_shared<NoteChart>(source, clip.get<std::string>(), rate, total, std::move(tracks));
  } catch (const Fault& f) {
    return fail(f.what);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

std::shared_ptr<NoteChart> NoteChart::Load(const std::string& name) {
  auto file = Resources::FindFile(name, {".json"});
  if (!file) {
    Log::Error("NoteChart: no chart " + name + " (" + name + ".json under " + Resources::Root() + ")");
    return nullptr;
  }
  std::string why;
  const std::optional<std::string> text = RegularFile::Read(*file, RegularFile::kDefaultMaxBytes, &why);
  if (!text) {
    Log::Error("NoteChart: cannot read " + *file + ": " + why);
    return nullptr;
  }
  std::string error;
  auto chart = Parse(*text, name, &error);
  if (!chart) Log::Error("NoteChart: " + error);
  return chart;
}

std::shared_ptr<NoteChart> NoteChart::LoadForClip(const std::string& name, const std::string& clipName) {
  auto chart = Load(name);
  if (!chart) return nullptr;
  if (chart->clipName() != clipName) {
    Log::Error("NoteChart: chart " + name + " is timed for clip " + chart->clipName() + ", not for " + clipName +
               "; the chart is not played");
    return nullptr;
  }
  auto clip = AudioClips::Get(clipName);
  if (!clip) {
    Log::Error("NoteChart: chart " + name + " names clip " + clipName +
               ", which is not there; the chart is not played");
    return nullptr;
  }
  // Event times are counted in samples, so the rates must be equal: sample 44100 falls at 1 s at
  // 44100 Hz but at about 0.92 s at 48000 Hz.
  if (clip->frequency() != chart->sampleRate()) {
    Log::Error("NoteChart: chart " + name + " is timed at " + std::to_string(chart->sampleRate()) + " Hz but clip " +
               clipName + " plays at " + std::to_string(clip->frequency()) + " Hz; the chart is not played");
    return nullptr;
  }
  return chart;
}
