/*
 * Chains two equal waits: the timer's, then the delay given to Destroy.
 */
#include "screens/DestoryMe.h"

#include "engine/core/GameObject.h"

void DestoryMe::Start() {
  Invoke("Destory", time, [this] { GameObject::Destroy(gameObject(), time); });
}
