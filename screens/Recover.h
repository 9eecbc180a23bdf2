#pragma once
// The out-of-health panel of a level or endless play on an unlocked song. The controller
// switches it on when health reaches 0 (the music is paused). For its first second it shows
// the caption; then, in level mode with an SS or SSS checkpoint, it offers a rewind to either
// checkpoint, and in endless mode a resume from where the player failed, each for one
// rewarded video or `buyHpCoinWJ` coins. The offer runs out 6 seconds after the panel came on
// (a video being watched, or asked for with none loaded, holds the countdown); a level play with no checkpoint ends after the
// caption's second. A revive refills health to 6 (a double-health boost does not survive it)
// and switches the panel off; the same panel comes back, fresh, at every later failure.
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameCenter;
class GameObject;
class RhythmGameController;
class UILabel;
class UISlider;

class Recover : public Component {
 public:
  // Scene settings.
  RhythmGameController* rhy = nullptr;
  GameCenter* GC = nullptr;
  GameObject* gameOverText = nullptr;
  GameObject* recoverUI = nullptr;  // has the children "t" (level) and "WJ" (endless)
  GameObject* progressGroup = nullptr;
  UISlider* progress_Slider = nullptr;
  UISlider* ss_Slider = nullptr;
  UISlider* sss_Slider = nullptr;
  GameObject* button_ss = nullptr;
  GameObject* button_sss = nullptr;
  GameObject* button_ss2 = nullptr;
  GameObject* button_sss2 = nullptr;
  UILabel* SS_Lable = nullptr;
  UILabel* SSS_Lable = nullptr;
  GameObject* buyBtn_AD_SS = nullptr;
  GameObject* buyBtn_AD_SSS = nullptr;
  GameObject* buyBtn_coin_SS = nullptr;
  GameObject* buyBtn_coin_SSS = nullptr;
  int buyHpCoinWJ = 20;
  std::vector<UILabel*> coin_label;  // each shows "-" and the price
  UILabel* nowCoinLabel = nullptr;
  GameObject* noEnoughCoin = nullptr;  // slides in (its tweens replay)
  UILabel* countDownLabel = nullptr;

  float countDownTime = 6;
  bool StopCountDown = false;
  bool oneIn = false;

  // The buttons.
  void AD_ss() { ReviveByVideo("SS"); }
  void AD_sss() { ReviveByVideo("SSS"); }
  void WJ_AD() { ReviveByVideo("WJ"); }
  void coin_ss() { ReviveByCoins("SS"); }
  void coin_sss() { ReviveByCoins("SSS"); }
  void WJ_Coin() { ReviveByCoins("WJ"); }
  // Ends the play: the result chain follows.
  void GameOver();
  void CloseUI();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetRecoverUI();
  void SetRecoverUIwj();
  void ReviveByVideo(const std::string& degree);
  void ReviveByCoins(const std::string& degree);
  void SetRecover(const std::string& degree);
  bool Endless() const;
  // The countdown runs (and shows) only while an offer is coming or up.
  bool counting_ = false;
  bool ended_ = false;
};
