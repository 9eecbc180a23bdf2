#pragma once
// The jigsaw mode's stored keys (integers), declared in data/PrefKeys.h:
//   "nowPuzzleID"              the puzzle last shown, 1 to 5
//   "hard_" + song number       1 once the song's piece award has been handled
//   "allSongState" + song - 1   1 when the song has earned its piece (note: song number minus 1)
//   puzzle + "p" + piece name   0 hidden (not earned), 1 waiting in the tray, 2 placed
//   "puzzleRedDotOpen"         1 while a newly earned piece has not been looked at
#include <string>

#include "data/PrefKeys.h"

namespace PuzzleKeys {

inline constexpr const auto& nowPuzzleID = PrefKeys::nowPuzzleID;
inline constexpr const auto& hard_ = PrefKeys::hard_;
inline constexpr const auto& allSongState = PrefKeys::allSongState;

inline StoredKey<int32_t> Piece(int puzzle, const std::string& pieceName) {
  return PrefKeys::PuzzlePiece(puzzle, pieceName);
}

inline constexpr int kHidden = 0, kWaiting = 1, kPlaced = 2;

}  // namespace PuzzleKeys
