#include "screens/GetLiBao.h"

#include <string>

#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"

void GetLiBao::GetCoin() {
  // Claimed once: a second press (or a press from a stale panel) pays nothing.
  if (PrefKeys::isFirstLiBao.Get() == 1) return;
  UserData::AddCoinNum(100, Velnor::MyEvent::gain_source::sign_in);
  Log::Info(std::to_string(UserData::GetCoinNum()) + "FFF");
  UIKit::Show(GetEff, true);
  if (Btn) Btn->isEnabled = false;
  UIKit::Show(numPos, true);
  UIKit::Replay(numPos);
  PrefKeys::isFirstLiBao.Set(1);
}
