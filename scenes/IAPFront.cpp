/*
 * Each call creates a new object and attaches both components, GPMyIAP first.
 */
#include "scenes/IAPFront.h"

#include "bridges/GPMyIAP.h"
#include "bridges/IAPBusiness.h"
#include "engine/core/GameObject.h"

void BuildIAPFront() {
  GameObject* go = GameObject::Create("MyIAP");
  go->AddComponent<GPMyIAP>();
  go->AddComponent<IAPBusiness>();
}
