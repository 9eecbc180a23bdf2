#pragma once
// The play scene's manager of the play as a whole: starts play when asked, counts the
// grades and gold notes, and handles the ends of a play (song finished, trial ended, out of
// health), reloading the play scene or returning to the main menu.
// One per play scene, reached through GameCenter::instance().
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class RhythmGameController;
class GameObject;
class UILabel;

class GameCenter : public Component {
 public:
  using startGameDele = std::function<void()>;
  static GameCenter* instance();

  RhythmGameController* rhythmGameController = nullptr;
  int GameState = 0;
  int isWuJin = 0;
  std::string diff = "d1";
  bool isBuyOnce = false;
  int SuperPerfectNum = 0, perfectNum = 0, greatNum = 0, goodNum = 0, missNum = 0;
  int nowBoxNum = 0;
  int score = 0;
  float Percent = 0;
  std::string gradeString;
  bool hasNewScore = false;
  bool isEnd = false;
  float lastPer = 0;
  std::vector<startGameDele> startGameD;
  GameObject* Time123 = nullptr;
  GameObject* endEff = nullptr;
  // A plain end-of-play summary, shown until the result screen takes over.
  GameObject* summaryUI = nullptr;
  UILabel* summaryText = nullptr;

  void StartGame();
  void InTheEnd();
  void InTheEndAD();
  void MusicEnd();
  void WJEnd();
  void ReLoad();
  static void LoadGameScene();
  void ReturnToMain();
  void ReturnToMainNow();
  void Close321();

  // Called once when a play has ended (result stored or trial over): the headless runner
  // writes its report from here.
  std::function<void()> onPlayEnded;

 protected:
  void Awake() override;
};
