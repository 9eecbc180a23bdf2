#pragma once
// A test world for the server clock and the energy meter: an in-memory store, the real HTTP
// client, the time site setting pointed at a loopback TimeSite, and the device in a fixed zone
// two hours east of UTC (so that local times differ from the headers' GMT ones).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "economy/LocalDateTime.h"
#include "economy/MyNetTimer.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Settings.h"
#include "tests/economy/TimeSite.h"
#include "tests/support/TestWorld.h"

struct EconomyWorld {
  // `kept`: the store of an earlier run (the game started again on the same device).
  explicit EconomyWorld(std::shared_ptr<MemoryPreferenceStore> kept = nullptr) {
    if (kept) store = std::move(kept);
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
  // The Date header `seconds` after Sun, 15 Nov 2099 08:12:31 GMT (10:12:31 local, UTC+2; a
  // date after any build's, which the server clock requires).
  static std::string HttpDate(long long seconds) {
    static const char* const days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = time_t(4098413551LL + seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
  }
  // The game away and back (the window loses and regains its focus: the time held is
  // forgotten), then the site's time fetched (subscribers are told). A time far from the one
  // held is only taken after such a break.
  bool Fetch(long long seconds) {
    site.Answer(200, HttpDate(seconds));
    Device::Current().SetFocus(false);
    Device::Current().SetFocus(true);
    MyNetTimer::Instance()->getServerTime();
    return Settle();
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
