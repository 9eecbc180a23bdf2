/*
 * Maps the button's configured value to one analytics call.
 */
#include "bridges/MyEventBtn.h"

#include <string>

#include "bridges/MyEventBusiness.h"
#include "engine/core/Log.h"

void MyEventBtn::OnClick() {
  using Velnor::MyEvent::MyEventBusiness;
  switch (btnName) {
    case BtnName::level_start:
      MyEventBusiness::level_start();
      return;
    case BtnName::signin:
      MyEventBusiness::touch_signin();
      return;
    case BtnName::turntable:
      MyEventBusiness::touch_turntable();
      return;
  }
  // Each case returns, so only a value outside the three enumerators, such as 3, gets here.
  Log::Error("unknown btn:" + std::to_string(int(btnName)));
}
