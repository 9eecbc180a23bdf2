#include "app/FullscreenKeys.h"

#include "engine/platform/Input.h"

bool FullscreenKeyPressed(const InputSystem& input) {
  if (input.GetActionDown("fullscreen")) return true;
  const bool alt = input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt);
  return alt && input.GetKeyDown(KeyCode::Return);
}
