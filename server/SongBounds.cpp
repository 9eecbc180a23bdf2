/*
 * Works out the highest score each song can reach from the game's own resource files. Load walks
 * the song table, counts the notes in up to two charts per song and stores the larger count times
 * MaxNotePoints() under the table row number. MaxScore then answers from that map, so the row
 * number serves as the song's id.
 */
#include "server/SongBounds.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A song's resource name as the game accepts it: a plain file name.
bool PlainName(const std::string& s) {
  // The name becomes part of a file path, so a separator could lead out of the Chartbook folder.
  // Bytes of UTF-8 names pass, being read as unsigned.
  if (s.empty() || s == "." || s == "..") return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) return false;
  return true;
}
}  // namespace

std::optional<int64_t> SongBounds::CountNotes(const std::string& chartText) {
  // With exceptions off, malformed text gives a discarded value, which is no object and so returns
  // nothing.
  const nlohmann::json chart = nlohmann::json::parse(chartText, nullptr, false);
  if (!chart.is_object()) return std::nullopt;
  auto tracks = chart.find("tracks");
  if (tracks == chart.end() || !tracks->is_array()) return std::nullopt;
  int64_t notes = 0;
  for (const auto& t : *tracks) {
    if (!t.is_object() || !t.contains("name") || !t.contains("events") || !t["events"].is_array())
      return std::nullopt;
    // Other tracks must be well formed but add nothing: 120 "Elect" and 30 "long" events give 150.
    if (t["name"] == "Elect" || t["name"] == "long") notes += int64_t(t["events"].size());
  }
  return notes;
}

std::optional<SongBounds> SongBounds::Load(const std::string& resDir, std::string& error,
                                           const std::function<void(const std::string&)>& log) {
  auto table = ReadFile(resDir + "/music.txt");
  if (!table) table = ReadFile(resDir + "/music");
  if (!table) {
    error = "cannot read the song table " + resDir + "/music.txt";
    return std::nullopt;
  }
  SongBounds bounds;
  std::istringstream lines(*table);
  std::string line;
  // Skipped rows still advance the number, so one bad row does not shift the ids after it.
  for (int row = 0; std::getline(lines, line); ++row) {
    if (row == 0) continue;  // the header
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string f; std::getline(split, f, ',');) fields.push_back(f);
    if (fields.size() < 3 || !PlainName(fields[2])) continue;
    // -1 marks a song with no usable chart, which gets no entry; a chart with 0 notes still gets
    // one, with maximum 0.
    int64_t notes = -1;
    for (const char* diff : {"1", "2"}) {
      auto chart = ReadFile(resDir + "/Chartbook/" + fields[2] + diff + ".json");
      if (!chart) continue;
      const auto n = CountNotes(*chart);
      if (!n) {
        if (log) log("song " + std::to_string(row) + ": chart " + fields[2] + diff + " is malformed; skipped");
        continue;
      }
      // One bound covers both charts: 300 and 450 notes keep 450.
      notes = std::max(notes, *n);
    }
    if (notes >= 0) bounds.max_[row] = notes * MaxNotePoints();
  }
  if (bounds.max_.empty()) {
    error = "no song of " + resDir + "/music.txt has a chart under " + resDir + "/Chartbook";
    return std::nullopt;
  }
  return bounds;
}

std::optional<int64_t> SongBounds::MaxScore(int song) const {
  auto it = max_.find(song);
  if (it == max_.end()) return std::nullopt;
  return it->second;
}
