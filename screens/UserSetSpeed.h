#pragma once
// The note-speed control on the start panel: a slider for the current song's speed factor,
// 0.9 to 1.1 (speed = 0.9 + 0.2 x value). It is locked per song (the speed stays 1) until
// bought for `unlockCoin` coins or unlocked by one rewarded video; songs 1 to 3 and players
// who removed rewarded videos have it free. Moving it pitches the preview and shows one of
// five tips. Main thread only.
#include <vector>

#include "engine/core/Component.h"

class AudioSource;
class GameObject;
class UICollider;
class UILabel;
class UISlider;

class UserSetSpeed : public Component {
 public:
  // Scene settings.
  UISlider* speedSlider = nullptr;
  AudioSource* UIAudioSource = nullptr;
  GameObject* locker = nullptr;
  GameObject* tumb = nullptr;
  UICollider* BoxColl = nullptr;
  GameObject* unlockMenu = nullptr;
  std::vector<GameObject*> tips;  // 5, one per slider position
  GameObject* noCoinShow = nullptr;
  UILabel* speedLabel = nullptr;  // "1.00x"
  int unlockCoin = 200;
  float trackWidth = 300;  // the slider's length: the thumb sits along it

  // Whether the current song's control is usable.
  static bool Usable();
  // The slider moved to `value` (0 to 1).
  void SetSpeed(float value);
  void showTips(float value);
  void UnlockSpeedByCoin();
  void UnlockSpeedByAD();
  void OpenUnlockMenu();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool syncing_ = false;  // the slider is being set from the stored speed
};
