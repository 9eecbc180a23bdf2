/*
 * Picks the tier picture and the tip whenever the panel is enabled, then moves the stored counter
 * on, even without tips.
 */
#include "screens/Loading.h"

#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"

void Loading::OnEnable() {
  const int n = LevelData::GetNowMusicID();
  const bool hard = LevelData::GetNowLevelDiff() == "d2";
  const int tier = CSV::GetInstance()->getInt(n, 3) < 4 ? (hard ? 2 : 1) : (hard ? 3 : 2);
  UIKit::Show(diffPic1, tier == 1);
  UIKit::Show(diffPic2, tier == 2);
  UIKit::Show(diffPic3, tier == 3);
  if (!PrefKeys::tipsID.Has()) PrefKeys::tipsID.Set(0);
  const int id = PrefKeys::tipsID.Get();
  if (!tipString.empty()) {
    const int count = int(tipString.size());
    // The double modulo keeps a negative id in range: -1 with 5 tips gives 4.
    UIKit::SetText(tipText, tipString[size_t(((id % count) + count) % count)]);
  }
  PrefKeys::tipsID.Set(id + 1);
}
