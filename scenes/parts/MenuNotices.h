#pragma once
// The main menu's notices: the tip a tap on a locked song shows ("buyMusic"), the black that
// fades out as the menu opens ("blackBG"), and the hint under the top bar ("hint").
class GameObject;

// Built switched off; the list's item shows it.
GameObject* BuildLockedSongTip(GameObject* ui);
void BuildOpeningFade(GameObject* ui);
void BuildSwipeHint(GameObject* ui);
