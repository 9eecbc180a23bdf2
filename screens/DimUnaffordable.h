#pragma once
// Draws a purchase button dimmed while the player has fewer diamonds than its `price`; it
// stays pressable (pressed, it says what is missing). Put it on the button's object.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UIButton;

class DimUnaffordable : public Component {
 public:
  int price = 0;
  static constexpr float kDim = 0.5f;  // the share of the colour and of the opacity left

  bool dimmed() const { return dimmed_ == 1; }

 protected:
  void Update() override;

 private:
  int dimmed_ = -1;  // not yet looked at
  Color base_{};
};
