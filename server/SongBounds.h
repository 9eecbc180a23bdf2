#pragma once
// What a board may hold, from the game's own resources: the song table ("music.txt") and the
// charts ("Chartbook/<resource><1|2>.json") of the folder the game reads (--res-dir). A board
// exists for a song of the table that has a chart; its highest possible score is the notes of
// its larger chart (taps and held notes) times the best note's points at the fastest speed.
// The level rank score is the only one sent to a board (also after an endless play), so no
// endless bound is needed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class SongBounds {
 public:
  // Points of a super perfect note, and the largest speed multiplier (speed 1.2).
  static constexpr int kTopGradePoints = 80;
  static constexpr double kLargestSpeedMultiplier = 1.1;
  static int64_t MaxNotePoints() { return int64_t(kTopGradePoints * kLargestSpeedMultiplier); }

  // Reads the folder; nothing (and `error`) when the song table cannot be read or holds no
  // song with a chart. `log` hears of each song whose charts cannot be read.
  static std::optional<SongBounds> Load(const std::string& resDir, std::string& error,
                                        const std::function<void(const std::string&)>& log = {});
  // The largest score of the song's board; nothing when there is no such board.
  std::optional<int64_t> MaxScore(int song) const;
  size_t size() const { return max_.size(); }

  // The note count of a chart text ("Elect" and "long" events); nothing when malformed.
  static std::optional<int64_t> CountNotes(const std::string& chartText);

 private:
  std::map<int, int64_t> max_;
};
