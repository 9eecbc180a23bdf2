/*
 * Converts between KeyCode values and names through one table indexed by the enum's value. Entries
 * must follow the enum's order; the static_assert checks only their number.
 */
#include "engine/platform/KeyCode.h"

#include <strings.h>

namespace {
// clang-format off
const char* const kNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};
// clang-format on
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(KeyCode::Count));
}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
  // Index 0 is skipped because None is already the result for an unknown name.
  for (size_t i = 1; i < size_t(KeyCode::Count); ++i)
    if (strcasecmp(kNames[i], name.c_str()) == 0) return KeyCode(i);
  return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
  const size_t i = size_t(key);
  // Count or a value beyond it would index past the table, so it reads as "None".
  return i < size_t(KeyCode::Count) ? kNames[i] : "None";
}
