#pragma once
// The double-health offer, the simpler sibling of the gold sword. Before the countdown it
// sells double health (12 points) for `buyHpCoin` coins or one rewarded video, and the play
// starts; START plays without it. It shows the coin balance, "+6" and a task hint for songs of
// 3, 4 and 5 stars. With `isRecover` set it is a revive panel instead: a purchase refills the
// health to 6, and `PerLabel` shows how much of the song is left.
//
// `HPSlider` and `HPNumParent` (both may be null) are the health bar and the parent of the
// health number, which a purchase lays out for the bigger bar. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameObject;
class RhythmGameController;
class Transform;
class UILabel;

class BuyDoubleHP : public Component {
 public:
  // Scene settings.
  RhythmGameController* rhy = nullptr;
  bool isRecover = false;
  UILabel* addHPNum = nullptr;
  UILabel* nowCoinLabel = nullptr;
  UILabel* PerLabel = nullptr;
  GameObject* noEnoughCoin = nullptr;
  Transform* HPSlider = nullptr;
  Transform* HPNumParent = nullptr;
  std::vector<GameObject*> close_;  // hidden after a purchase
  GameObject* recoverUI = nullptr;
  GameObject* s1 = nullptr;  // task hints for 3, 4 and 5 stars
  GameObject* s2 = nullptr;
  GameObject* s3 = nullptr;
  int buyHpCoin = 50;
  // The layout a purchase gives the health bar and its number.
  Vector3 doubledBarScale{0.5f, -0.3f, 1};
  Vector3 refilledBarScale{0.3f, -0.3f, 1};
  Vector3 doubledNumPosition{380, 1350, 0};

  // The buttons.
  void CoinHp();
  void ADHP();
  void CloseUI();
  // Plays without a boost (before the countdown only).
  void StartPlain();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Grant(const char* how);
  void Double();
  void Refill();
  void Laid(const Vector3& barScale);
  bool done_ = false;  // bought, or the play started
};
