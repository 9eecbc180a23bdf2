#pragma once
// The advertising test panel for developers: an "ADS" tab at the left edge that opens a column
// of buttons to load and show each kind of advertisement through the ad front (rewarded video,
// interstitial, banner), and a read-out of what is ready ("readyVideo", "readyChapin") and
// what the last button did or the last test video gave ("last").
// Made by MyADManager when its `isDebugAD` is set; it lives on its own object ("ADTest"),
// which survives scene loads, above the game's screens and below an ad card. Main thread only.
#include <string>

#include "engine/core/Component.h"

class GameObject;
class UILabel;

class ADTestPanel : public Component {
 public:
  static GameObject* CreateObject();

  // The buttons (and the tab), as a click runs them.
  void Toggle();
  void LoadVideo();
  void ShowVideo();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowBanner();
  void ClearBanner();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();
  void Say(const std::string& what);
  // "video: ready" or "not ready", the same for the interstitial (each asks the host).
  void ReadReadiness();

  GameObject* column_ = nullptr;
  UILabel* readyVideo_ = nullptr;
  UILabel* readyChapin_ = nullptr;
  UILabel* last_ = nullptr;
  std::string lastText_ = "-";
  float nextRead_ = 0;
};
