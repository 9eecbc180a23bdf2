#pragma once
// The desktop's fullscreen keys: the "fullscreen" binding (F11 unless changed) or Alt+Enter.
// The window loop asks once per frame, after the frame's input is applied, and toggles the
// window when this is true; nothing else toggles it.
class InputSystem;

bool FullscreenKeyPressed(const InputSystem& input);
