#pragma once
// Shows "v:" followed by the application's version on the label of its own object, when it
// starts; an object without a label stays untouched. Main thread only.
#include "engine/core/Component.h"

class ShowVersion : public Component {
 protected:
  void Start() override;
};
