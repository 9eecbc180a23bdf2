/*
 * Fills one board row and picks its background. Init has to come before SetBG, which compares
 * against the place Init stored. On the player's own row MyBG then replaces the name from the
 * answer with the local one.
 */
#include "online/UIRankItem.h"

#include <cstdio>

#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"

void UIRankItem::Init(int rank, const std::string& name, int score, int headIcon) {
  _rank = rank;
  // Icons 1..15 exist; any other number (an old client, a bad row) shows icon 1.
  const int icon = headIcon >= 1 && headIcon <= 15 ? headIcon : 1;
  if (lbNum) lbNum->text = std::to_string(rank);
  if (lbName) lbName->text = name;
  if (lbScore) lbScore->text = std::to_string(score);
  if (texIcon) {
    char path[16];
    // Padded to two digits: 7 gives "icon/07", eight bytes with the terminator, within the 16 of
    // `path`.
    std::snprintf(path, sizeof path, "icon/%02d", icon);
    if (!texIcon->Load(path)) texIcon->SetTexture(nullptr);
  }
}

void UIRankItem::SetBG(int playerRank) {
  if (_rank == playerRank)
    MyBG();
  else
    OtherBG();
}

void UIRankItem::MyBG() {
  if (bg) bg->SetActive(false);
  if (bgMy) bgMy->SetActive(true);
  if (lbName) lbName->text = UserData::userName();
}

void UIRankItem::OtherBG() {
  if (bg) bg->SetActive(true);
  if (bgMy) bgMy->SetActive(false);
}
