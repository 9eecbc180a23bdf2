/*
 * Sends an effect object back to its pool on a timer, or just switches it off without a
 * controller.
 */
#include "play/DestoryEffectGo.h"

#include "engine/core/GameObject.h"
#include "play/RhythmGameController.h"

void DestoryEffectGo::OnEnable() {
  // Enabling again restarts the full delay.
  CancelInvoke("ReturnToPool");
  Invoke("ReturnToPool", animationTime, [this] { ReturnToPool(); });
}

void DestoryEffectGo::ReturnToPool() {
  if (!gameController) {
    gameObject()->SetActive(false);
    return;
  }
  gameController->ReturnEffectGoToPool(
      gameObject(), isHitted ? gameController->hitEffectObjectPool : gameController->downEffectObjectPool);
}
