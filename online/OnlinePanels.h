#pragma once
// Builders of the online panels, for the screens that open them. Each creates its widgets
// under `parent` (an object under a UIRoot), switched off, and returns the panel's component;
// switch the component's object on to show the panel.
//
//   rank* board = BuildRankPanel(resultPanel);
//   rankButton->onClick.push_back([board] { board->gameObject()->SetActive(true); });
class GameObject;
class GetGiftManager;
class rank;

// The rank board: title with the song's name, rows of 80 virtual pixels, a close button.
rank* BuildRankPanel(GameObject* parent);
// The gift-code panel: a text field, a claim button and a close button; the gift table is the
// deployment's (GetGiftManager::LoadGiftTableText).
GetGiftManager* BuildGiftPanel(GameObject* parent);
