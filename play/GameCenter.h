#pragma once
// The play scene's manager of the play as a whole: starts play when asked, and handles the
// ends of a play (song finished, trial ended, out of health, a play that cannot run),
// reloading the play scene or returning to the main menu. The grade counts and gold notes of
// the play are in the controller's state (state()).
// One per play scene, reached through GameCenter::instance().
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "play/PlayFlow.h"
#include "play/PlayState.h"

class RhythmGameController;
class GameObject;
class UILabel;
class UISlider;

class GameCenter : public Component, public PlayFlow {
 public:
  using startGameDele = std::function<void()>;
  static GameCenter* instance();

  RhythmGameController* rhythmGameController = nullptr;
  int GameState = 0;
  int isWuJin = 0;
  std::string diff = "d1";
  bool isBuyOnce = false;
  int score = 0;
  float Percent = 0;
  std::string gradeString;
  bool hasNewScore = false;
  bool isEnd = false;
  // The play reached its end (a level song's, a trial's or the loss of the last health point
  // in a trial): from then on it cannot be paused, and its end runs once.
  bool EndReached() const { return endReached_; }
  float lastPer = 0;
  std::vector<startGameDele> startGameD;
  GameObject* Time123 = nullptr;
  GameObject* endEff = nullptr;
  // The result chain's first panel and the scene's top panel, switched on by MusicEnd.
  GameObject* medalUI = nullptr;
  GameObject* TopUI = nullptr;
  // The trial-end panel: children "AD" (with "unlock" and "lock") and "star".
  GameObject* tryEndUI = nullptr;
  UISlider* endPerSlider = nullptr;
  UILabel* perNum = nullptr;
  UILabel* tryCoinLable = nullptr;
  bool isDJS = false;
  // A plain end-of-play summary, shown when the scene has no result chain.
  GameObject* summaryUI = nullptr;
  UILabel* summaryText = nullptr;

  // The play's state (SuperPerfectNum, perfectNum, greatNum, goodNum, missNum, nowBoxNum,
  // ...), kept by the controller; an empty state without one.
  const PlayState& state() const;

  void StartGame();
  void InTheEnd() override;
  void InTheEndAD() override;
  void MusicEnd();
  void WJEnd();
  void ReLoad() override;
  static void LoadGameScene();
  void ReturnToMain();
  void ReturnToMainNow() override;
  void RefusePlay(const std::string& reason) override;
  void PlayEnded() override {
    if (onPlayEnded) onPlayEnded();
  }
  void Close321();
  void DisDJS();
  // Pays the coins of a trial play that did not unlock its song: one per fifth played.
  void TryOverGetCoin();
  // The coins a trial play of `progress` (0..1 of the song) pays.
  static int TrialCoins(float progress);
  // Whether the remove-all-ads product is owned (OwnedProducts).
  static bool IsRemoveAD();
  // "1234567" -> "1,234,567"; a sign and a fraction come back unchanged ("-1234.5" -> "-1,234.5").
  static std::string FormatMoney(const std::string& money);

  int IsWuJin() const override { return isWuJin; }
  bool IsBuyOnce() const override { return isBuyOnce; }
  void AddStartListener(std::function<void()> listener) override { startGameD.push_back(std::move(listener)); }

  // Called once when a play has ended (result stored, trial over, or the play refused): the
  // headless runner writes its report from here.
  std::function<void()> onPlayEnded;

 protected:
  void Awake() override;

 private:
  // The share of the song a trial play played (0..1).
  float TrialPlayed() const;

  PlayState none_;
  bool endReached_ = false;
  bool endRan_ = false;
  bool trialEndRan_ = false;
};
