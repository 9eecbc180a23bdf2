/*
 * Moves between the puzzles and keeps the picker's labels in step with the board. A change of
 * puzzle first asks the scene controller for the board, then calls Fresh_puzzle, which stores the
 * number and fills in the texts that stay fixed for that puzzle. Update polls the board's counts
 * every frame, so placing a piece needs no notice to the picker. The place after the last puzzle
 * has no board and skips Fresh_puzzle.
 */
#include "puzzle/Puzzle_UI_Manager.h"

#include <algorithm>

#include "data/FixedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "puzzle/GameControl.h"
#include "puzzle/PazzleControl.h"
#include "puzzle/PuzzleKeys.h"
#include "puzzle/PuzzleSongsInfo.h"

namespace {

void Switch(GameObject* picker, const char* child, bool on) {
  if (GameObject* go = picker->FindChild(child)) go->SetActive(on);
}

void SetText(UILabel* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// With songs open up to 75, puzzle 5 (songs 63 to 86) gives 75 - 63 + 1 = 13 of its 24 pieces. A
// puzzle that starts beyond the last open song would come out negative, so it is held at 0.
int Puzzle_UI_Manager::EarnablePieces(int puzzle) {
  const int last = std::min(PuzzleSongsInfo::LastSong(puzzle), FixedData::MAXLevelCanOpen());
  return std::max(0, last - PuzzleSongsInfo::FirstSong(puzzle) + 1);
}

void Puzzle_UI_Manager::Start() {
  // A stored number outside 1..5 would index past the tables: the nearest puzzle instead.
  nowPuzzleID = PuzzleSongsInfo::Clamp(PuzzleKeys::nowPuzzleID.Get());
  if (gameContr) gameContr->RefreshPuzzle(nowPuzzleID - 1);
  Fresh_puzzle();
}

void Puzzle_UI_Manager::Fresh_puzzle() {
  puzzleContr = gameContr ? gameContr->pazzle_control : nullptr;
  // The place after the last puzzle does not come through here, so the stored number stays within
  // 1 to 5.
  PuzzleKeys::nowPuzzleID.Set(nowPuzzleID);
  puzzleFullNum = PuzzleSongsInfo::onePazzle_PieceNum[size_t(nowPuzzleID - 1)];
  SetText(songId, "Songs:   " + std::to_string(PuzzleSongsInfo::rangeSongNum[size_t(nowPuzzleID - 1)]) + "~~~~~~" +
                      std::to_string(PuzzleSongsInfo::rangeSongNum[size_t(nowPuzzleID)] - 1));
  const std::string title = size_t(nowPuzzleID - 1) < puzzleName.size() ? puzzleName[size_t(nowPuzzleID - 1)] : "";
  SetText(puzzleNumName, std::to_string(nowPuzzleID) + "-  " + title);
  const int earnable = EarnablePieces(nowPuzzleID);
  if (reachNote) {
    reachNote->text = earnable < puzzleFullNum ? "Songs " + std::to_string(FixedData::MAXLevelCanOpen() + 1) + "-" +
                                                     std::to_string(PuzzleSongsInfo::LastSong(nowPuzzleID)) +
                                                     " open later: " + std::to_string(earnable) + " of " +
                                                     std::to_string(puzzleFullNum) + " pieces can be earned now"
                                               : "";
    reachNote->gameObject()->SetActive(earnable < puzzleFullNum);
  }
  // A count of 0 is the board's initial value and is not reported as a mismatch.
  if (puzzleContr && puzzleContr->allPiece_num != 0 && puzzleContr->allPiece_num != puzzleFullNum)
    Log::Error("puzzleFullNum!= puzzleContr.allPiece_num");
}

void Puzzle_UI_Manager::Update() {
  GameObject* picker = gameObject();
  // The scene controller's board of now: one replaced or destroyed since is never read.
  puzzleContr = gameContr ? gameContr->pazzle_control : nullptr;
  if (nowPuzzleID > endPuzzleNum) {
    Switch(picker, "jqqd", true);
    Switch(picker, "next", false);
    SetText(puzzleGottenNum_Label, "0");
    if (completeSlider) completeSlider->SetValue(0);
    return;
  }
  SetText(puzzleFullNum_Label, "/" + std::to_string(puzzleFullNum));
  completeNum = puzzleContr ? puzzleContr->piece_finished_num : 0;
  SetText(completeNum_Label, std::to_string(completeNum));
  // 6 of 24 pieces placed gives 0.25; the test keeps a zero total from being divided by.
  if (completeSlider) completeSlider->SetValue(puzzleFullNum > 0 ? float(completeNum) / float(puzzleFullNum) : 0);
  Switch(picker, "last", nowPuzzleID != 1);
  Switch(picker, "jqqd", false);
  Switch(picker, "next", true);
  puzzleGottenNum = puzzleContr ? puzzleContr->elect : 0;
  SetText(puzzleGottenNum_Label, std::to_string(puzzleGottenNum));
}

void Puzzle_UI_Manager::ChangeNextPuzzle() {
  // Capped at 6, so repeated calls stay on the notice. The board is dropped there and reachNote
  // hidden, because Fresh_puzzle, which would otherwise update it, is not run.
  nowPuzzleID = std::min(nowPuzzleID + 1, endPuzzleNum + 1);
  if (nowPuzzleID > endPuzzleNum) {
    if (gameContr) gameContr->DestroyPuzzle();
    puzzleContr = nullptr;
    if (reachNote) reachNote->gameObject()->SetActive(false);
    return;
  }
  if (gameContr) gameContr->RefreshPuzzle(nowPuzzleID - 1);
  Fresh_puzzle();
}

void Puzzle_UI_Manager::ChangeLastPuzzle() {
  // Only above puzzle 1: from 1 it would ask for puzzle 0.
  if (nowPuzzleID > 1) --nowPuzzleID;
  // Coming back from place 6 asks for puzzle 5's board again, at index 4; on puzzle 1 the same
  // puzzle is refreshed.
  if (gameContr) gameContr->RefreshPuzzle(nowPuzzleID - 1);
  Fresh_puzzle();
}
