#include "data/FixedData.h"

#include "engine/platform/PlayerPrefs.h"

int32_t FixedData::FristOpenLevel() { return PlayerPrefs::GetInt("UnlockAllSongs", 0) == 1 ? 75 : 15; }

void FixedData::Start() {
  HP = 6;
  BuySongCoin = 60;
  IsF = PlayerPrefs::GetInt("UnlockAllSongs", 0);
}
