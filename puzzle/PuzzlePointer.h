#pragma once
// The pointer as the puzzle mode's screens read it: a touch (the desktop mouse is one) that no
// widget took. Main thread only.
namespace PuzzlePointer {

// A press that no widget took began this frame.
bool PressedThisFrame();

}  // namespace PuzzlePointer
