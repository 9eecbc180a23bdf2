/*
 * Runs one showing of the board: OnEnable removes the old rows and sends two requests whose
 * answers may come in either order. OnTop and OnMine each keep their part and go on to CheckMyRank
 * when the other's part is already there. So the later answer is the one that marks the player's
 * row or adds it below.
 */
#include "online/rank.h"

#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "online/UIRankItem.h"

void rank::OnEnable() {
  const int song = LevelData::GetNowMusicID();
  const std::string level = LevelData::GetLevelID();
  ++showing_;
  itemList.clear();
  if (nameLabel) nameLabel->text = CSV::GetInstance()->GetName(song);
  if (rankItemParent)
    for (GameObject* child : std::vector<GameObject*>(rankItemParent->children())) GameObject::Destroy(child);

  const int showing = showing_;
  std::weak_ptr<void> alive = LifeToken();
  // The life token is tested first, before any member is read, because the component may be gone
  // when an answer comes.
  auto current = [this, showing, alive] { return !alive.expired() && showing == showing_ && isActiveAndEnabled(); };
  NetScore* net = NetScore::Instance();
  if (offlineLabel) offlineLabel->SetActive(net->offline());
  net->GetTop(level, getCount, [this, current](const std::vector<NetScore::RankItem>& items) {
    if (current()) OnTop(items);
  });
  net->GetMySocre(level, [this, current](const NetScore::RankItem& mine) {
    if (current()) OnMine(mine);
  });
}

// A place kept from the last showing would make OnTop call CheckMyRank too early, and OnMine would
// then add a second own row.
void rank::OnDisable() { myRank.reset(); }

UIRankItem* rank::AddRow(const NetScore::RankItem& item, float y) {
  if (!RankItemPrefab || !rankItemParent) return nullptr;
  GameObject* row = Instantiate(RankItemPrefab, rankItemParent);
  if (!row) return nullptr;
  row->transform().localPosition = {0, y, 0};
  row->SetActive(true);
  // A built object without a UIRankItem stays on the board, but the caller gets null and cannot
  // mark it.
  UIRankItem* ui = row->GetComponent<UIRankItem>();
  if (ui) ui->Init(item.rank, item.name, item.score, item.headicon);
  return ui;
}

void rank::OnTop(const std::vector<NetScore::RankItem>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (UIRankItem* row = AddRow(items[i], -kRowPitch * float(i))) itemList.push_back(row);
  if (myRank) CheckMyRank();
}

void rank::OnMine(const NetScore::RankItem& mine) {
  myRank = mine;
  if (!itemList.empty()) CheckMyRank();
}

void rank::CheckMyRank() {
  if (!myRank) return;
  for (UIRankItem* row : itemList) row->SetBG(myRank->rank);
  // Ten rows take y = 0 to -720, so place 11 follows directly at -800. From place 12 on the dots
  // go there and the row moves to -880.
  if (myRank->rank == 11) {
    if (UIRankItem* row = AddRow(*myRank, -800)) row->SetBG(myRank->rank);
  } else if (myRank->rank >= 12) {
    if (pointPrefab && rankItemParent) {
      GameObject* gap = Instantiate(pointPrefab, rankItemParent);
      if (gap) {
        gap->transform().localPosition = {0, -800, 0};
        gap->SetActive(true);
      }
    }
    if (UIRankItem* row = AddRow(*myRank, -880)) row->SetBG(myRank->rank);
  }
}
