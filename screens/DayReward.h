#pragma once
// The seven-day sign-in panel: the day cells with their claimed marks ("Geted"), the frame on
// the day the buttons claim now, and the buttons: GetButton1 (plain claim), GetButton2
// (doubled, for a rewarded video) and BQButton (catch-up of a missed day, for a video). With
// rewarded videos removed by purchase, today's claim offers the doubled claim alone, with no
// video, and a catch-up needs none. The rules are SignInDays'.
//
// Opened before a server time is held, the panel claims and resets nothing: it shows
// noTimeTip and sets itself up when a time arrives. A press with nothing to claim grants
// nothing. Opened again later, it counts its day again (the menu may have stayed up past
// midnight). Main thread only.
#include <array>
#include <vector>

#include "economy/SignInDays.h"
#include "engine/core/Component.h"

class GameObject;
class UILabel;
class UISprite;

class DayReward : public Component {
 public:
  // 7 cells, day 1 first, each with a child "Geted" (claimed) and optionally "Missed".
  std::vector<GameObject*> dayReward;
  std::vector<UILabel*> labels;
  std::array<int, 7> num{20, 30, 30, 40, 40, 50, 80};
  UISprite* nowDayShow = nullptr;
  GameObject* GetButton1 = nullptr;
  GameObject* GetButton2 = nullptr;
  GameObject* BQButton = nullptr;
  GameObject* Tips = nullptr;
  GameObject* TipShow = nullptr;
  GameObject* redDot = nullptr;
  GameObject* videoPic1 = nullptr;
  GameObject* videoPic2 = nullptr;
  GameObject* noTimeTip = nullptr;

  int RealDay() const { return days_.RealDay; }
  int WeekRound() const { return days_.WeekRound; }
  int thisDay() const { return days_.thisDay; }
  int nowNoGetDay() const { return days_.nowNoGetDay; }
  bool isBuQian() const { return days_.isBuQian; }

  void RewardBtn();
  void RewardBtn2();
  void GetReward(bool isDouble);
  void Refresh();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUp();
  SignInDays days_;
  int subscription_ = 0;
  bool started_ = false;
};
