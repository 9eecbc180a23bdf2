#include "screens/DimUnaffordable.h"

#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidget.h"

void DimUnaffordable::Update() {
  UIButton* button = GetComponent<UIButton>();
  if (!button || !button->started()) return;
  UIWidget* target = button->tweenTarget;
  if (dimmed_ < 0) base_ = button->defaultColor;
  const int dim = UserData::GetCoinNum() < price ? 1 : 0;
  if (dim == dimmed_) return;
  dimmed_ = dim;
  // The opacity goes down with the colour, so the price and icon on it dim too.
  const Color c = dim ? Color{base_.r * kDim, base_.g * kDim, base_.b * kDim, base_.a * kDim} : base_;
  button->defaultColor = c;
  if (target) target->color = c;
}
