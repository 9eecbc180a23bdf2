/*
 * Runs one puzzle board: Start turns the model's children into pieces and sorts them by stored
 * state into hidden, waiting in the tray or placed. active_pieces is the tray, front piece first,
 * with its empty slots at the end; its order decides tray spots, draw order and heights, so every
 * change to it is followed by a new stacking. PickPiece brings a piece to the front, FinishPiece
 * takes it out and stores it as placed, and Update turns the front piece and times the completion
 * sound.
 */
#include "puzzle/PazzleControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "puzzle/GameControl.h"
#include "puzzle/PieceControl.h"
#include "puzzle/PuzzleKeys.h"
#include "puzzle/PuzzleSongsInfo.h"

namespace {

// Any child with "base" anywhere in its name counts as the board, not as a piece.
bool IsBase(const GameObject* child) { return child->name().find("base") != std::string::npos; }

Material* MaterialOf(const Component* c) {
  MeshRenderer* r = c ? c->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  return r ? r->material() : nullptr;
}

void SetQueue(const Component* c, int queue) {
  if (Material* m = MaterialOf(c)) m->renderQueue = queue;
}

// A locked piece is greyed and its collider is off, so collider-based picking cannot reach it.
void SetLocked(PieceControl* piece, bool locked) {
  if (Collider* col = piece->gameObject()->GetComponent<Collider>()) col->SetEnabled(!locked);
  if (Material* m = MaterialOf(piece)) m->SetColor(locked ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1});
}

}  // namespace

// Two rows of three, then one shared spot: i = 0 gives (-1.3, -2.5), i = 5 gives (1.3, -3.7), and
// every i from 6 up lands on (4, 0).
void PazzleControl::TraySpot(int i, float& x, float& z) {
  if (i <= 2) {
    x = float(i - 1) * 1.3f;
    z = -2.5f;
  } else if (i <= 5) {
    x = float(i - 4) * 1.3f;
    z = -3.7f;
  } else {
    x = 4;
    z = 0;
  }
}

void PazzleControl::Start() {
  if (GameObject* gc = GameObject::FindWithTag("GameController")) game_control = gc->GetComponent<GameControl>();
  // A stored number outside 1..5 (none stored reads 0) would index past the tables.
  nowPazzleID = PuzzleSongsInfo::Clamp(PuzzleKeys::nowPuzzleID.GetOr(0));
  std::vector<GameObject*> pieces;
  for (GameObject* child : gameObject()->children())
    if (!IsBase(child)) pieces.push_back(child);
  allPiece_num = int(pieces.size());
  for (GameObject* child : pieces) {
    PieceControl* piece = child->AddComponent<PieceControl>();
    piece->pazzle_control = this;
    all_pieces.push_back(piece);
  }
  const int n = PuzzleSongsInfo::PieceNum(nowPazzleID);
  if (n != allPiece_num) {
    Log::Error(" 拼图模型碎片数量和设置的数量不同 ");
    // Leaving here keeps setUp_ false, so Update never runs this board.
    return;
  }
  const int r = PuzzleSongsInfo::FirstSong(nowPazzleID);
  std::vector<int> states(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    PieceControl* piece = all_pieces[size_t(i)];
    // Pieces and songs are paired by child order: with r = 7, piece 0 reads entry 6. Reordering
    // the template's children changes which song opens which piece.
    const int s = PuzzleKeys::allSongState.At(i + r - 1).Get();
    const auto key = PuzzleKeys::Piece(nowPazzleID, piece->gameObject()->name());
    // Placed is final: the song's state overwrites anything else stored for the piece, but never
    // undoes a placement.
    if (key.Get() != PuzzleKeys::kPlaced) key.Set(s);
    const int c = key.Get();
    states[size_t(i)] = c;
    if (c != 0) ++elect;
    if (c == PuzzleKeys::kPlaced) ++piece_finished_num;
    if (c == PuzzleKeys::kWaiting) ++piece_waitting_Num;
    Log::Info(key.key() + " " + std::to_string(c));
  }
  // The first pass only counts, so both lists can be sized here before the second pass fills them
  // in child order.
  active_pieces.assign(size_t(piece_waitting_Num), nullptr);
  finished_pieces.assign(size_t(piece_finished_num), nullptr);
  j = k = 0;
  for (int i = 0; i < n; ++i) {
    PieceControl* piece = all_pieces[size_t(i)];
    switch (states[size_t(i)]) {
      case PuzzleKeys::kHidden:
        piece->gameObject()->SetActive(false);
        break;
      case PuzzleKeys::kWaiting:
        if (j < int(active_pieces.size())) active_pieces[size_t(j++)] = piece;
        break;
      case PuzzleKeys::kPlaced:
        if (k < int(finished_pieces.size())) finished_pieces[size_t(k++)] = piece;
        piece->SetEnabled(false);
        break;
      default:
        // Not a state the game writes: the piece stays as the template left it.
        break;
    }
  }
  SetPiecesPos();
  set_height_offset_to_pieces();
  for (GameObject* child : gameObject()->children())
    if (IsBase(child)) SetQueue(child->GetComponent<MeshRenderer>(), GetDrawPriorityBase());
  is_disp_cleared = false;
  setUp_ = true;
}

void PazzleControl::SetPiecesPos() {
  for (size_t i = 0; i < active_pieces.size(); ++i) {
    PieceControl* piece = active_pieces[i];
    if (!piece) continue;
    float x = 0, z = 0;
    TraySpot(int(i), x, z);
    piece->transform().SetPosition({x, 0, z});
    // Called after the move, once the piece stands on its tray spot.
    piece->SetFristPos();
    // Laying out the tray also ends the lock PickPiece put on the other pieces.
    SetUnlockPiece();
  }
}

