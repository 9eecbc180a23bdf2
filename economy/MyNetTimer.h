#pragma once
// The server clock: the time read from the Date header of the time site (the "time_site"
// setting; by default the game's own score server), converted to local time and from then on
// extended by the game clock, never by the device clock. Created on first use through
// Instance() as "NetTimer", which survives scene loads and starts one fetch.
//
// A Date is taken only inside a plausible window: not before the build's date (nor more than
// kMaxYearsAhead after it), within a day of the time held when one is held, and otherwise not
// more than a day before the last time taken (kept under kLastTrustedKey). So "_firsttime" is
// only ever written from such a time.
//
// A time is held (gotNettime) from a successful fetch until the window next loses focus; on
// regaining focus without one, a fetch is started after 0.5 s and then every 10 s until one
// succeeds. After every successful fetch each subscriber of onGetNetTime is called. A failed
// request, a missing Date header or a Date value that cannot be read leaves the state as it
// was and tells nobody. The day of the first successful fetch ever is kept under
// "_firsttime". Main thread only.
//
// The time served never goes back: the latest server time seen is kept ("netTimeSeen"), and a
// fetch whose date lies before it (a clock moved back) is logged and served as that latest
// time until the real one passes it. So a clock moved ahead pays its span once, and moving it
// back and ahead again pays nothing more; while it is behind (heldBack) the recovery clocks
// stand still and the day does not change.
#include <functional>
#include <string>
#include <vector>

#include "economy/LocalDateTime.h"
#include "engine/core/Component.h"

class MyNetTimer : public Component {
 public:
  static MyNetTimer* Instance();
  // The instance if there is one; never creates it.
  static MyNetTimer* Existing();

  bool gotNettime() const { return gotNettime_; }
  // enterNowtime plus the game-clock seconds since enterTime, never before the latest time
  // seen; meaningful only while gotNettime.
  LocalDateTime calculatedNetNowtime() const;
  // calculatedNetNowtime, kept as the latest time seen (the clocks call it when they save).
  LocalDateTime NoteNow();
  // The latest time seen is raised to `t` (a time a clock stored earlier) when it is later.
  void RaiseSeen(LocalDateTime t);
  // The server's own time lies before the latest time seen: nothing recovers meanwhile.
  bool heldBack() const;

  float enterTime = 0;
  LocalDateTime enterNowtime;

  // onGetNetTime: subscriptions stay until removed.
  int AddOnGetNetTime(std::function<void()> callback);
  void RemoveOnGetNetTime(int id);

  // Starts one fetch.
  void getServerTime();
  // Forgets the time held and starts a fetch.
  void Init();
  // 1 on the day of the first fetch ever, 2 on the next calendar day, ...; 2147483647 while no
  // time is held or no first day is known.
  int LoginedDays() const;

  // The text of a Date header as local time; MinValue() when it cannot be read.
  static LocalDateTime GMT2Local(std::string gmt);
  // The address fetched: the time_site setting, where "score_server" stands for the score
  // server setting (the builtin server's address once it runs). Empty: none to fetch.
  static std::string TimeSiteUrl();
  // The earliest Date taken: the day this game was built.
  static LocalDateTime EarliestTrusted();
  static constexpr int kMaxYearsAhead = 100;
  static constexpr const char* kLastTrustedKey = "server_time_last";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine IServerTime(std::string url);
  void OnLoadNetTime(LocalDateTime nowTime);
  void OnFocus(bool focused);
  bool Plausible(LocalDateTime now) const;

  LocalDateTime RawNow() const;
  LocalDateTime Seen() const;

  bool gotNettime_ = false;
  // The day LoginedDays counts to: the date of the fetch, or of the latest time seen then.
  LocalDateTime enterDay_;
  mutable std::string seenText_;
  mutable LocalDateTime seen_;
  int focusListener_ = 0;
  int nextSubscriber_ = 1;
  std::vector<std::pair<int, std::function<void()>>> onGetNetTime_;
};
