#pragma once
// A note chart: named tracks of events on the sample timeline of one audio clip.
// Loaded from JSON (docs/chart-format.md) by resource name: "Chartbook/aurora2" reads
// <resource root>/Chartbook/aurora2.json. A malformed file gives null and one error line
// naming the file and the fault. Immutable once loaded; shared between its users.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct NoteEvent {
  int startSample = 0;
  int endSample = 0;
  int payload = 0;
  bool operator==(const NoteEvent&) const = default;
};

struct NoteTrack {
  std::string name;
  std::vector<NoteEvent> events;  // in file order (sorted by start sample)
};

class NoteChart {
 public:
  // The sample rates a chart may be timed at; any other is refused as a malformed chart.
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 384000;

  // The chart resource `name` (without ".json"); null when missing or malformed.
  static std::shared_ptr<NoteChart> Load(const std::string& name);
  // Parses a chart text. On failure returns null and sets `error` (when given) to the reason;
  // `source` names the text in that reason.
  static std::shared_ptr<NoteChart> Parse(std::string_view text, const std::string& source,
                                          std::string* error = nullptr);

  // The chart resource `name`, only if it is timed for the clip `clipName` at that clip's
  // sample rate: a chart whose "clip" names another clip, or whose clip is not there, or whose
  // sample rate is not the clip's, gives null and one error line saying which. A play takes
  // its length and its hit windows from the clip, so any such chart would misjudge the play.
  static std::shared_ptr<NoteChart> LoadForClip(const std::string& name, const std::string& clipName);

  const std::string& name() const { return name_; }
  const std::string& clipName() const { return clip_; }
  int sampleRate() const { return sampleRate_; }
  int totalSamples() const { return totalSamples_; }
  const std::vector<NoteTrack>& tracks() const { return tracks_; }
  // The track of that name, or null.
  const NoteTrack* GetTrack(std::string_view trackName) const;
  // The events of a track (empty when there is no such track).
  const std::vector<NoteEvent>& GetEvents(std::string_view trackName) const;
  size_t eventCount() const;

  // Builds a chart in code (tests, generated content). The caller keeps it valid.
  NoteChart(std::string name, std::string clip, int sampleRate, int totalSamples, std::vector<NoteTrack> tracks);

 private:
  std::string name_;
  std::string clip_;
  int sampleRate_ = 0;
  int totalSamples_ = 0;
  std::vector<NoteTrack> tracks_;
};
