/*
 * Answers whether purchases are owned, from two separate sources: IsOwn() asks a hook held per
 * world, while the three named flags are read from saved preferences and do not consult the hook.
 */
#include "data/OwnedProducts.h"
#include "data/PrefKeys.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"

OwnedProducts& OwnedProducts::Current() {
  World& world = World::Current();
  if (OwnedProducts* owned = world.GetService<OwnedProducts>()) return *owned;
  world.SetService(std::make_shared<OwnedProducts>());
  return *world.GetService<OwnedProducts>();
}

bool OwnedProducts::IsOwn(const std::string& productId) {
  const auto& hook = Current().isOwn;
  // Without a hook, no product counts as owned.
  return hook ? hook(productId) : false;
}

bool OwnedProducts::RemoveAwardAd() { return PrefKeys::RemoveAwardAd.Get() == 1; }
bool OwnedProducts::RemoveInterAd() { return PrefKeys::RemoveInterAd.Get() == 1; }
bool OwnedProducts::goldSwordGift() { return PrefKeys::goldSwordGift.Get() == 1; }
