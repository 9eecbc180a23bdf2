// The piece award of the result chain: which results award a piece and what they store, the
// panel staying up until its button or handing over at once, and the menu's red dot.
#include <gtest/gtest.h>

#include <string>

#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "play/GameCenter.h"
#include "play/PlayRunHooks.h"
#include "puzzle/IntoPuzzleScene.h"
#include "puzzle/PuzzleUI.h"
#include "scenes/PuzzlePanels.h"
#include "tests/support/TestWorld.h"

namespace {

struct Chain {
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store = tw.InstallMemoryStore();
  GameObject* result = nullptr;
  GameObject* panel = nullptr;
  GameCenter* center = nullptr;

  // A result path of `song`, played to its end or not, with an optional hard grade.
  Chain(int song, bool ended, const std::string& hardGrade, bool unattended = false) {
    if (unattended) {
      auto session = std::make_shared<PlayRunHooks>();
      session->panelsWait = false;
      tw.world().SetService(session);
    }
    LevelData::SetNowMusicID(song);
    if (!hardGrade.empty()) PrefKeys::NowGrade.At(song, "d2").Set(hardGrade);
    PrefKeys::NowGrade.At(song, "d1").Set("SSS");
    center = GameObject::Create("GameCenter")->AddComponent<GameCenter>();
    center->isEnd = ended;
    GameObject* ui = UIRoot::Create("UI Root");
    GameObject* chain = GameObject::Create("TopUI", ui);
    result = GameObject::Create("JieSuan", chain);
    result->SetActive(false);
    panel = PuzzlePanels::BuildPuzzleUI(chain, result);
  }
  // The gold-box panel hands over.
  void Run() {
    panel->SetActive(true);
    tw.Step(2);
  }
  int Key(const std::string& k) const { return store->GetInt(k, -1); }
};

TEST(PuzzleAward, HardResultsAwardTheirSongsPieceOnce) {
  struct Case {
    int song;
    bool ended;
    const char* hardGrade;  // "" never graded on the hard difficulty
    int hardBefore, stateBefore;
    bool awarded;  // the panel stays up
    bool redDot;
  };
  const Case cases[] = {
      {1, true, "A", -1, -1, true, true},     // "hard_1", "allSongState0"
      {2, true, "SSS", -1, -1, true, true},   // "hard_2", "allSongState1"
      {5, true, "D", -1, -1, true, true},     // "hard_5", "allSongState4"
      {5, true, "", -1, -1, false, false},    // passed on easy, no hard grade
      {5, false, "A", -1, -1, false, false},  // not played to its end
      {5, true, "A", 1, 1, false, false},     // a later pass
      {5, true, "A", -1, 1, true, false},     // earned, but its award never handled
      {90, true, "A", -1, -1, true, true},    // a song of no puzzle still earns its state
  };
  for (const Case& c : cases) {
    Chain f(c.song, c.ended, c.hardGrade);
    const std::string hard = "hard_" + std::to_string(c.song), state = "allSongState" + std::to_string(c.song - 1);
    if (c.hardBefore >= 0) f.store->SetInt(hard, c.hardBefore);
    if (c.stateBefore >= 0) f.store->SetInt(state, c.stateBefore);
    f.Run();
    SCOPED_TRACE(std::to_string(c.song) + " " + c.hardGrade + (c.ended ? " ended" : " cut short"));
    EXPECT_EQ(f.panel->activeSelf(), c.awarded);
    EXPECT_EQ(f.result->activeSelf(), !c.awarded) << "the result panel follows at once";
    EXPECT_EQ(f.Key("puzzleRedDotOpen"), c.redDot ? 1 : -1);
    if (c.awarded) {
      EXPECT_EQ(f.Key(hard), 1);
      EXPECT_EQ(f.Key(state), 1);
    } else {
      EXPECT_EQ(f.Key(hard), c.hardBefore);
      EXPECT_EQ(f.Key(state), c.stateBefore);
    }
    if (!c.awarded) continue;
    // Until its button.
    f.tw.Step(30);
    EXPECT_TRUE(f.panel->activeSelf());
    f.panel->FindChild("BtnOK")->GetComponent<UIButton>()->Click();
    f.tw.Step(1);
    EXPECT_FALSE(f.panel->activeSelf());
    EXPECT_TRUE(f.result->activeSelf());
  }
}

TEST(PuzzleAward, ThePanelNamesThePieceAndShowsItsPartOfThePicture) {
  Chain f(5, true, "A");
  f.Run();
  EXPECT_TRUE(f.panel->activeSelf());
  EXPECT_EQ(f.panel->FindChild("pieceLabel")->GetComponent<UILabel>()->text, "Piece 5 of 9 for puzzle 1, Neon Harbour");
  UITexture* picture = f.panel->FindChild("piece")->GetComponent<UITexture>();
  ASSERT_TRUE(picture->texture()) << "the puzzle's picture";
  // Piece 5 is the middle one of the 3 x 3 picture.
  EXPECT_NEAR(picture->uvRect.x, 1.0f / 3, 1e-4f);
  EXPECT_NEAR(picture->uvRect.y, 1.0f / 3, 1e-4f);
  EXPECT_NEAR(picture->uvRect.z, 1.0f / 3, 1e-4f);
}

TEST(PuzzleAward, ARunNobodyDrivesAwardsAndPassesOn) {
  Chain f(1, true, "S", /*unattended=*/true);
  f.Run();
  EXPECT_EQ(f.Key("hard_1"), 1);
  EXPECT_EQ(f.Key("allSongState0"), 1);
  EXPECT_FALSE(f.panel->activeSelf());
  EXPECT_TRUE(f.result->activeSelf());
}

TEST(PuzzleAward, EnteringThePuzzleSceneClearsTheRedDot) {
  TestWorld tw;
  auto store = tw.InstallMemoryStore();
  store->SetInt("puzzleRedDotOpen", 1);
  SceneManager::Register("puzzleScene", [] { GameObject::Create("PuzzleStandIn"); });
  IntoPuzzleScene::EnterPuzzleScene();
  tw.Step(1);
  EXPECT_EQ(store->GetInt("puzzleRedDotOpen", -1), 0);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "puzzleScene");
}

}  // namespace
