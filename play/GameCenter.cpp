#include "play/GameCenter.h"

#include <cstdio>

#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/ui/UILabel.h"
#include "play/RhythmGameController.h"

GameCenter* GameCenter::instance() { return FindSingleton<GameCenter>(); }

const PlayState& GameCenter::state() const { return rhythmGameController ? rhythmGameController->state() : none_; }

void GameCenter::Awake() {
  RegisterSingleton<GameCenter>(this);
  isWuJin = LevelData::IsWJ();
  isBuyOnce = false;
  diff = LevelData::GetNowLevelDiff();
  GameState = 0;
  if (Time123) Time123->SetActive(false);
  if (endEff) endEff->SetActive(false);
  if (summaryUI) summaryUI->SetActive(false);
  if (rhythmGameController) rhythmGameController->state().nowBoxNum = 0;
}

void GameCenter::StartGame() {
  if (rhythmGameController && rhythmGameController->refused()) return;
  GameState = 1;
  for (auto& listener : std::vector<startGameDele>(startGameD))
    if (listener) listener();
  if (!rhythmGameController) return;
  rhythmGameController->GameSpeedControl();
  if (Time123) Time123->SetActive(true);
  rhythmGameController->PlayMusic();
  Invoke("Close321", 4.0f, [this] { Close321(); });
}

void GameCenter::Close321() {
  if (Time123) Time123->SetActive(false);
}

void GameCenter::InTheEnd() {
  isEnd = true;
  const PlayState& s = state();
  score = s.nowScore;
  Log::Info("levelScore" + std::to_string(score));
  hasNewScore = LevelData::SetNowLevelScore(score);
  Percent = s.PerGradeNum;
  gradeString = s.gradeString;
  LevelData::SetNowLevelPer(Percent, gradeString);
  if (endEff) endEff->SetActive(true);
  Invoke("MusicEnd", 3.0f, [this] { MusicEnd(); });
}

void GameCenter::InTheEndAD() {
  // The trial-end panel comes with the song list; until then a trial simply ends.
  if (onPlayEnded) onPlayEnded();
  Invoke("ReturnToMainNow", 3.0f, [this] { ReturnToMainNow(); });
}

void GameCenter::RefusePlay(const std::string& reason) {
  (void)reason;  // the controller shows and logs it
  GameState = 0;
  if (onPlayEnded) onPlayEnded();
  Invoke("ReturnToMainNow", 3.0f, [this] { ReturnToMainNow(); });
}

void GameCenter::MusicEnd() {
  GameState = 2;
  if (rhythmGameController && rhythmGameController->HPUI) rhythmGameController->HPUI->SetActive(false);
  if (isWuJin == 1) WJEnd();
  Log::Info("GAME OVER!");
  if (summaryUI) summaryUI->SetActive(true);
  if (summaryText) {
    const PlayState& s = state();
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s\nScore %d\n%.2f%%\nPerfect+ %d  Perfect %d\nGreat %d  Good %d  Miss %d",
                  gradeString.c_str(), score, double(Percent), s.SuperPerfectNum, s.perfectNum, s.greatNum, s.goodNum,
                  s.missNum);
    summaryText->SetText(buf);
  }
  if (onPlayEnded) onPlayEnded();
}

void GameCenter::WJEnd() {
  score = state().nowScore;
  hasNewScore = LevelData::SetNowLevelScoreWJ(score);
}

void GameCenter::ReLoad() {
  Invoke("ReloadNow", 1.0f, [] { LoadGameScene(); });
}

void GameCenter::LoadGameScene() {
  if (LevelData::IsWJ() != 1) {
    const std::string d = LevelData::GetNowLevelDiff();
    const int id = LevelData::GetNowMusicID();
    if (d == "d1" || d == "d2") {
      const LevelData::Diff diff = d == "d1" ? LevelData::Diff::d1 : LevelData::Diff::d2;
      LevelData::SetPlayTime(id, diff, LevelData::GetPlayTime(id, diff) + 1);
    }
  }
  SceneManager::LoadScene("Game");
}

void GameCenter::ReturnToMain() {
  Invoke("ReturnToMainNow", 0.5f, [this] { ReturnToMainNow(); });
}

void GameCenter::ReturnToMainNow() { SceneManager::LoadScene("main"); }
