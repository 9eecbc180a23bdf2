#pragma once
// The gold-sword offer in the play scene, up before the countdown: for `buyHpCoin` coins or
// one rewarded video the play gets the gold sword (a wider perfect band, gold hit effects),
// double health and a random block colour scheme, and starts. START plays without it. Owners
// of the permanent gold sword get it on every play at no cost. The panel also shows the
// song's name, the coin balance and a task hint for the song's star count (or for endless
// mode). Its parent holds "Level_UI" and "WJ", the mode's badges. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class RhythmGameController;
class UILabel;

class UseSword : public Component {
 public:
  // Scene settings.
  RhythmGameController* rhy = nullptr;
  std::vector<GameObject*> sword_L, sword_R;  // entry 1 is the gold sword
  UILabel* musicName = nullptr;
  UILabel* nowCoinLabel = nullptr;
  GameObject* noEnoughCoin = nullptr;
  std::vector<GameObject*> s;  // task hints for 2 to 10 stars: s[0] is "s2"
  GameObject* gift = nullptr;
  UILabel* ymdLabel = nullptr;
  GameObject* YJButton = nullptr;
  int buyHpCoin = 66;
  float SwordPerfectNum = 0.52f;

  // The buttons.
  void CoinSword();
  void ADSword();
  // The owned-gift check: with the permanent gold sword, it is applied now.
  void buyYJ();
  // Plays without a boost.
  void StartPlain();

  // Sword `ID` on both hands: 1 is the gold sword (perfect factor 0.45), 0 the plain one.
  void SetNowSword(int ID);
  void SetDoubleHP();
  // The gold sword, double health and a colour scheme.
  void buyTwoWay();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void StartPlay();
  bool started_ = false;
};
