/*
 * Looks the service up on every call, so an answer installed later counts at once.
 */
#include "screens/OwnedProducts.h"

#include "engine/core/World.h"

bool OwnedProducts::Has(const std::string& key) {
  const OwnedProducts* owned = World::Current().GetService<OwnedProducts>();
  return owned && owned->Owns(key);
}
