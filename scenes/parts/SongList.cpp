/*
 * Builds the menu's scrolling song list, already shifted to the current song, and registers the
 * recipe for its items. The returned spring and scroll view let the caller move the list later.
 */
#include "scenes/parts/SongList.h"

#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "scenes/parts/MenuLayout.h"
#include "scenes/parts/SongListItem.h"
#include "screens/CreatMUI.h"

using namespace UIKit;
using MenuLayout::kListY;

SongList BuildSongList(GameObject* ui) {
  GameObject* list = Node(ui, "MusicList", {0, kListY});
  UIPanel* listPanel = list->AddComponent<UIPanel>();
  listPanel->depth = 1;
  SpringPanel* spring = list->AddComponent<SpringPanel>();
  spring->strength = 12;
  UIScrollView* scroll = list->AddComponent<UIScrollView>();
  scroll->movement = UIScrollMovement::Horizontal;
  scroll->restrictWithinPanel = false;
  scroll->momentumAmount = 0;
  // Song 3 starts three spacings to the left. This also replaces the height given to Node with 0,
  // which is why "Content" carries kListY itself.
  list->transform().localPosition = {-CreatMUI::kSpacing * float(LevelData::GetNowMusicID()), 0, 0};
  // A child of the UI root, so it stays in place while the list slides.
  GameObject* swipe = Node(ui, "SwipeArea", {0, kListY});
  swipe->AddComponent<UICollider>()->size = {2400, 400};
  swipe->AddComponent<UIDragScrollView>()->scrollView = scroll;
  GameObject* content = Node(list, "Content", {0, kListY - 50});
  content->AddComponent<CreatMUI>();
  Resources::RegisterTemplate("Item", [](GameObject* parent) {
    GameObject* item = BuildSongListItem(parent);
    // The item arrives switched off with its references set, and is turned on as the last step.
    item->SetActive(true);
    return item;
  });
  return {spring, scroll};
}
