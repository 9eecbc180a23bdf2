#pragma once
// The coin shop: a rewarded video that pays CoinNum coins as often as the player likes
// (always a video, whatever "RemoveAwardAd" says), and the daily gift: up to 3 further videos
// a server day, each 6 to 19 coins (granted at once once videos were removed by purchase),
// counted by DailyCount's "libao". Without a server time no gift is left. A fourth gift of a
// day is refused even when two videos were started together. Main thread only.
#include "engine/core/Component.h"

class GameObject;
class UILabel;
class UISprite;
class UITweener;

class GetCoin : public Component {
 public:
  int CoinNum = 10;
  int CoinNum2 = 0;
  GameObject* noLibaoText = nullptr;
  UILabel* liBaoNum = nullptr;
  UISprite* LBPic = nullptr;
  UILabel* newCoinNum = nullptr;
  GameObject* redDot = nullptr;
  GameObject* videoPic = nullptr;

  int LB_Time() const { return LB_Time_; }
  void ADAddCoin();
  void ADAddCoin2();
  void CoinAnm(int x);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Count();
  int LB_Time_ = 0;
};
