#include "puzzle/PuzzleUI.h"

#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "puzzle/PuzzleKeys.h"
#include "puzzle/PuzzleSongsInfo.h"

void PuzzleUI::OnEnable() {
  // Decided in the frame's timer phase: the chain may move on at once, switching this off.
  // Until then nothing of the panel shows (its button would lead on before the award).
  for (GameObject* child : gameObject()->children()) child->SetActive(false);
  Invoke("Award", 0, [this] { Award(); });
}

// Switched off before its turn came (built active, then hidden): nothing is awarded.
void PuzzleUI::OnDisable() { CancelInvoke("Award"); }

std::string PuzzleUI::PieceText(int song, const std::string& puzzleTitle) {
  const int p = PuzzleSongsInfo::PuzzleOfSong(song);
  if (p == 0) return "Song " + std::to_string(song) + " earned a piece; its puzzle is still to come";
  const int piece = song - PuzzleSongsInfo::FirstSong(p) + 1;
  return "Piece " + std::to_string(piece) + " of " + std::to_string(PuzzleSongsInfo::PieceNum(p)) + " for puzzle " +
         std::to_string(p) + (puzzleTitle.empty() ? "" : ", " + puzzleTitle);
}

void PuzzleUI::Award() {
  const int id = LevelData::GetNowMusicID();
  const GameCenter* center = GameCenter::instance();
  if (!center || !center->isEnd || LevelData::GetGrade(id, "d2") == "W" || PuzzleKeys::hard_.At(id).Get() != 0)
    return SetNextStep();
  PuzzleKeys::hard_.At(id).Set(1);
  const auto state = PuzzleKeys::allSongState.At(id - 1);
  if (state.Get() != 1) {
    PrefKeys::puzzleRedDotOpen.Set(1);
    state.Set(1);
  }
  if (passOnUnattended) return SetNextStep();
  for (GameObject* child : gameObject()->children()) child->SetActive(true);
  if (onShowPiece) onShowPiece(id);
}

void PuzzleUI::SetNextStep() {
  if (JieSuanPanel) JieSuanPanel->SetActive(true);
  gameObject()->SetActive(false);
}
