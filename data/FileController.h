#pragma once
// The start-up step of the saved data: when its object starts, loads the song table
// (CSV::loadFile) and asks the device to keep the screen on while the game runs
// (SavedDataHooks::keepScreenOn). Put it in the first scene, before anything reads the table.
#include "engine/core/Component.h"

class FileController : public Component {
 protected:
  void Start() override;
};
