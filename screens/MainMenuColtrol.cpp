/*
 * Wires both clicks once at start. The handlers read `musicList` when clicked, not when wired, and
 * a missing button or one without a UIButton is passed over.
 */
#include "screens/MainMenuColtrol.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "screens/ScreenKit.h"

void MainMenuColtrol::Start() {
  if (musicListButton)
    if (UIButton* b = musicListButton->GetComponent<UIButton>())
      b->onClick.push_back([this] {
        ScreenKit::Show(musicList, true);
        ScreenKit::Replay(musicList);
      });
  if (musicListExit)
    if (UIButton* b = musicListExit->GetComponent<UIButton>())
      b->onClick.push_back([this] { ScreenKit::Show(musicList, false); });
}
