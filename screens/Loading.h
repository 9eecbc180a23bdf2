#pragma once
// The loading panel shown while a song starts: the picture of the chosen difficulty tier and
// the next tip of `tipString`, in turn ("tipsID" counts the loadings). Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class UILabel;

class Loading : public Component {
 public:
  GameObject* diffPic1 = nullptr;
  GameObject* diffPic2 = nullptr;
  GameObject* diffPic3 = nullptr;
  UILabel* tipText = nullptr;
  std::vector<std::string> tipString;

 protected:
  void OnEnable() override;
};
