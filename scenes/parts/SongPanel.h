#pragma once
// The main menu's song panel ("JeSuan", with its UIJeiSuan): the centred song's number, name,
// stars, grade, best percentage and best score. Returns the grade picture's group, which the
// menu's decoration pops.
class GameObject;

GameObject* BuildSongPanel(GameObject* ui);
