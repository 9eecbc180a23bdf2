#pragma once
// The game's song list: 152 original songs plus the tutorial song "beat". Everything here is
// derived deterministically from fixed word lists and seeds, so the song table text, the charts
// and the audio rendered at run time all agree.
#include <cstdint>
#include <string>
#include <vector>

struct SongInfo {
  int number = 0;           // 1..152; 0 for the tutorial song
  std::string title;        // shown to the player
  std::string resource;     // lowercase ascii: cover, preview clip and chart name
  int stars = 2;            // 2..10: star count and difficulty rating
  int previewSecond = 0;    // where the preview starts (first chorus)
  int scene = 1;            // 1..3: scenery of the play scene
  int effect = 1;           // 1..3: timed scenery effect
  int effectSecond = 0;     // second of the song at which the effect switches on
  int starThreshold = 0;    // stars needed when unlockType is 1
  int unlockType = 1;       // 1 stars, 2 trial plays with videos, 3 coins
  uint64_t seed = 0;        // composition seed
  int64_t totalFrames = 0;  // the composed song's length in frames (0: not known without composing)
};

class SongCatalog {
 public:
  static constexpr int kSongCount = 152;
  static constexpr const char* kTutorialName = "beat";

  // The catalog, built on first use (thread-safe). Entry 0 is the tutorial; entries 1..152 are
  // the songs in table order.
  static const SongCatalog& Get();

  const std::vector<SongInfo>& Songs() const { return songs_; }
  // Null when no song has this resource name.
  const SongInfo* Find(const std::string& resource) const;
  // The text resource "music": a header line and one line per song, 10 fields, no quoting.
  std::string TableText() const;

  // Stars a song of this rating awards when both of its difficulties are graded "S".
  static int StarsAtGradeS(int rating);

 private:
  SongCatalog();
  std::vector<SongInfo> songs_;
};
