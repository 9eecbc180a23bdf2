#include "data/OwnedProducts.h"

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
  return hook ? hook(productId) : false;
}

bool OwnedProducts::RemoveAwardAd() { return PlayerPrefs::GetInt("RemoveAwardAd", 0) == 1; }
bool OwnedProducts::RemoveInterAd() { return PlayerPrefs::GetInt("RemoveInterAd", 0) == 1; }
bool OwnedProducts::goldSwordGift() { return PlayerPrefs::GetInt("goldSwordGift", 0) == 1; }
