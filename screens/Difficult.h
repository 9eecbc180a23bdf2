#pragma once
// The difficulty panel of the main menu: the current song's two tiers (easy and hard below
// 4 stars, hard and expert from 4), the lock on the upper tier until the lower one is passed
// (or, from 4 stars, graded "S" or better), the tips shown when a locked tier is tapped, the
// marks of tiers not yet played and of how the song unlocks, and the tutorial hints of song
// 1. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class GameObject;

class Difficult : public Component {
 public:
  int musicID = 1;
  int starNum = 0;
  int unlockType = 0;

  // Scene settings; any may be missing.
  GameObject *easyBtn = nullptr, *hardBtn = nullptr, *hardBtn2 = nullptr, *expBtn = nullptr;
  std::array<GameObject*, 3> satrBar{}, Color{}, startBtn{}, unlockTip{};
  GameObject *st1 = nullptr, *st2 = nullptr, *at1 = nullptr, *at2 = nullptr;
  GameObject *Locker1 = nullptr, *Locker2 = nullptr, *KL1 = nullptr, *KL2 = nullptr;
  GameObject *tips1 = nullptr, *tips2 = nullptr, *frashEff = nullptr, *MMY = nullptr;
  std::array<GameObject*, 4> teach{};
  // The parent of the teach hints, scene-set (may be empty): shown only while song 1, the one
  // they speak of, is the current song.
  GameObject* teachGroup = nullptr;

  // Whether the upper tier of song n (of `stars` stars) is locked, with its "d1" grade E.
  static bool UpperLocked(int stars, const std::string& E, bool allSongs);

  void Set_A_Btn();
  void Set_B_Btn();
  void EasyDiff();
  void HardDiff();
  void Eff();

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetBtn();
  void ShowTier(int tier);
  void CloseTips();
  bool locked_ = true;
  int32_t allSongsSeen_ = 0;  // FixedData::IsF when the locks were last set
};
