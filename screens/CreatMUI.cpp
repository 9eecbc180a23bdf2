/*
 * Start creates the items once, with ids counted from 1, and the first Update aims the parent's
 * spring at the current song. The second Update marks the list as positioned, after which Update
 * does nothing.
 */
#include "screens/CreatMUI.h"

#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/SpringPanel.h"
#include "screens/MusicItem.h"

void CreatMUI::Start() {
  CSV& table = *CSV::GetInstance();
  if (!Resources::HasTemplate("Item")) return;
  for (int id = 1; id <= table.getMusicClount(); ++id) CreatMusicItem(id);
}

void CreatMUI::CreatMusicItem(int ID) {
  GameObject* item = Resources::Instantiate("Item", gameObject());
  if (!item) return;
  if (MusicItem* m = item->GetComponent<MusicItem>()) m->musicID = ID;
  item->SetName("Item" + std::to_string(ID));
  item->transform().localPosition = {float(ID) * kSpacing, 50, 1};
  item->transform().localEulerAngles = {0, 0, 0};
}

void CreatMUI::Update() {
  if (positioned_) return;
  if (frames_ == 0) {
    GameObject* parent = gameObject()->parent();
    SpringPanel* spring = parent ? parent->GetComponent<SpringPanel>() : nullptr;
    if (!spring) {
      Log::Warning("CreatMUI: cannot find the SpringPanel of the list");
      positioned_ = true;
      return;
    }
    // The content moves opposite to the item: song 3 sits at x = 900, so the target is -900.
    spring->target = {-kSpacing * float(LevelData::GetNowMusicID()), 0, 0};
    spring->SetEnabled(true);
  }
  if (++frames_ >= 2) positioned_ = true;
}
