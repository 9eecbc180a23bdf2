#pragma once
// The board of one puzzle model, on the model's root. Its direct children are one board
// object whose name contains "base" and the pieces; the i-th piece (in child order, the board
// object left out) belongs to the i-th song of the puzzle. At set-up it decides from the saved
// states which pieces are hidden (not earned), waiting in the tray or placed, and lays out the
// tray; then it takes the pieces' picked and placed notices, turns the front piece while a
// rotate button (or Q / W) is held, and announces the completion. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameControl;
class PieceControl;

class PazzleControl : public Component {
 public:
  enum class STEP { NONE = -1, PLAY = 0, CLEAR = 1, NUM = 2 };

  GameControl* game_control = nullptr;
  int allPiece_num = 0;
  int elect = 0;               // pieces earned or placed at set-up
  int piece_waitting_Num = 0;  // pieces waiting at set-up; not updated afterwards
  int piece_finished_num = 0;  // pieces placed, counted up as pieces are placed
  int nowPazzleID = 0;
  STEP step = STEP::NONE;
  STEP next_step = STEP::NONE;
  float step_timer = 0, step_timer_prev = 0;
  std::vector<PieceControl*> all_pieces;
  // The tray: index 0 is the front piece (picked last); placed pieces leave it and the empty
  // entries gather at the end. Length piece_waitting_Num.
  std::vector<PieceControl*> active_pieces;
  std::vector<PieceControl*> finished_pieces;
  int j = 0, k = 0;
  bool is_disp_cleared = false;
  int rotState = 0;  // -1 turning left, 0 still, +1 turning right

  // Degrees the front piece turns per frame while a rotate button is held.
  static constexpr float kRotStep = 1.0f;

  void PickPiece(PieceControl* piece);
  void FinishPiece(PieceControl* piece);
  void SetUnlockPiece();
  void PressRotL();
  void PressRotR();
  void ReleaseRotL() { rotState = 0; }
  void ReleaseRotR() { rotState = 0; }
  void beginRetryAction() { next_step = STEP::PLAY; }
  bool isCleared() const { return step == STEP::CLEAR; }
  bool isDispCleard() const { return is_disp_cleared; }

  int GetDrawPriorityBase() const { return 0; }
  int GetDrawPriorityFinishedPiece() const { return 1; }
  int GetDrawPriorityPiece(int priority_in_pieces) const { return allPiece_num - priority_in_pieces + 2; }
  int GetDrawPriorityRetryButton() const { return 2; }

  // The tray spot of entry i (y 0: the re-rank sets the height).
  static void TraySpot(int i, float& x, float& z);

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetPiecesPos();
  void set_height_offset_to_pieces();
  int IndexOf(const PieceControl* piece) const;
  void PressRot(int direction);
  bool setUp_ = false;
};
