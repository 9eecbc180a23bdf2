/*
 * Checks the bound action first, then Return going down this frame while either Alt key is held.
 */
#include "app/FullscreenKeys.h"

#include "data/GameSettings.h"
#include "engine/platform/Input.h"

bool FullscreenKeyPressed(const InputSystem& input) {
  if (input.GetActionDown(GameSettings::fullscreen.action)) return true;
  const bool alt = input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt);
  return alt && input.GetKeyDown(KeyCode::Return);
}
