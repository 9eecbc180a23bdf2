#pragma once
// The small notice on the song list and the result while the progress cannot be saved: it
// shows the reason ("Progress cannot be saved: the disk is full") for as long as saving fails,
// and "Progress saved again" for a few seconds once it works again (said once per recovery,
// by whichever notice is on screen first). The component's object stays active; it shows and
// hides `shown` (the strip and its label). Main thread only.
#include "data/PerWorld.h"
#include "engine/core/Component.h"

class GameObject;
class UILabel;

class SaveNotice : public Component {
 public:
  GameObject* shown = nullptr;
  UILabel* label = nullptr;

  static constexpr float kSavedAgainSeconds = 4;

 protected:
  void Update() override;

 private:
  float savedAgainUntil_ = -1;
  // The recoveries already told, across scenes.
  static inline PerWorld<int> toldSavedAgain{0};
};
