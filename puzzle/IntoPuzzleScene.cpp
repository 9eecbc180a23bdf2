/*
 * Switches between the menu and puzzle scenes; entering also stores that the red dot was seen.
 */
#include "puzzle/IntoPuzzleScene.h"

#include "data/PrefKeys.h"
#include "engine/core/SceneManager.h"

void IntoPuzzleScene::EnterPuzzleScene() {
  SceneManager::LoadScene("puzzleScene");
  PrefKeys::puzzleRedDotOpen.Set(0);
}

void IntoPuzzleScene::ExitPuzzleScene() { SceneManager::LoadScene("main"); }
