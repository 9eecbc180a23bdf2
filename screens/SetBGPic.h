#pragma once
// The main menu's background picture: the cover of the current song, over the whole screen.
// The cover is decoded off the main thread; the previous picture stays until it is ready. A
// missing cover leaves the picture empty. Main thread only.
#include <string>

#include "engine/core/Component.h"

class UITexture;

class SetBGPic : public Component {
 public:
  static SetBGPic* instance();
  // Shows the cover "Cover/" + the resource name of song ID.
  void SetPic(int ID);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show();
  std::string pending_;
};
