/*
 * Turns stored integers into yes-or-no ownership answers: only exactly 1 counts, so a key never
 * written reads as its default 0, not owned.
 */
#include "data/OwnedProducts.h"

#include "data/PrefKeys.h"

bool OwnedProducts::IsOwn(const std::string& productId) { return PrefKeys::IAPOwn(productId).Get() == 1; }
void OwnedProducts::SetOwn(const std::string& productId) { PrefKeys::IAPOwn(productId).Set(1); }

bool OwnedProducts::RemoveAwardAd() { return PrefKeys::RemoveAwardAd.Get() == 1; }
bool OwnedProducts::RemoveInterAd() { return PrefKeys::RemoveInterAd.Get() == 1; }
bool OwnedProducts::goldSwordGift() { return PrefKeys::goldSwordGift.Get() == 1; }
