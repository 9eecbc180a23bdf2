#include "bridges/AnalyticsAgent.h"
#include "bridges/MyADManager.h"
#include "bridges/MyIAP.h"
#include "bridges/NewAD.h"
#include "data/CSV.h"
#include "data/FileController.h"
#include "data/FixedData.h"
#include "data/GameSettings.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "play/GameCenter.h"
#include "scenes/ConsentPanel.h"
#include "scenes/GameScene.h"
#include "scenes/IAPFront.h"
#include "scenes/MainScene.h"
#include "scenes/PuzzleScene.h"
#include "scenes/Scenes.h"
#include "screens/LoadNextScene.h"

namespace {

struct StartDestination {
  std::string scene = "main";
};

struct ConsentGateState {
  bool asked = false;
};

ConsentGateState& ConsentGate() {
  World& w = World::Current();
  if (!w.GetService<ConsentGateState>()) w.SetService(std::make_shared<ConsentGateState>());
  return *w.GetService<ConsentGateState>();
}

StartDestination& Destination() {
  World& w = World::Current();
  if (!w.GetService<StartDestination>()) w.SetService(std::make_shared<StartDestination>());
  return *w.GetService<StartDestination>();
}

// Opens the next scene once the table is loaded and the fixed data has started (it is made
// after them, so its Start runs after theirs).
class StartUp : public Component {
 protected:
  void Start() override {
    LoadNextScene::WriteDefaults();
    if (Destination().scene == "Game") {
      // A play asked for on the command line starts the way the menus start one: counted.
      OpenFreeSong();
      GameCenter::LoadGameScene();
      return;
    }
    SceneManager::LoadScene(Destination().scene);
  }

 private:
  // A play asked for straight away skips the song list, which would have opened a song
  // that unlocks by stars with no stars needed; do the same here.
  static void OpenFreeSong() {
    const int song = LevelData::GetNowMusicID();
    CSV& table = *CSV::GetInstance();
    if (table.getInt(song, 9) == 1 && table.getInt(song, 8) <= 0 && song <= FixedData::MAXLevelCanOpen())
      LevelData::SetMusicUnlocked(song, 1);
  }
};

}  // namespace

void BuildAdFront() {
  NewAD* slot = GameObject::Create("NewAD")->AddComponent<NewAD>();
  GameObject* front = GameObject::Create("MyADManager");
  front->SetActive(false);
  MyADManager* ads = front->AddComponent<MyADManager>();
  ads->rewardVideoAD_Android = ads->chaPinAD_Android = ads->bannerAD_Android = slot;
  ads->isDebugAD = Settings::Current().GetInt(GameSettings::ad_test_panel.key, 0, 1) == 1;
  front->SetActive(true);
}

namespace {

// Everything after the consent: the first-start check of the store comes first, before
// anything reads the saved data's caches.
void ContinueStart(GameObject* root) {
  GameObject::Create("AnalyticsAgent", root)->AddComponent<AnalyticsAgent>();
  GameObject::Create("FileController", root)->AddComponent<FileController>();
  GameObject::Create("FixedData", root)->AddComponent<FixedData>();
  if (!MyADManager::Instance()) BuildAdFront();
  if (!MyIAP::Instance()) BuildIAPFront();
  GameObject::Create("StartUp")->AddComponent<StartUp>();
}

void BuildStart() {
  GameObject* root = GameObject::Create("Start");
  GameObject::DontDestroyOnLoad(root);
  // A player who has not agreed yet is asked first, on every start, before anything is stored.
  if (ConsentGate().asked && !UserData::IsAgreePrivacy()) {
    BuildConsentPanel([root] { ContinueStart(root); });
    return;
  }
  ContinueStart(root);
}

}  // namespace

void SetStartDestination(const std::string& scene) { Destination().scene = scene; }
void SetConsentAsked(bool asked) { ConsentGate().asked = asked; }

void RegisterScenes() {
  SceneManager::Register("Start", BuildStart);
  SceneManager::Register("main", BuildMainScene);
  SceneManager::Register("Game", BuildGameScene);
  RegisterPuzzleScenes();
}
