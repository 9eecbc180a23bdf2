/*
 * Recomputes the dot from the server-time day count every frame.
 */
#include "screens/SetRedDot.h"

#include "economy/MyNetTimer.h"
#include "economy/SignInDays.h"
#include "engine/ui/UIKit.h"

void SetRedDot::Update() {
  MyNetTimer* net = MyNetTimer::Instance();
  UIKit::Show(redDot3, SignInDays::RedDot(net->LoginedDays()));
}
