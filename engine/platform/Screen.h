#pragma once
// The size of the game's surface in pixels, as touches are reported against it. The shell
// sets it at start and on every resize; headless runs keep the portrait default 540 x 960.
// Main thread only.
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};
