#pragma once
// The player's look: the name and the icon shown on the menu badge, sent with every score
// upload and shown on the rank board. Both live in UserData ("USER_NAME", "ICON_INDEX").
//
// Rules kept here so the badge, the profile panel and the board agree:
//   - a name is at most kNameLimit code points: the score server refuses longer names, so a
//     longer one would make every later upload fail; the cut never splits a character;
//   - the empty name is allowed and stored as such;
//   - icons are numbered 1..kIconCount ("icon/01" .. "icon/15"); a stored number outside that
//     range (an old or edited save) is shown as icon 1.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace PlayerProfile {

inline constexpr int kIconCount = 15;
inline constexpr int kNameLimit = 32;

// `text` cut to kNameLimit code points.
std::string CutName(std::string_view text);
// The icon number to show for a stored one.
int32_t ShownIcon(int32_t stored);
// The texture resource of an icon number ("icon/07"), after ShownIcon.
std::string IconPath(int32_t stored);

// The stored name and the icon to show.
std::string Name();
int32_t Icon();
// Stores the name cut to the limit.
void SetName(std::string_view text);
// Stores an icon number; one outside 1..kIconCount is ignored.
void SetIcon(int32_t number);

}  // namespace PlayerProfile