void PazzleControl::set_height_offset_to_pieces() {
  float h = 0.01f;
  int rank = 0;
  for (PieceControl* piece : active_pieces) {
    if (!piece) continue;
    SetQueue(piece, GetDrawPriorityPiece(rank));
    // Each piece lies a little below the one before it, within a total of 0.1: with 5 pieces the
    // offsets run -0.01, -0.03, -0.05 and so on, front piece highest.
    h -= 0.1f / float(allPiece_num);
    piece->SetHeightOffset(h);
    ++rank;
  }
}

// Matches by object name, which is also what the stored key is built from, so names must be unique
// within a model.
int PazzleControl::IndexOf(const PieceControl* piece) const {
  if (!piece) return -1;
  for (size_t i = 0; i < active_pieces.size(); ++i)
    if (active_pieces[i] && active_pieces[i]->gameObject()->name() == piece->gameObject()->name()) return int(i);
  return -1;
}

void PazzleControl::PickPiece(PieceControl* piece) {
  const int at = IndexOf(piece);
  // A piece that is not in the tray (placed, or never waiting): as for a placed-notice, the
  // tray is only laid out again.
  if (at < 0) {
    SetPiecesPos();
    set_height_offset_to_pieces();
    return;
  }
  PieceControl* picked = active_pieces[size_t(at)];
  // The pieces ahead of the picked one move back a slot and the rest keep theirs: picking C from
  // A, B, C, D gives C, A, B, D. Only the order changes; nobody is moved to a new tray spot here.
  for (int i = at; i > 0; --i) active_pieces[size_t(i)] = active_pieces[size_t(i - 1)];
  active_pieces[0] = picked;
  for (size_t i = 1; i < active_pieces.size(); ++i)
    if (active_pieces[i]) SetLocked(active_pieces[i], true);
  set_height_offset_to_pieces();
}

void PazzleControl::FinishPiece(PieceControl* piece) {
  SetQueue(piece, GetDrawPriorityFinishedPiece());
  const int at = IndexOf(piece);
  // A piece already out of the tray stops here, so a repeated notice cannot raise
  // piece_finished_num twice.
  if (at < 0) {
    SetPiecesPos();
    set_height_offset_to_pieces();
    return;
  }
  const auto key = PuzzleKeys::Piece(nowPazzleID, piece->gameObject()->name());
  key.Set(PuzzleKeys::kPlaced);
  Log::Info(piece->gameObject()->name() + " " + key.key() + " " + std::to_string(key.Get()));
  // Closes the gap and keeps the list's length: finishing A in A, B, C leaves B, C, null. The
  // loops over the tray therefore skip null slots.
  for (size_t i = size_t(at); i + 1 < active_pieces.size(); ++i) active_pieces[i] = active_pieces[i + 1];
  active_pieces.back() = nullptr;
  ++piece_finished_num;
  SetPiecesPos();
  set_height_offset_to_pieces();
}

void PazzleControl::SetUnlockPiece() {
  for (PieceControl* piece : active_pieces)
    if (piece) SetLocked(piece, false);
}

void PazzleControl::PressRot(int direction) {
  if (active_pieces.empty() || !active_pieces[0]) return;
  // Stays set after the press, so Update goes on turning the front piece until a rotate key is
  // released.
  rotState = direction;
  active_pieces[0]->nextStep();
}

void PazzleControl::PressRotL() { PressRot(-1); }
void PazzleControl::PressRotR() { PressRot(+1); }

void PazzleControl::Update() {
  // piece_waitting_Num is the count taken in Start and is not lowered as pieces are placed, so the
  // clear still runs after the last one. A board opened with nothing waiting does nothing here.
  if (!setUp_ || piece_waitting_Num == 0) return;
  if (Input::GetActionDown("puzzle_rotate_left")) PressRotL();
  if (Input::GetActionDown("puzzle_rotate_right")) PressRotR();
  if (Input::GetActionUp("puzzle_rotate_left") || Input::GetActionUp("puzzle_rotate_right")) rotState = 0;
  if (!active_pieces.empty() && active_pieces[0] && rotState != 0) {
    PieceControl* front = active_pieces[0];
    // The turn is kRotStep per frame, not scaled by frame time.
    front->SetYaw(front->Yaw() + kRotStep * float(rotState));
  }
  step_timer_prev = step_timer;
  step_timer += Time::deltaTime();
  if (step == STEP::NONE) {
    next_step = STEP::PLAY;
  } else if (step == STEP::PLAY && piece_finished_num >= allPiece_num) {
    next_step = STEP::CLEAR;
  }
  if (next_step != STEP::NONE) {
    // Asking for PLAY again also restores the stacking, not just the first entry.
    if (next_step == STEP::PLAY) set_height_offset_to_pieces();
    step = next_step;
    next_step = STEP::NONE;
    step_timer = 0;
  }
  // Comparing the timer before and after this frame fires the sound once, on the frame that
  // crosses 0.4 s: 0.39 to 0.41 does, 0.41 to 0.43 does not. On the frame that enters CLEAR the
  // timer is 0, so it cannot fire yet.
  if (step == STEP::CLEAR && step_timer_prev < 0.4f && step_timer >= 0.4f) {
    if (game_control) game_control->playSe(GameControl::SE::COMPLETE);
    is_disp_cleared = true;
  }
}
