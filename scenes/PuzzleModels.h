#pragma once
// The five jigsaw models: the picture of each puzzle cut into its pieces (rows of equal
// pieces, tabs and blanks on every inner edge), each piece an extruded tile with its part of
// the picture on top, its own material and a box collider around it, standing at its solved
// place on the board object "base". Piece names ("piece01", ...) never change: they are part
// of the stored keys. Used by the puzzle scene's builder and by tests.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

class GameObject;

namespace PuzzleModels {

// The board's near edge (towards the tray), in world z; boards are centred on x 0.
constexpr float kBoardNear = -1.2f;
constexpr float kTileDepth = 0.06f;

struct PieceShape {
  std::string name;
  Vector2 center;                // solved place on the board (x, z)
  std::vector<Vector2> outline;  // counter-clockwise, about the centre (x, z)
  Vector4 cell;                  // the piece's cell without tabs: x0, z0, x1, z1
};

// The pieces of puzzle 1..5, in child order (song order): nearest row first, left to right.
std::vector<PieceShape> Pieces(int puzzle);
// Whether every point of the outline is seen from the centre in order (the tile's fan
// triangulation needs it).
bool IsStarShaped(const std::vector<Vector2>& outline);
// The board's rectangle in world units: x0, z0, x1, z1.
Vector4 BoardRect(int puzzle);
// The factory of puzzle 1..5's model (a root with PazzleControl, "base" and the pieces).
Resources::Factory Template(int puzzle);

}  // namespace PuzzleModels
