/*
 * Sets the start values; IsF is a snapshot, while FristOpenLevel() rereads the flag.
 */
#include "data/FixedData.h"

#include "data/PrefKeys.h"

int32_t FixedData::FristOpenLevel() { return PrefKeys::UnlockAllSongs.Get() == 1 ? 75 : 15; }

void FixedData::Start() {
  HP = 6;
  BuySongCoin = 60;
  IsF = PrefKeys::UnlockAllSongs.Get();
}
