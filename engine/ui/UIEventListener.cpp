/*
 * Finds or adds an object's listener, so repeated calls share one; null gives null.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/GameObject.h"

UIEventListener* UIEventListener::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<UIEventListener>()) return l;
  return go->AddComponent<UIEventListener>();
}
