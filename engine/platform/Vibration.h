#pragma once
// The phone's vibration: a standard buzz and a light impact. On the desktop each is counted
// and logged at info level (a shell may shake the window); tests read the counts.
// Main thread only.
class Vibration {
 public:
  static void Vibrate();
  static void LightImpact();
  static int vibrateCount();
  static int lightImpactCount();
};
