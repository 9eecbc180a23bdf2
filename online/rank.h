#pragma once
// The rank board panel of the current song: the top ten of its board and, below them, the
// player's own row when the player is not among them. Showing the panel (switching its
// object on) asks for both at once; switching it off forgets the player's entry, and answers
// that arrive while it is off, or for an earlier showing, are dropped. Main thread only.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "online/NetScore.h"

class GameObject;
class UILabel;
class UIRankItem;

class rank : public Component {
 public:
  // Builds one row (an object with a UIRankItem) under the given parent.
  Resources::Factory RankItemPrefab;
  // Builds the gap marker shown between the top ten and a lower own row.
  Resources::Factory pointPrefab;
  GameObject* rankItemParent = nullptr;
  UILabel* nameLabel = nullptr;
  // Shown, instead of rows, while the score client is offline (no server to ask).
  GameObject* offlineLabel = nullptr;
  std::optional<NetScore::RankItem> myRank;
  std::vector<UIRankItem*> itemList;
  static constexpr int getCount = 10;

  // Highlights the player's row, or adds it (and the gap marker) below the top ten.
  void CheckMyRank();
  // What the panel does with each answer (public so that a screen may feed it directly).
  void OnTop(const std::vector<NetScore::RankItem>& items);
  void OnMine(const NetScore::RankItem& mine);

  static constexpr float kRowPitch = 80;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  UIRankItem* AddRow(const NetScore::RankItem& item, float y);
  int showing_ = 0;  // counts the showings; an answer for an earlier one is dropped
};
