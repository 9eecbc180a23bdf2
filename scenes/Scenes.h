#pragma once
// Registers every scene of the game with the current world: "Start" (the first scene: loads
// the song table, starts the fixed data, then opens the main menu or a requested play),
// "main" and "Game".
#include <string>

void RegisterScenes();

// The scene "Start" opens next: "main" normally, "Game" when the app asked for a play.
void SetStartDestination(const std::string& scene);
