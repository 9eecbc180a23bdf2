#pragma once
// The rank board ("RankPanel", with its rank), for the screens that open it: a title with the
// song's name, rows of 80 virtual pixels ("RankItem", with its UIRankItem; the player's own
// row marked), dots for the gap to the player's row, a close button. Built switched off under
// `parent` (an object under a UIRoot); switch it on to show it: its requests go out then.
//
//   rank* board = BuildRankPanel(resultPanel);
//   rankButton->onClick.push_back([board] { board->gameObject()->SetActive(true); });
class GameObject;
class rank;

rank* BuildRankPanel(GameObject* parent);
