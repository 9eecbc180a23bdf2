#pragma once
// The daily rewards' panels and their main-menu entries: the sign-in ("DayReward"), the
// lottery wheel ("LotteryMe"), the coin shop ("GetCoin") and the starter gift pack, each
// panel built in its own file; and the result chain's gold box ("GoldBoxUI"). Used by the
// scene builders only.
#include <vector>

class GameObject;
class GoldBoxUI;
class MainUI;
class StartGameButtons;

namespace DailyPanels {

GameObject* BuildDayReward(GameObject* ui, int depth);
GameObject* BuildLottery(GameObject* ui, int depth);
GameObject* BuildCoinShop(GameObject* ui, int depth);
// The gift pack's button under `parent` (StartGameButtons::firstLiBao).
GameObject* BuildGiftPack(GameObject* parent);

// The entries "DayRewardBtn", "LotteryMeBtn" and "GetCoinBtn" with their red dots under `top`,
// the panels they open under `ui`, and the gift pack; `mainUI->lottery` is the lottery entry.
struct Entries {
  std::vector<GameObject*> panels;  // closed by Escape
  GameObject* lottery = nullptr;    // closes itself, never mid-spin
};
Entries BuildMainMenuEntries(GameObject* ui, GameObject* top, MainUI* mainUI, StartGameButtons* start);

// The gold box step of the result chain under `chain`, handing over to `next`.
GoldBoxUI* BuildGoldBox(GameObject* chain, GameObject* next, bool waits);

}  // namespace DailyPanels
