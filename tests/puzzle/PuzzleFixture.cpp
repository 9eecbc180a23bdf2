/*
 * Builds the puzzle scene inside a test world and plays one finger on it. Construction prepares
 * the store, the input route and the scene registry; the tests then store earned songs and piece
 * states, and opening a puzzle loads the scene on top of them. The lookups and gestures need that
 * opened scene. A gesture pushes touch events and steps the world, so its frames have already run
 * when the call returns.
 */
#include "tests/puzzle/PuzzleFixture.h"

#include "data/GameSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "scenes/InputRoute.h"
#include "scenes/PuzzleScene.h"

namespace {
constexpr int kFinger = 3;
}

PuzzleFixture::PuzzleFixture() {
  store = tw.InstallMemoryStore();
  UISystem* ui = InstallInputRoute(tw.world());
  // UI, screen and input get the same size, so that a pixel means the same place to each.
  ui->SetScreenSize(540, 960);
  Screen::SetSize(540, 960);
  Input::System().SetScreenSize(540, 960);
  GameSettings::BindDefaultKeys(Input::System());
  RegisterPuzzleScenes();
  SceneManager::Register("main", [] { GameObject::Create("MenuStandIn"); });
}

void PuzzleFixture::Earn(std::initializer_list<int> songs) {
  // Songs count from 1 and their keys from 0: song 5 sets "allSongState4".
  for (int s : songs) store->SetInt("allSongState" + std::to_string(s - 1), 1);
}

void PuzzleFixture::EarnRange(int first, int last) {
  for (int s = first; s <= last; ++s) store->SetInt("allSongState" + std::to_string(s - 1), 1);
}

void PuzzleFixture::SetPiece(int puzzle, const std::string& name, int state) {
  store->SetInt(std::to_string(puzzle) + "p" + name, state);
}

int PuzzleFixture::Piece(int puzzle, const std::string& name) const {
  return store->GetInt(std::to_string(puzzle) + "p" + name, -1);
}

void PuzzleFixture::Open(int puzzle) {
  if (puzzle) store->SetInt("nowPuzzleID", puzzle);
  tw.Load("puzzleScene");
  tw.Step(3);
}

GameControl& PuzzleFixture::gc() const {
  return *GameObject::FindWithTag("GameController")->GetComponent<GameControl>();
}
PazzleControl& PuzzleFixture::board() const { return *gc().pazzle_control; }
PieceControl& PuzzleFixture::piece(const std::string& name) const {
  return *gc().model()->FindChild(name)->GetComponent<PieceControl>();
}
Puzzle_UI_Manager& PuzzleFixture::picker() const {
  return *GameObject::Find("UI Root")->FindChild("Puzzle_UI_Manager")->GetComponent<Puzzle_UI_Manager>();
}
GameObject* PuzzleFixture::ui(const std::string& path) const { return GameObject::Find("UI Root")->FindChild(path); }

Vector2 PuzzleFixture::ScreenOf(const Vector3& world) {
  const Vector3 p = Camera::main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

void PuzzleFixture::Press(Vector2 at) {
  Input::System().Push(InputEvent::TouchDown(kFinger, at));
  tw.Step(1);
}
void PuzzleFixture::Move(Vector2 to) {
  Input::System().Push(InputEvent::TouchMove(kFinger, to));
  tw.Step(1);
}
void PuzzleFixture::Release(Vector2 at) {
  Input::System().Push(InputEvent::TouchUp(kFinger, at));
  tw.Step(1);
}
void PuzzleFixture::Tap(Vector2 at) {
  Press(at);
  Release(at);
}

// Returns the last pointer position, for the caller to pass to Release so that the finger lifts
// where it stopped. The height is read two frames after the press, because waypoints projected at
// the piece's old height would land it beside `x`, `z`.
Vector2 PuzzleFixture::Drag(PieceControl& p, float x, float z, int steps) {
  const Vector3 from = p.transform().position();
  Press(ScreenOf(from));
  tw.Step(1);
  // Picked: the piece now floats at the front height.
  const float y = p.transform().position().y;
  Vector2 at;
  for (int i = 1; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    at = ScreenOf({from.x + (x - from.x) * t, y, from.z + (z - from.z) * t});
    Move(at);
  }
  return at;
}
