/*
 * Hooks two click handlers up once at start, both acting on the same panel; a button object that
 * is unset or carries no UIButton is skipped.
 */
#include "screens/MainMenuColtrol.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"

void MainMenuColtrol::Start() {
  if (musicListButton)
    if (UIButton* b = musicListButton->GetComponent<UIButton>())
      b->onClick.push_back([this] {
        UIKit::Show(musicList, true);
        UIKit::Replay(musicList);
      });
  if (musicListExit)
    if (UIButton* b = musicListExit->GetComponent<UIButton>())
      b->onClick.push_back([this] { UIKit::Show(musicList, false); });
}
