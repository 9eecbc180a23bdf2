#pragma once
// The jigsaw mode's scenes: "puzzleScene" (the table with the board, the tray and the picker),
// "TitleScene" (after a completed puzzle: a tap plays the jingle) and "GameScene0" (which the
// title scene opens: it leads back to the picker). RegisterPuzzleScenes registers all three.
#include <memory>
#include <string>

class AudioClip;

void RegisterPuzzleScenes();
void BuildPuzzleScene();
void BuildTitleScene();
void BuildGameScene0();

namespace PuzzleSounds {
// "Puzzle/attach", "Puzzle/complete", "Puzzle/button", "Puzzle/jingle": synthesised once, then
// shared.
std::shared_ptr<AudioClip> Get(const std::string& name);
}  // namespace PuzzleSounds
