/*
 * Keeps the surface size as a service of the current World, made with its defaults on first use;
 * SetSize raises a zero or negative dimension to 1.
 */
#include "engine/platform/Screen.h"

#include <memory>

#include "engine/core/World.h"

namespace {
struct ScreenSize {
  int width = 540;
  int height = 960;
};
ScreenSize& Size() {
  World& w = World::Current();
  if (!w.GetService<ScreenSize>()) w.SetService(std::make_shared<ScreenSize>());
  return *w.GetService<ScreenSize>();
}
}  // namespace

int Screen::width() { return Size().width; }
int Screen::height() { return Size().height; }
void Screen::SetSize(int width, int height) {
  Size().width = width > 0 ? width : 1;
  Size().height = height > 0 ? height : 1;
}
