/*
 * Passes the player's name and icon between callers and UserData, cutting names before they are
 * stored and mapping stored icon numbers outside the range to 1 when read.
 */
#include "economy/PlayerProfile.h"

#include <cstdio>

#include "data/UserData.h"
#include "engine/ui/Utf8.h"

namespace PlayerProfile {

std::string CutName(std::string_view text) { return Utf8::Truncate(text, kNameLimit); }

int32_t ShownIcon(int32_t stored) { return stored >= 1 && stored <= kIconCount ? stored : 1; }

std::string IconPath(int32_t stored) {
  char path[16];
  // Two digits, so 7 gives "icon/07", while 0 or 16 gives "icon/01".
  std::snprintf(path, sizeof path, "icon/%02d", static_cast<int>(ShownIcon(stored)));
  return path;
}

std::string Name() { return UserData::userName(); }
int32_t Icon() { return ShownIcon(UserData::IconIndex()); }

void SetName(std::string_view text) {
  const std::string name = CutName(text);
  // Compared after the cut, so text differing only past the limit writes nothing.
  if (name != UserData::userName()) UserData::userName(name);
}

void SetIcon(int32_t number) {
  if (number < 1 || number > kIconCount) return;
  UserData::IconIndex(number);
}

}  // namespace PlayerProfile
