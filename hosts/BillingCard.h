#pragma once
// The desktop billing service's purchase confirmation, drawn by the game's own UI over
// everything else: "BillingCard", over the paused game (time scale 0 and the mixer held while
// it is up, both restored after), naming each product with its price, with "Buy" and "Cancel"
// buttons. The dimmer under it takes every touch. In a run nobody drives, or with an answer
// set ("billing_answer"), the card answers by itself half a second after it opened.
// The object ("BillingHost") survives scene loads. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class DesktopBillingHost;
class GameObject;
class UILabel;

class BillingCard : public Component {
 public:
  struct Line {
    std::string name;
    std::string price;
  };
  // Makes the "BillingHost" object with the card hidden.
  static GameObject* CreateObject();

  std::weak_ptr<DesktopBillingHost> host;

  void Open(const std::vector<Line>& lines);
  // The buttons: "buy", "cancel".
  void Answer(const std::string& answer);
  bool isShowing() const { return showing_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();

  GameObject* card_ = nullptr;
  UILabel* product_ = nullptr;
  UILabel* price_ = nullptr;
  bool showing_ = false;
  float elapsed_ = 0;
  float savedTimeScale_ = 1;
  bool savedHeld_ = false;
};
