#pragma once
// The puzzle scene on a 540 x 960 window with the game's input route, on a fresh store: earn
// songs, open a puzzle, and press, drag and release as a finger would.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "puzzle/GameControl.h"
#include "puzzle/PazzleControl.h"
#include "puzzle/PieceControl.h"
#include "puzzle/Puzzle_UI_Manager.h"
#include "tests/support/TestWorld.h"

struct PuzzleFixture {
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store;

  PuzzleFixture();
  // Songs that have earned their pieces.
  void Earn(std::initializer_list<int> songs);
  void EarnRange(int first, int last);
  // Stores a piece's state ("1p" + name).
  void SetPiece(int puzzle, const std::string& name, int state);
  int Piece(int puzzle, const std::string& name) const;
  // Stores "nowPuzzleID" (unless 0) and builds the puzzle scene; the board is set up after.
  void Open(int puzzle);

  GameControl& gc() const;
  PazzleControl& board() const;
  PieceControl& piece(const std::string& name) const;
  Puzzle_UI_Manager& picker() const;
  GameObject* ui(const std::string& path) const;

  // Screen pixels (origin bottom-left) of a world point.
  static Vector2 ScreenOf(const Vector3& world);
  // The front piece's tray height, for a board of n pieces.
  static float FrontHeight(int n) { return 0.1f + 0.01f - 0.1f / float(n); }

  void Press(Vector2 at);
  void Move(Vector2 to);
  void Release(Vector2 at);
  // Presses the piece at its centre and moves it (at its height) until its centre is at
  // `x`, `z`, in `steps` frames; the pointer stays down.
  Vector2 Drag(PieceControl& p, float x, float z, int steps = 8);
  void Tap(Vector2 at);
};
