/*
 * Passes each press and release on to the board, which is looked up again through the game
 * controller on each call.
 */
#include "puzzle/pressRotBtn.h"

#include "engine/core/GameObject.h"
#include "puzzle/GameControl.h"
#include "puzzle/PazzleControl.h"

namespace {
// Null without a controller or while it has no board; the four calls then do nothing.
PazzleControl* Board(GameControl* gc) { return gc ? gc->pazzle_control : nullptr; }
}  // namespace

void pressRotBtn::Start() {
  if (GameObject* gc = GameObject::FindWithTag("GameController")) game_control = gc->GetComponent<GameControl>();
}

void pressRotBtn::PressRot_L() {
  if (PazzleControl* b = Board(game_control)) b->PressRotL();
}
void pressRotBtn::PressRot_R() {
  if (PazzleControl* b = Board(game_control)) b->PressRotR();
}
void pressRotBtn::ReleaseRot_L() {
  if (PazzleControl* b = Board(game_control)) b->ReleaseRotL();
}
void pressRotBtn::ReleaseRot_R() {
  if (PazzleControl* b = Board(game_control)) b->ReleaseRotR();
}
