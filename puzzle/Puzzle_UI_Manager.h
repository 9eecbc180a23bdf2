#pragma once
// The puzzle scene's picker: which of the five puzzles is shown (starting at the one stored
// last), its title, song range and progress, and the previous ("last") and next buttons.
// Past the last puzzle it shows the notice "jqqd" (more puzzles to come) and no board. The
// picker's children "jqqd", "next" and "last" are switched every frame. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameControl;
class PazzleControl;
class UILabel;
class UISlider;

class Puzzle_UI_Manager : public Component {
 public:
  static constexpr int endPuzzleNum = 5;

  int puzzleGottenNum = 0, puzzleFullNum = 0, completeNum = 0;
  UILabel* puzzleGottenNum_Label = nullptr;
  UILabel* puzzleFullNum_Label = nullptr;
  UILabel* completeNum_Label = nullptr;
  UILabel* songId = nullptr;
  UILabel* puzzleNumName = nullptr;
  // Says how many of the puzzle's pieces songs that can be opened now can earn, when fewer
  // than all (puzzle 5: its songs from 76 on do not open yet). Scene setting, may be null.
  UILabel* reachNote = nullptr;
  UISlider* completeSlider = nullptr;
  int nowPuzzleID = 1;  // 1 to 6; 6 is the place after the last puzzle
  GameControl* gameContr = nullptr;
  PazzleControl* puzzleContr = nullptr;
  std::vector<std::string> puzzleName;  // the five titles

  void ChangeNextPuzzle();
  void ChangeLastPuzzle();
  void Fresh_puzzle();
  // Pieces of a puzzle that the songs open now (up to the highest song that can open) can earn.
  static int EarnablePieces(int puzzle);

 protected:
  void Start() override;
  void Update() override;
};
