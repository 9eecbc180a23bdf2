#pragma once
// Where the main menu's parts sit (virtual pixels from the centre, y up).
namespace MenuLayout {

// The menu is laid out above a strip along the bottom edge that it never covers: the banner
// advertisement's place (kept free for players without the banner too, so nothing moves when
// it comes or goes). Everything else fits between the top bar and kBottomEdge.
constexpr float kBottomEdge = -548;
// The centre of the list's items; the song panel's figures sit under it, beside the disc.
constexpr float kListY = 185;
// The difficulty tabs and the start panel (its first row of buttons) below them.
constexpr float kDifficultyY = -185;
constexpr float kStartY = -330;
// The speed row, the start panel's lowest, with its slider's thumb (34 high).
constexpr float kSpeedRowY = -180;
static_assert(kStartY + kSpeedRowY - 17 > kBottomEdge, "the speed row must stay above the banner's strip");

}  // namespace MenuLayout
