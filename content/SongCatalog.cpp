/*
 * Builds the fixed song list once, on the first Get(), and answers lookups from it. The
 * constructor works in passes whose order matters: titles, stars and seeds come first, then each
 * song is composed to measure its timing, and last the unlock thresholds are summed up from the
 * star ratings. No random source or clock is involved, so the names, seeds and ratings follow from
 * the song number alone.
 */
#include "content/SongCatalog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <set>

#include "content/SongComposer.h"

namespace {

const char* const kFirstWords[40] = {
    "Amber",  "Cobalt",   "Lunar",  "Paper",    "Neon",   "Silent",   "Hollow", "Crystal",  "Golden", "Distant",
    "Quiet",  "Scarlet",  "Frozen", "Wild",     "Silver", "Midnight", "Solar",  "Drifting", "Tiny",   "Endless",
    "Violet", "Coral",    "Static", "Glass",    "Iron",   "Rapid",    "Gentle", "Hidden",   "Faded",  "Bright",
    "Copper", "Northern", "Sleepy", "Restless", "Vivid",  "Secret",   "Jade",   "Ivory",    "Woolen", "Marble"};
const char* const kSecondWords[41] = {"Orbit",     "Lantern", "Harbor",  "Comet",    "Garden",   "Signal",  "Circuit",
                                      "Meadow",    "Engine",  "Parade",  "Tide",     "Compass",  "Canyon",  "Kiosk",
                                      "Pulse",     "Horizon", "Kite",    "Mirror",   "Ember",    "Voltage", "Lagoon",
                                      "Satellite", "Atlas",   "Prism",   "Ribbon",   "Summit",   "Glacier", "Rocket",
                                      "Window",    "Cascade", "Spiral",  "Beacon",   "Reef",     "Arcade",  "Monsoon",
                                      "Pixel",     "Meteor",  "Orchard", "Tramline", "Zeppelin", "Teacup"};

// The SplitMix64 step. Each operation is reversible, so different inputs give different outputs
// and no two songs share a mixed seed.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Keeps letters only, so the joined resource name has no space. The cast to unsigned char is
// needed because isalpha and tolower are undefined for negative values.
std::string Lower(const std::string& a, const std::string& b) {
  std::string out;
  for (char c : a + b) {
    if (std::isalpha(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Star counts: the first three blocks stay gentle; after that the rating climbs to 10 with a
// little variety inside each block.
int StarsFor(int n) {
  static const int kFirst[15] = {2, 2, 3, 2, 3, 3, 2, 3, 4, 3, 3, 4, 4, 3, 4};
  if (n <= 15) return kFirst[n - 1];
  static const int kJitter[5] = {0, -1, 1, 0, -1};
  // Rises from 4 at song 16 to 10 at song 152. Songs 16 to 20 all have base 4 and get the jitters
  // 0, -1, -1, 1, 0, which makes them 4, 3, 3, 5, 4.
  int base = 4 + static_cast<int>(std::lround(6.0 * (n - 16) / 136.0));
  return std::clamp(base + kJitter[(n * 3) % 5], 3, 10);
}

// Unlock types of the four songs after each block opener: trials, coins and stars in turns.
const int kBlockPatterns[6][4] = {{2, 1, 3, 2}, {1, 2, 2, 3}, {2, 3, 1, 2}, {3, 2, 1, 2}, {2, 1, 2, 3}, {1, 3, 2, 2}};

}  // namespace

// Ratings 2 and 3 both earn 1, then each step adds one: 4 earns 2 and 10 earns 8. A rating outside
// 2 to 10 earns nothing.
int SongCatalog::StarsAtGradeS(int rating) {
  if (rating < 2 || rating > 10) return 0;
  return rating <= 3 ? 1 : rating - 2;
}

// The static is initialised once even when threads race here, but the first caller pays for
// composing every song.
const SongCatalog& SongCatalog::Get() {
  static const SongCatalog catalog;
  return catalog;
}

SongCatalog::SongCatalog() {
  // One extra slot holds the tutorial at index 0, so a song's number is also its index.
  songs_.resize(kSongCount + 1);
  SongInfo& tutorial = songs_[0];
  tutorial.number = 0;
  tutorial.title = "First Steps";
  tutorial.resource = kTutorialName;
  tutorial.stars = 2;
  tutorial.seed = 0x5EED0000ull;

  for (int n = 1; n <= kSongCount; ++n) {
    SongInfo& s = songs_[n];
    s.number = n;
    int i = n - 1;
    // Since 7 shares no factor with 40, nor 11 with 41, and 40 and 41 share none either, a word
    // pair repeats only after 1640 songs. Song 1 takes words 3 and 5: "Paper Signal", resource
    // "papersignal".
    const std::string first = kFirstWords[(i * 7 + 3) % 40];
    const std::string second = kSecondWords[(i * 11 + 5) % 41];
    s.title = first + " " + second;
    s.resource = Lower(first, second);
    s.stars = StarsFor(n);
    s.seed = Mix(0xC0FFEEull + static_cast<uint64_t>(n) * 7919ull);
  }

  // Timing fields come from the composition itself.
  for (SongInfo& s : songs_) {
    Song song = SongComposer::Compose(s);
    int firstChorus = -1, lastChorus = -1;
    for (const SongSection& sec : song.sections) {
      if (sec.kind != SectionKind::Chorus) continue;
      // Whole seconds, rounded down: a chorus at sample 1000000 gives 20, slightly before it
      // starts.
      int second = static_cast<int>(sec.start / kSongSampleRate);
      if (firstChorus < 0) firstChorus = second;
      lastChorus = second;
    }
    s.totalFrames = song.totalFrames;
    // Without a chorus both values are still -1, and the preview falls back to second 0 and the
    // effect to second 1.
    s.previewSecond = std::max(0, firstChorus);
    s.effectSecond = std::max(1, lastChorus);
    s.scene = 1 + (song.style + s.number) % 3;
    s.effect = 1 + static_cast<int>(Mix(s.seed ^ 0xEFFEC7ull) % 3);
  }

  // Unlocks. Songs 1-15 are open to a new player: free by stars (threshold 0) except a few that
  // teach the trial play. Each later block of five opens by stars; the threshold is what a player
  // reaches with about 70 % of the earlier songs at grade "S" on both difficulties.
  int earnedAtS = 0;
  int blockThreshold = 0;
  for (int n = 1; n <= kSongCount; ++n) {
    SongInfo& s = songs_[n];
    if (n <= 15) {
      s.unlockType = (n == 5 || n == 9 || n == 13) ? 2 : 1;
      s.starThreshold = 0;
    } else {
      int block = (n - 16) / 5;
      int pos = (n - 16) % 5;
      if (pos == 0) {
        // earnedAtS covers only the songs before this one. Songs 1 to 15 add up to 19, so song 16
        // opens at 19 * 7 / 10 = 13. The other operand keeps each opener's threshold above the
        // previous opener's.
        blockThreshold = std::max(blockThreshold + 1, earnedAtS * 7 / 10);
        s.unlockType = 1;
        s.starThreshold = blockThreshold;
      } else {
        // Multiplying by 5 modulo 6 steps back one row per block (1, 0, 5, 4, 3, 2), so all six
        // patterns are used before one repeats. In the first block song 17 has type 1 and needs 13
        // + 2 = 15 stars.
        s.unlockType = kBlockPatterns[(block * 5 + 1) % 6][pos - 1];
        s.starThreshold = s.unlockType == 1 ? blockThreshold + 2 * pos : 0;
      }
    }
    // Added last, so a song never counts towards its own threshold.
    earnedAtS += StarsAtGradeS(s.stars);
  }
}

// An exact, case-sensitive match that includes the tutorial; null when nothing matches. The
// pointer refers into songs_, so the catalog keeps ownership.
const SongInfo* SongCatalog::Find(const std::string& resource) const {
  for (const SongInfo& s : songs_) {
    if (s.resource == resource) return &s;
  }
  return nullptr;
}

std::string SongCatalog::TableText() const {
  std::string out = "id,name,resource,stars,preview,scene,effect,effectSecond,unlockStars,unlockType";
  for (int n = 1; n <= kSongCount; ++n) {
    const SongInfo& s = songs_[n];
    // The fields must stay in the order of the header row. Titles hold only letters and a space,
    // so no quoting is needed. The newline leads each row, which leaves none at the end.
    out += "\n" + std::to_string(n) + "," + s.title + "," + s.resource + "," + std::to_string(s.stars) + "," +
           std::to_string(s.previewSecond) + "," + std::to_string(s.scene) + "," + std::to_string(s.effect) + "," +
           std::to_string(s.effectSecond) + "," + std::to_string(s.starThreshold) + "," + std::to_string(s.unlockType);
  }
  return out;
}
