#pragma once
// The note-speed row of the start panel ("SpeedControler", with its UserSetSpeed): the slider
// from 0.9x to 1.1x with its tips, the lock over it for a song whose speed is not unlocked
// ("locker") and the menu that unlocks it for diamonds or a video ("unlockMenu"). The preview
// plays at the chosen speed.
class AudioSource;
class GameObject;

GameObject* BuildSpeedControl(GameObject* startPanel, AudioSource* preview);
