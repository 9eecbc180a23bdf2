#pragma once
// In the start-up scene: stores the default settings the store lacks ("hitVolume" 0.75,
// "shakeLevel" 1, "DelayTime" 0), then opens `nextScene` ("main"). Main thread only.
#include <string>

#include "engine/core/Component.h"

class LoadNextScene : public Component {
 public:
  std::string nextScene = "main";
  static void WriteDefaults();

 protected:
  void Start() override;
};
