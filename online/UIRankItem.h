#pragma once
// One row of the rank board: place, icon, name and score, on a plain or a highlighted
// background. Main thread only.
#include <string>

#include "engine/core/Component.h"

class GameObject;
class UILabel;
class UITexture;

class UIRankItem : public Component {
 public:
  UILabel* lbNum = nullptr;
  UILabel* lbName = nullptr;
  UILabel* lbScore = nullptr;
  UITexture* texIcon = nullptr;
  GameObject* bg = nullptr;
  GameObject* bgMy = nullptr;

  // Fills the row; an icon number outside 1..15 is shown as icon 1 ("icon/NN").
  void Init(int rank, const std::string& name, int score, int headIcon);
  // Highlights the row (with the local player's name) when its place is `playerRank`.
  void SetBG(int playerRank);
  void MyBG();
  void OtherBG();

  int shownRank() const { return _rank; }

 private:
  int _rank = 0;
};
