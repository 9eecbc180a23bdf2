#pragma once
// The gold box, a step of the result chain: the gold notes hit in the play fill a meter of 10
// boxes kept between plays (GoldBoxMeter); a full meter opens the big box, 20 to 39 coins,
// doubled for a rewarded video. The meter is cleared when the big box is paid, so a game quit
// before that keeps it full for the next step. A doubled reward whose video is not granted
// pays the plain reward once; with rewarded videos removed by purchase the double is granted
// at once (and the plain offer is hidden). With no boxes and no full meter, or with nobody to
// press it (a headless run nobody drives, the bot: `waits` false), the step passes on to the
// next one at once. Main thread only.
#include <vector>

#include "engine/core/Component.h"

class AudioSource;
class GameObject;
class UILabel;
class UISlider;

class GoldBoxUI : public Component {
 public:
  static constexpr int maxBoxNum = 10;

  int nowBoxNum = 0;
  int allBoxNumOld = 0;
  int allBoxNumNow = 0;
  float SliderPercess = 0;
  float time1 = 1;
  bool isIn = false;
  bool isIn2 = false;
  int Id = 0;
  int num = 0;
  bool waits = true;

  UISlider* boxNumSlider = nullptr;
  UILabel* needBoxLabel = nullptr;
  UILabel* nowBoxLabel = nullptr;
  AudioSource* Clips = nullptr;
  GameObject* boxsUI = nullptr;
  GameObject* needText = nullptr;
  GameObject* BtnOK = nullptr;
  GameObject* bigBox = nullptr;
  GameObject* BtnOpen = nullptr;
  GameObject* BoxRewardParent = nullptr;
  std::vector<GameObject*> BoxReward;
  GameObject* textTitle = nullptr;
  GameObject* showReward = nullptr;
  UILabel* getNumLable = nullptr;
  UILabel* CoinNumLable = nullptr;
  GameObject* getBtn = nullptr;
  GameObject* getDoubleBtn = nullptr;
  GameObject* videoPic = nullptr;
  GameObject* puzzleUI = nullptr;

  void OpenBigBox();
  void OpenReward();
  void GetReward();
  void GetRewardDouble();
  void coinReward(int i);
  void GetCoin();
  void SetNextStep();
  void lotteryReward(int) {}
  void swordReward(int) {}

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Pay(int coins);
  void PlayShow();
  bool paid_ = false;
};
