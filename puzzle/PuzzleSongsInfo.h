#pragma once
// Which songs belong to which of the five puzzles: puzzle p (1 to 5) covers the songs from
// rangeSongNum[p - 1] up to rangeSongNum[p] - 1, one piece per song, in song order. Songs from
// 87 on earn a song state but belong to no puzzle. Plain tables; any thread.
#include <array>

class PuzzleSongsInfo {
 public:
  static constexpr int kPuzzles = 5;
  static constexpr std::array<int, kPuzzles + 1> rangeSongNum{1, 10, 24, 42, 63, 87};
  static constexpr std::array<int, kPuzzles> onePazzle_PieceNum{
      rangeSongNum[1] - rangeSongNum[0], rangeSongNum[2] - rangeSongNum[1], rangeSongNum[3] - rangeSongNum[2],
      rangeSongNum[4] - rangeSongNum[3], rangeSongNum[5] - rangeSongNum[4]};

  // A puzzle number brought into 1..5 (a stored number outside it, or the default 0).
  static constexpr int Clamp(int puzzle) { return puzzle < 1 ? 1 : (puzzle > kPuzzles ? kPuzzles : puzzle); }
  // The first and last song of a puzzle (1..5).
  static constexpr int FirstSong(int puzzle) { return rangeSongNum[Clamp(puzzle) - 1]; }
  static constexpr int LastSong(int puzzle) { return rangeSongNum[Clamp(puzzle)] - 1; }
  static constexpr int PieceNum(int puzzle) { return onePazzle_PieceNum[Clamp(puzzle) - 1]; }
  // The puzzle a song's piece belongs to, 0 for none.
  static constexpr int PuzzleOfSong(int song) {
    for (int p = 1; p <= kPuzzles; ++p)
      if (song >= FirstSong(p) && song <= LastSong(p)) return p;
    return 0;
  }
};
