#pragma once
// The main menu's start panel ("StartPanel", with its StartGameButtons): PLAY and ENDLESS for
// an open song, TRIAL and the price for a locked one, what opens the next songs ("openTips",
// "waitOpenTip"), the note-speed row, and the notices ("noCoinShow", "unlockEff"). The rank
// button and the panels it opens are wired by the scene.
class AudioSource;
class GameObject;
class StartGameButtons;

StartGameButtons* BuildStartPanel(GameObject* ui, GameObject* difficultyPanel, AudioSource* preview);
