/*
 * Builds the speed row and its unlock menu and wires both to one UserSetSpeed. The slider, its
 * tips and the lock share the same strip, with the lock on top, so a locked song's row offers the
 * unlock instead of the slider. Pressing the lock calls OpenUnlockMenu, and the menu's two offers
 * call back into the same component.
 */
#include "scenes/parts/SpeedControl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "scenes/parts/MenuLayout.h"
#include "screens/UserSetSpeed.h"

using namespace UIKit;
using MenuLayout::kSpeedRowY;

GameObject* BuildSpeedControl(GameObject* startGo, AudioSource* preview) {
  const UITheme& theme = UITheme::Current();
  GameObject* speedGo = Node(startGo, "SpeedControler", {0, kSpeedRowY});
  UserSetSpeed* speed = speedGo->AddComponent<UserSetSpeed>();
  speed->UIAudioSource = preview;
  Text(speedGo, "caption", {-250, 0}, 24, "SPEED", theme.dim, UIPivot::Left, 16);
  speed->speedSlider = Bar(speedGo, "speedSlider", {20, 0}, {300, 14}, theme.cyan, true);
  // Uses the collider that came with the bar, so the bar must be made with one: the pointer is
  // used unchecked on the next line. The touch area grows from the 300 by 14 bar to 330 by 60,
  // which adds 15 units at each end and 23 above and below.
  speed->BoxColl = speed->speedSlider->gameObject()->GetComponent<UICollider>();
  speed->BoxColl->size = {330, 60};
  speed->tumb =
      Sprite(speed->speedSlider->gameObject(), "tumb", {0, 0}, {8, 34}, "rounded", theme.text, 18)->gameObject();
  speed->speedLabel = Text(speedGo, "speedNum", {250, 0}, 26, "1.00x", theme.text, UIPivot::Right, 16);
  // Ordered from slowest to fastest, with normal speed in the middle at index 2. The tips list
  // keeps this order, and all five labels lie on the same spot, so one should show at a time.
  const char* const tipTexts[5] = {"Slowest notes: 0.9x", "A little slower", "Normal speed", "A little faster",
                                   "Fastest notes: 1.1x, +2% score"};
  for (int i = 0; i < 5; ++i) {
    UILabel* tip = Text(speedGo, "tip" + std::to_string(i), {20, 27}, 20, tipTexts[i], theme.gold, UIPivot::Center, 19);
    speed->tips.push_back(tip->gameObject());
  }
  UIButton* locker = Button(
      speedGo, "locker", {20, 0}, {320, 44}, "", theme.buttonLocked, [speed] { speed->OpenUnlockMenu(); }, 22);
  // Raised above the thumb at 18 and the tips at 19, so the lock covers the whole slider; its own
  // icon and text are at 23.
  locker->gameObject()->GetComponent<UISprite>()->depth = 20;
  Sprite(locker->gameObject(), "lock", {-120, 0}, {28, 28}, "lock", theme.text, 23);
  Text(locker->gameObject(), "Text", {10, 0}, 22, "Unlock speed control", theme.text, UIPivot::Center, 23);
  speed->locker = locker->gameObject();
  // Hangs from the start panel instead of the speed row, so it is placed in that panel's units,
  // 250 above its centre.
  GameObject* menu = PanelRoot(startGo, "unlockMenu", 45, {0, 320 - 70});
  Blocker(menu, "Dim", 0.5f, 0);
  PanelBack(menu, {580, 360});
  Text(menu, "Title", {0, 120}, 38, "SPEED CONTROL", theme.gold, UIPivot::Center, 5);
  Text(menu, "Sub", {0, 66}, 24, "Set this song's note speed from 0.9x to 1.1x", theme.dim, UIPivot::Center, 5);
  UIButton* byCoin = Button(menu, "UnlockSpeedByCoin", {-135, -40}, {240, 96}, "", theme.buttonCoin,
                            [speed] { speed->UnlockSpeedByCoin(); });
  Sprite(byCoin->gameObject(), "diamond", {-45, 0}, {40, 40}, "diamond", theme.text, 23);
  // This price is fixed text and no pointer to it is kept. The charge itself is made in
  // UnlockSpeedByCoin, so a new price has to be changed in both places.
  Text(byCoin->gameObject(), "price", {-15, 0}, 36, "200", theme.text, UIPivot::Left, 23);
  UIButton* byAd = Button(menu, "UnlockSpeedByAD", {135, -40}, {240, 96}, "", theme.buttonVideo,
                          [speed] { speed->UnlockSpeedByAD(); });
  Sprite(byAd->gameObject(), "video", {-55, 0}, {40, 40}, "play", theme.text, 23)->gameObject()->tag = "video";
  Text(byAd->gameObject(), "Caption", {20, 0}, 34, "FREE", theme.text, UIPivot::Center, 23);
  Button(
      menu, "close", {0, -135}, {200, 60}, "LATER", theme.buttonQuiet, [menu] { menu->SetActive(false); }, 26);
  UILabel* poor = Text(menu, "noCoinShow", {0, 20}, 28, "Not enough diamonds", theme.red, UIPivot::Center, 6);
  // The fade is attached before the notice is switched off, so UserSetSpeed gets an object that is
  // ready to show.
  Fade(poor->gameObject(), 1, 0, 0.5f, 0.5f);
  poor->gameObject()->SetActive(false);
  speed->noCoinShow = poor->gameObject();
  speed->unlockMenu = menu;
  // Switched off last, once its contents are in place; "LATER" returns it to this state.
  menu->SetActive(false);
  return speedGo;
}
