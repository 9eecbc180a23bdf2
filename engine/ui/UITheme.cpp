/*
 * Keeps one static theme, overwritten in place so Current's references stay valid.
 */
#include "engine/ui/UITheme.h"

namespace {

UITheme& Theme() {
  static UITheme theme;
  return theme;
}

}  // namespace

const UITheme& UITheme::Current() { return Theme(); }

void UITheme::Use(const UITheme& theme) { Theme() = theme; }
