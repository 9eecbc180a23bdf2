#pragma once
// Builds the song list on the scroll panel's content object: one "Item" template per song,
// 300 virtual pixels apart, then springs the list so that the current song sits in the
// centre. Without the template nothing is built; without a spring on the parent panel a
// warning is logged. Main thread only.
#include "engine/core/Component.h"

class CreatMUI : public Component {
 public:
  static constexpr float kSpacing = 300.0f;
  void CreatMusicItem(int ID);
  bool positioned() const { return positioned_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int frames_ = 0;
  bool positioned_ = false;
};
