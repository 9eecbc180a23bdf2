#pragma once
// The puzzle-piece panel of the play scene's result chain, between the gold box and the
// result panel. Switched on, it awards the song's piece once: on the first result path after
// the song, played to its end, holds a grade on the hard difficulty ("d2"), whichever
// difficulty was just played. It stores "hard_" + song = 1 and, for a piece not yet earned,
// "allSongState" + (song - 1) = 1 and the main menu's red dot, and stays up until its button
// (BtnOK) calls SetNextStep. Otherwise it hands over to the result panel at once. Main thread
// only.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class GameObject;
class UILabel;

class PuzzleUI : public Component {
 public:
  GameObject* JieSuanPanel = nullptr;  // the result panel that follows
  // Scene settings: what the panel says about the new piece (may be null).
  UILabel* pieceLabel = nullptr;
  // Called when the panel stays up, with the song whose piece was just earned (the scene
  // shows the piece's picture).
  std::function<void(int song)> onShowPiece;
  // A run nobody drives (headless, no UI script): the panel awards and passes on at once.
  bool passOnUnattended = false;

  // Switches on the result panel and this panel off.
  void SetNextStep();
  // The text of the panel for a song's new piece.
  static std::string PieceText(int song, const std::string& puzzleTitle);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Award();
};
