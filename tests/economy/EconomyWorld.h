#pragma once
// A test world for the server clock and the energy meter: an in-memory store, the real HTTP
// client, the time site setting pointed at a loopback TimeSite, and the device in a fixed zone
// two hours east of UTC (so that local times differ from the headers' GMT ones).
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "economy/LocalDateTime.h"
#include "engine/platform/Http.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Settings.h"
#include "tests/economy/TimeSite.h"
#include "tests/support/TestWorld.h"

struct EconomyWorld {
  EconomyWorld() {
    setenv("TZ", "EET-2", 1);
    tzset();
    tw.world().SetService<PreferenceStore>(store);
    InstallHttp(tw.world());
    Settings::Current().Set("time_site", site.url());
  }
  // Steps frames until no request is in flight (the network is real: up to 10 s), then one more.
  bool Settle() {
    for (int i = 0; i < 10000; ++i) {
      const bool idle = Http::Current().inFlight() == 0;
      tw.Step();
      if (idle) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Steps `seconds` of game time, letting each request started on the way finish.
  void Pass(double seconds) {
    const int frames = int(seconds / tw.frameTime() + 0.5);
    for (int i = 0; i < frames; ++i) {
      tw.Step();
      // Frames that take no time until the answers are in.
      const float step = tw.frameTime();
      tw.SetFrameTime(0);
      for (int k = 0; k < 10000 && Http::Current().inFlight() > 0; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tw.Step();
      }
      tw.SetFrameTime(step);
    }
  }
  static std::string Local(int y, int mo, int d, int h, int mi, int s) {
    LocalDateTime t;
    LocalDateTime::FromFields(y, mo, d, h, mi, s, t);
    return t.ToText();
  }

  // The site outlives the world, whose client closes its connections first.
  TimeSite site;
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};
