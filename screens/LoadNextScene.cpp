#include "screens/LoadNextScene.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"

void LoadNextScene::WriteDefaults() {
  if (!PlayerPrefs::HasKey("hitVolume")) PlayerPrefs::SetFloat("hitVolume", 0.75f);
  if (!PlayerPrefs::HasKey("shakeLevel")) PlayerPrefs::SetFloat("shakeLevel", 1.0f);
  if (!PlayerPrefs::HasKey("DelayTime")) PlayerPrefs::SetFloat("DelayTime", 0.0f);
}

void LoadNextScene::Start() {
  WriteDefaults();
  SceneManager::LoadScene(nextScene);
}
