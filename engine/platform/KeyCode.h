#pragma once
// Keyboard keys and mouse buttons, by the names the game and its settings use.
#include <string>

// clang-format off
enum class KeyCode {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  Count
};
// clang-format on

// "F", "LeftArrow", "Escape", "F11", "Alpha1", "Mouse0" ... ; case-insensitive. None when unknown.
KeyCode KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode key);
