/*
 * Keeps the slider, thumb and label in step with the current song's stored speed. A player's move
 * is written to LevelData through SetSpeed, and Update reads it back every frame, so the stored
 * value decides what is shown. syncing_ is set around the code's own slider writes so that they
 * are not taken for moves.
 */
#include "screens/UserSetSpeed.h"

#include <cmath>

#include "data/LevelData.h"
#include "data/OwnedProducts.h"
#include "data/UserData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "screens/RewardedVideo.h"

using namespace UIKit;

bool UserSetSpeed::Usable() {
  return LevelData::GetSpeedIsUnlocked() == "T" || LevelData::GetNowMusicID() < 4 || OwnedProducts::RemoveAwardAd();
}

void UserSetSpeed::Start() {
  if (speedSlider) {
    speedSlider->onChange.push_back([this] {
      if (syncing_) return;
      SetSpeed(speedSlider->value());
      showTips(speedSlider->value());
    });
    syncing_ = true;
    // This is the inverse of the formula in SetSpeed: a speed of 1.0 gives (1.0 - 0.9) x 5 = 0.5,
    // the middle of the slider.
    speedSlider->SetValue((LevelData::GetUserSpeed() - 0.9f) * 5);
    syncing_ = false;
  }
  for (GameObject* t : tips) Show(t, false);
}

void UserSetSpeed::Update() {
  const bool usable = Usable();
  Show(locker, !usable);
  Show(tumb, usable);
  if (BoxColl) BoxColl->SetEnabled(usable);
  // A locked song is put back to normal speed, whatever was stored for it.
  if (!usable && LevelData::GetUserSpeed() != 1.0f) LevelData::SetUserSpeed(1);
  const float speed = LevelData::GetUserSpeed();
  if (speedSlider) {
    syncing_ = true;
    speedSlider->SetValue((speed - 0.9f) * 5);
    syncing_ = false;
    // The thumb is placed from the track's centre: with a width of 300, value 0.5 gives 0 and
    // value 1 gives 150.
    if (tumb) tumb->transform().localPosition.x = (speedSlider->value() - 0.5f) * trackWidth;
  }
  SetText(speedLabel, TwoDecimals(speed) + "x");
}

void UserSetSpeed::SetSpeed(float value) {
  if (!Usable()) return;
  const float speed = 0.9f + 0.2f * value;
  LevelData::SetUserSpeed(speed);
  if (UIAudioSource) UIAudioSource->SetPitch(speed);
}

void UserSetSpeed::showTips(float value) {
  for (GameObject* t : tips) Show(t, false);
  // Truncation gives each quarter of the slider one tip, so 0.6 becomes 2.4 and shows tip 2. Only
  // the far end, value 1, reaches tip 4.
  const int i = int(std::trunc(value * 4));
  if (i >= 0 && i < int(tips.size())) Show(tips[size_t(i)], true);
}

void UserSetSpeed::OpenUnlockMenu() { Show(unlockMenu, true); }

void UserSetSpeed::UnlockSpeedByCoin() {
  if (UserData::GetCoinNum() >= unlockCoin) {
    Show(unlockMenu, false);
    UserData::ReduceCounNum(unlockCoin, Velnor::MyEvent::spend_source::unlock);
    // Nothing else is refreshed here: the next Update finds the song usable and removes the lock.
    LevelData::SetSpeedIsUnlocked("T");
    return;
  }
  Show(noCoinShow, true);
  Replay(noCoinShow);
  // An earlier pending hide is cancelled, so a repeated press shows the message for a full second
  // again.
  CancelInvoke("HideNoCoin");
  Invoke("HideNoCoin", 1.0f, [this] { Show(noCoinShow, false); });
}

void UserSetSpeed::UnlockSpeedByAD() {
  Show(unlockMenu, false);
  RewardedVideo::Show("播放广告解锁调速器", [token = LifeToken()] {
    Log::Info("~finish ad");
    // The song current when the video ends is the one unlocked.
    if (!token.expired()) LevelData::SetSpeedIsUnlocked("T");
  });
}
