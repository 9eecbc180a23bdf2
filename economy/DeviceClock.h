#pragma once
// The device's own clock may be set wrong by its owner: Shift() is how far this world's device
// clock is set ahead of the real time, in seconds (0 unless a test or a demonstration moves
// it). Only the stand-ins for a missing stored time read the device clock. Main thread only.
class DeviceClock {
 public:
  static double Shift();
  static void SetShift(double seconds);
};
