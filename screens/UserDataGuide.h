#pragma once
// The consent panel: the user agreement and privacy policy text with its two links, and the
// agree and disagree buttons. Its visible part is the first child of its object.
//   agree:     hides the panel, stores "IsAgreePrivacy" = 1, and 0.01 s later calls InitGame,
//              which goes on with the start (`onAgreed`);
//   disagree:  logs "user disagree" and quits the game, storing nothing;
//   a link:    "agreement" opens the agreement page, "privacy" the privacy page (Util); any
//              other id logs "unknow link:<id>".
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class UIButton;
class UILabel;

class UserDataGuide : public Component {
 public:
  UIButton* btnAgree = nullptr;
  UIButton* btnDisAgree = nullptr;
  UILabel* textSelector_B = nullptr;
  // What runs after the player agreed (the rest of the start).
  std::function<void()> onAgreed;

  void SetView(bool visable);
  void OnAgree();
  void OnDisAgree();
  void OnClickLink(const std::string& linkId, const std::string& linkContent);
  void InitGame();

 protected:
  // Hooks up the buttons and the links: set the fields before the object wakes (build it
  // inactive, set them, activate it).
  void Awake() override;
};
