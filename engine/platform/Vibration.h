#pragma once
// The vibration package: a standard vibration and a light impact, through the current world's
// Device (the desktop logs them and tells its vibration listeners). Main thread only.
#include "engine/platform/Device.h"

class Vibration {
 public:
  static void Vibrate() { Device::Current().Vibrate(); }
  static void LightImpact() { Device::Current().LightImpact(); }
};
