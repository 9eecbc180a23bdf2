#pragma once
// A scene button that reports one analytics event when clicked: `level_start` the level start,
// `signin` the sign-in touch, `turntable` the lottery touch; any other value logs
// "unknown btn:<value>". Bind OnClick to the button. Main thread only.
#include "engine/core/Component.h"

class MyEventBtn : public Component {
 public:
  enum class BtnName { level_start = 0, signin = 1, turntable = 2 };
  BtnName btnName = BtnName::level_start;

  void OnClick();
};
