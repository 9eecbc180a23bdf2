/*
 * Gives an effect object two seconds to live from each enabling, unless it is pooled first.
 */
#include "play/DestoryEffect.h"

#include "engine/core/GameObject.h"
#include "play/RhythmGameController.h"

void DestoryEffect::OnEnable() {
  CancelInvoke("DestroySelf");
  Invoke("DestroySelf", 2.0f, [this] { GameObject::Destroy(gameObject()); });
}

void DestoryEffect::ReturnToPool() {
  // A pending destroy would otherwise delete the object while it is pooled.
  CancelInvoke("DestroySelf");
  if (!gameController) {
    gameObject()->SetActive(false);
    return;
  }
  gameController->ReturnEffectGoToPool(
      gameObject(), isHitted ? gameController->hitEffectObjectPool : gameController->downEffectObjectPool);
}
