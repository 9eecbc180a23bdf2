#pragma once
// The difficulty tabs of the main menu ("Difficult", with its Difficult): the lower tier
// (EASY or HARD) and the upper tier (HARD or EXPERT) of the centred song, their locks, the
// tier's colour strip, the "NEW" markers, what opens a locked tier and the first steps'
// hints ("teach").
class GameObject;

GameObject* BuildDifficultyTabs(GameObject* ui);
