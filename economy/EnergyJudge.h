#pragma once
// The energy labels of a menu: every frame, after the updates, the count label shows TiliData's count text
// ("17/20", "Infinite", "no net！") and the countdown label its countdown text ("05:12", empty
// when full, "Watting..."). Either label may be missing. Main thread only.
#include "engine/core/Component.h"

class UILabel;

class EnergyJudge : public Component {
 public:
  UILabel* energyLable = nullptr;
  UILabel* timeLable = nullptr;

 protected:
  void LateUpdate() override;
};
