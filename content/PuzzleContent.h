#pragma once
// The jigsaw mode's own content: the five puzzles' titles and picture sizes (the pictures,
// "Puzzle/1" .. "Puzzle/5", are drawn by content_gen), and its sounds, synthesised on demand:
// a piece snapping into place, the completion fanfare, a button blip and the title scene's
// jingle. Mono 48 kHz PCM, deterministic. Any thread.
#include <string>
#include <vector>

namespace PuzzleContent {

constexpr int kPuzzles = 5;
constexpr int kRate = 48000;

// "Neon Harbour", ... for puzzles 1 to 5 (others: "").
std::string Title(int puzzle);
// The picture's resource ("Puzzle/1") and its size in pixels; its aspect is the board's.
std::string PictureResource(int puzzle);
int PictureWidth(int puzzle);
int PictureHeight(int puzzle);
// The board's size in world units (width along x, depth along z) of each puzzle.
float BoardWidth(int puzzle);
float BoardDepth(int puzzle);
// Pieces per row, nearest row first (the counts add up to the puzzle's pieces).
std::vector<int> Rows(int puzzle);

enum class Sound { Attach, Complete, Button, Jingle };
std::vector<float> Render(Sound sound);

}  // namespace PuzzleContent
