/*
 * Scans the current touches and stops at the first fresh, untaken one.
 */
#include "puzzle/PuzzlePointer.h"

#include "engine/platform/Input.h"

namespace PuzzlePointer {

bool PressedThisFrame() {
  for (const Touch& t : Input::System().touches())
    if (t.phase == TouchPhase::Began && !t.taken) return true;
  return false;
}

}  // namespace PuzzlePointer
