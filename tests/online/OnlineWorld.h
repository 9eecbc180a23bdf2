#pragma once
// A test world for the online screens: an in-memory store, the real HTTP client, device id
// "device-1", and the score server setting pointed at `serverUrl`.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/SavedDataHooks.h"
#include "engine/platform/Http.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Settings.h"
#include "tests/support/TestWorld.h"

struct OnlineWorld {
  explicit OnlineWorld(const std::string& serverUrl) {
    tw.world().SetService<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
    InstallHttp(tw.world());
    SavedDataHooks::Current().deviceUniqueIdentifier = [] { return std::string("device-1"); };
    Settings::Current().Set("score_server", serverUrl);
  }
  // Steps frames until nothing is in flight (the network is real: up to 10 s), then one more.
  bool Settle() {
    for (int i = 0; i < 10000; ++i) {
      if (Http::Current().inFlight() == 0) {
        tw.Step();
        return true;
      }
      tw.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  TestWorld tw;
};
