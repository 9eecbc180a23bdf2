#pragma once
// What the desktop ad network shows, drawn by the game's own UI over everything else:
//   - the "Advertisement" card, full-window, over the paused game (time scale 0 and the
//     mixer held, so the game's sound and the music clock stand still, while it is up; both
//     restored after): a promotion in the game's own art, a countdown of the video's
//     length and a control at the top right. For a rewarded video the control reads "Skip"
//     until the countdown ends and "Close" after; an interstitial reads "Close" from the start.
//     The dimmer under the card takes every touch, so nothing below is pressed by mistake;
//   - the "Banner", a strip along the bottom edge that takes no touches, so the lanes under
//     it play as before.
// The object ("AdHost") survives scene loads. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "hosts/DesktopAdHost.h"

class GameObject;
class UILabel;
class UISprite;

class AdOverlay : public Component {
 public:
  // Makes the "AdHost" object with the overlay, the card and the banner hidden.
  static GameObject* CreateObject();

  std::weak_ptr<DesktopAdHost> host;

  void Open(AdKind kind);
  void ShowBanner();
  // The control at the top right: skips a rewarded video before its end, else closes.
  void PressClose();

  bool isShowing() const { return showing_; }
  bool bannerShown() const;
  AdKind kind() const { return kind_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();
  void Close();
  void Refresh();

  GameObject* card_ = nullptr;
  GameObject* banner_ = nullptr;
  UILabel* countdown_ = nullptr;
  UILabel* hint_ = nullptr;
  UILabel* closeLabel_ = nullptr;
  UISprite* progress_ = nullptr;
  bool showing_ = false;
  bool finished_ = false;
  AdKind kind_ = AdKind::Rewarded;
  float length_ = 5;
  float elapsed_ = 0;
  float savedTimeScale_ = 1;
  bool savedHeld_ = false;
};
