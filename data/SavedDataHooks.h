#pragma once
// The calls the saved data makes into subsystems that sit above it or outside it: analytics
// events for coin changes, the device identifier, the screen-sleep setting. Each hook is
// empty by default (nothing is logged, nothing happens, the identifier reads as ""); the
// front that provides the service sets it when it starts:
//
//   SavedDataHooks::Current().gem_gain = [](int32_t n, gain_source s) { ... };
//
// The hooks belong to the current World (a World service), so a hook that captures an object
// of one world is never called from another. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "data/CoinSources.h"

class SavedDataHooks {
 public:
  // The current world's hooks, made empty on first use.
  static SavedDataHooks& Current();

  // Called by UserData::AddCoinNum before the balance changes, with the amount and source.
  std::function<void(int32_t amount, Velnor::MyEvent::gain_source source)> gem_gain;
  // Called by UserData::ReduceCounNum before the balance changes, with the amount and source.
  std::function<void(int32_t amount, Velnor::MyEvent::spend_source source)> gem_spend;
  // The device's stable unique identifier (UserData::Uid). Unset: "".
  std::function<std::string()> deviceUniqueIdentifier;
  // Asks the device to keep the screen on while the game runs (FileController's start).
  std::function<void()> keepScreenOn;
};
