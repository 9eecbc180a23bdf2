#pragma once
// Registers every scene of the game with the current world: "Start" (the first scene: loads
// the song table, starts the fixed data, then opens the main menu or a requested play),
// "main", "Game" and the puzzle scenes ("puzzleScene", "TitleScene", "GameScene0").
#include <string>

void RegisterScenes();

// The scene "Start" opens next: "main" normally, "Game" when the app asked for a play.
void SetStartDestination(const std::string& scene);

// Whether the start asks a player who has not agreed to the terms (the consent panel): runs
// somebody drives (a window, a UI script) do; runs nobody drives (tests, headless plays, plays
// asked for on the command line) pass without storing a consent. Default: not asked.
void SetConsentAsked(bool asked);

// The ad front: one NewAD slot (the ad host calls back on the object "NewAD") serving the
// rewarded video, the interstitial and the banner, and the MyADManager using it. Both objects
// survive scene loads. The start scene builds it once.
void BuildAdFront();
