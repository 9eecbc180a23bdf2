#include "screens/SetRedDot.h"

#include "economy/MyNetTimer.h"
#include "economy/SignInDays.h"
#include "screens/ScreenKit.h"

void SetRedDot::Update() {
  MyNetTimer* net = MyNetTimer::Instance();
  ScreenKit::Show(redDot3, SignInDays::RedDot(net->LoginedDays()));
}
