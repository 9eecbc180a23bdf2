#pragma once
// One entry of the main menu's song list: the cover (decoded off the main thread while the
// item is near the centre), the disc with the song number, the lock
// and what opens it (stars, trial plays, or coins). Every frame it scales with its distance
// from the centre, opens the next block of five songs when it is the first of a block and
// unlocked, and when it reaches the centre it becomes the current song: the preview
// "Music/" + name plays from its preview second and fades in, the background takes its
// cover and the song panel flips to its record. During a start it grows and the preview
// fades out. While it is too far from the centre to be seen, its children are inactive and it
// costs next to nothing a frame. Built by the "Item" template (CreatMUI). Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEventHandler.h"

class AudioSource;
class GameObject;
class UILabel;
class UISlider;
class UISprite;
class UITexture;
class UIPanel;
class UITweener;

class MusicItem : public Component, public UIEventHandler {
 public:
  int musicID = 1;
  bool isUnlocked = false;
  int unlockType = 0;
  int unlockStarNum = 0;
  int ADAllTimes = 1;
  float ADSinglePer = 0;
  int CoinNumNeed = 0;
  float scaleMe = 1;
  bool swith = true;
  bool swith2 = false;
  bool isin = false;
  float lastAngle = 0;

  // Scene settings (the template sets them).
  UITexture* coverPic = nullptr;
  GameObject* starUnlock = nullptr;
  GameObject* AD_Unlock = nullptr;
  UISprite* LockBG = nullptr;
  UISlider* ADPerSlider = nullptr;
  UILabel* unlockPerLabel = nullptr;
  UILabel* coinNumLabel = nullptr;
  UILabel* unlockStarNumLable = nullptr;
  GameObject* flashLight = nullptr;
  GameObject* partSysFlash = nullptr;

  // Trial plays that unlock song n: 1 for songs 1-10, 2 for 11-59, 3 from 60.
  static int TrialPlaysNeeded(int n);
  // What the tip over a locked song says, by what opens it: the stars still missing (songs
  // past the open range, and songs opened by stars), the trial plays left, or the price;
  // songs from 76 on come later. `stars` is the player's total.
  static std::string LockedText(int n, int stars);

  // A tap on the item.
  void MusicItemUI();
  void OnClick(const UIPointerEvent&) override { MusicItemUI(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void LockSetUp();
  void BecomeCurrent();
  bool IsBlockOpener() const { return (musicID - 1) % 5 == 0; }
  // The first song of a block of five, once unlocked, opens the next block for trial.
  void OpenNextBlock();
  // Away from the centre: the disc stops and the item may become current again on return.
  void LeaveCentre();
  // Unseen items keep their children inactive, so that neither their updates nor the UI pass
  // spend anything on them; coming back restores each child as it was.
  void SetAway(bool away);
  bool away_ = false;
  std::vector<bool> childrenShown_;
  // Asks for the cover near the centre (decoded off the main thread), lets it go far away.
  void UpdateCover(float distance);
  std::string coverPath_;
  bool coverAsked_ = false;
  bool coverDone_ = false;
  UITweener* discTween_ = nullptr;
  UILabel* discLabel_ = nullptr;
  GameObject* locked_ = nullptr;
  GameObject* buyMusic_ = nullptr;
  GameObject* blackBG_ = nullptr;
  AudioSource* swipeSound_ = nullptr;
  AudioSource* preview_ = nullptr;
  UIPanel* panel_ = nullptr;
  bool started_ = false;
};
