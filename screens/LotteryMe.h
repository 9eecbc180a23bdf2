#pragma once
// The lottery panel: up to 3 spins, each paid with a rewarded video (always a video). A spin
// is used and its prize drawn (and kept by ChoujiangData until paid) before the wheel turns;
// the wheel (DialRotate) stops on the prize's sector, the result popup GetMenu shows the
// prize, and 2.5 s later OpenBtn pays it. From the spin until then the panel cannot be
// closed (closeBtn hidden, Escape ignored: isBusy), and a prize left unpaid by a game that
// quit is paid at the next start. Main thread only.
#include <string>

#include "engine/core/Component.h"

class DialRotate;
class GameObject;
class UILabel;
class UITweener;

class LotteryMe : public Component {
 public:
  // The prize drawn.
  int giftID = 0;
  int nowDegree = 0;
  int reWardID = 0;
  int TypeNum = 0;
  std::string reWardT;
  float tarAngle = 0;
  int randomNum = 0;
  int leftTimes = 0;
  // A spin is under way (until its popup shows).
  bool isTry = false;

  DialRotate* dial = nullptr;
  GameObject* L_Button = nullptr;
  UILabel* leftTimesLabel = nullptr;
  UILabel* degreeNum = nullptr;
  UILabel* reWardLabel = nullptr;
  UILabel* DjsLabel = nullptr;
  GameObject* Djs = nullptr;
  GameObject* GetMenu = nullptr;
  UITweener* getAnm = nullptr;
  GameObject* YDJText = nullptr;
  GameObject* closeBtn = nullptr;
  GameObject* coin = nullptr;
  GameObject* TL = nullptr;

  void CJ();
  void Rot();
  void GetResult();
  void SetDegree();
  void OpenBtn();
  void AddReword();
  // The close button and Escape: only while no spin is under way.
  void Close();
  // From the spin until its prize is paid.
  bool isBusy() const;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool paying_ = false;
};
