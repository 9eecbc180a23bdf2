#pragma once
// The main menu's start panel for the current song: play (level mode), endless, a trial play
// of a locked song (through a rewarded video), and buying the song with coins. A new player's
// first visit starts the tutorial at once. Songs beyond the open range close the panel and
// show how many stars open the next block (or, from song 76, that more songs come later).
// A start shows the loading panel and loads the play scene 4 seconds later. Starting an open
// song costs kEnergyPerStart energy points; with fewer, the energy buy panel opens instead.
// Main thread only.
#include <string>

#include "engine/core/Component.h"

class EnergyJudge;
class GameObject;
class UILabel;
class UIWidget;

class StartGameButtons : public Component {
 public:
  static constexpr int kEnergyPerStart = 3;
  // A start is under way: the chosen song's list item animates.
  static bool isIntoGame();
  static void SetIntoGame(bool value);
  // The coin price of song n.
  static int Price(int n);

  int musicID = 1;
  bool isUnLock = false;
  int CoinNumNeed = 0;
  int NoneLevelNum = 76;

  // Scene settings.
  GameObject* buyTiLi = nullptr;
  GameObject* noCoinShow = nullptr;
  GameObject* tryPlayBtn = nullptr;
  GameObject* buyBtn = nullptr;
  GameObject* playBtn = nullptr;
  GameObject* wjBtn = nullptr;
  GameObject* rankUI = nullptr;
  GameObject* SpeedControler = nullptr;
  GameObject* openTips = nullptr;
  GameObject* waitOpenTip = nullptr;
  UIWidget* StartNumTween = nullptr;
  UILabel* LevelOrWJ = nullptr;
  UILabel* CoinNumNeedLable = nullptr;
  GameObject* unlockEff = nullptr;
  GameObject* playloading = nullptr;
  GameObject* loadingUI = nullptr;
  GameObject* coverPic = nullptr;
  GameObject* firstLiBao = nullptr;
  GameObject* difficultyPanel = nullptr;

  void StartGame();
  void StartWJ();
  void BuyMusic();
  void LoadLevel();
  void SetOpen(bool isOpen);
  bool isOpen() const { return open_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlayADPlayGame();
  void PlayGame();
  bool open_ = true;
  EnergyJudge* energyDisplay_ = nullptr;  // the menu's energy labels ("Top/TiLi")
  float pulse_ = 0;
};
