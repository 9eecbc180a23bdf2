/*
 * Fills in the defaults before the next scene loads; the Has checks keep values already stored,
 * even a zero.
 */
#include "screens/LoadNextScene.h"

#include "data/PrefKeys.h"
#include "engine/core/SceneManager.h"

void LoadNextScene::WriteDefaults() {
  if (!PrefKeys::hitVolume.Has()) PrefKeys::hitVolume.Set(0.75f);
  if (!PrefKeys::shakeLevel.Has()) PrefKeys::shakeLevel.Set(1.0f);
  if (!PrefKeys::DelayTime.Has()) PrefKeys::DelayTime.Set(0.0f);
}

void LoadNextScene::Start() {
  WriteDefaults();
  SceneManager::LoadScene(nextScene);
}
