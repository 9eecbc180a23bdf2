/*
 * Shows one of three strips, once at start: a 3-star song on "d2" is tier 2, a 4-star one tier 3.
 */
#include "screens/DifficultJS.h"

#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"

void DifficultJS::Start() {
  const int n = LevelData::GetNowMusicID();
  const bool hard = LevelData::GetNowLevelDiff() == "d2";
  const int tier = CSV::GetInstance()->getInt(n, 3) < 4 ? (hard ? 2 : 1) : (hard ? 3 : 2);
  for (int i = 0; i < 3; ++i) UIKit::Show(Color[size_t(i)], i == tier - 1);
}
