/*
 * Asks a web server for the time, reads it from the answer's Date header and keeps it running on
 * the game clock. A request goes through IServerTime, which parses the header, checks that the
 * date is plausible and hands it to OnLoadNetTime; that sets the base time and tells the
 * subscribers. The latest time seen is stored as well, and the time given out does not fall below
 * it. Losing focus drops the held time, and regaining it starts repeated requests until one
 * succeeds.
 */
#include "economy/MyNetTimer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

#ifndef SB_BUILD_DATE
// Used when the build defines no date; EarliestTrusted() takes it as the floor for plausible
// server times.
#define SB_BUILD_DATE "2026-01-01"
#endif

namespace {

// The order matters: ParseExact compares the index with a computed weekday in which Sunday is 0.
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The game clock, in seconds since the start; it runs on while a play is paused.
double GameClock() { return World::Current().time().unscaledTime; }

// Outside text for a log line: printable ASCII, at most 80 characters.
std::string ForLog(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, 80)) out += (c >= 32 && c < 127) ? c : '?';
  return out;
}

// The search resumes after the inserted text, so a replacement containing `what` is not replaced
// again. `what` must not be empty, since an empty string is found at every position.
void Replace(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// Compares exactly three characters, case included. `at` must lie within the string; ParseExact
// checks the length first.
int Index(const char* const* names, int count, const std::string& s, size_t at) {
  for (int k = 0; k < count; ++k)
    if (s.compare(at, 3, names[k]) == 0) return k;
  return -1;
}

// Takes exactly n digits, with no sign or space, so " 5" fails where "05" gives 5. After a failure
// `out` may hold a partial number.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
  out = 0;
  if (at + n > s.size()) return false;
  for (size_t k = 0; k < n; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[at + k]))) return false;
    out = out * 10 + (s[at + k] - '0');
  }
  return true;
}

// Exactly "ddd, dd MMM yyyy HH:mm:ss " followed by `zone` ("GMT", or a numeric offset when
// `zone` is empty), English names, the day name matching the date. Seconds since 1970 UTC.
bool ParseExact(const std::string& s, bool gmt, double& unix) {
  // 0123456789012345678901234
  // Tue, 15 Nov 1994 08:12:31 ...
  if (s.size() < 26 || s[3] != ',' || s[4] != ' ' || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' ||
      s[22] != ':' || s[25] != ' ')
    return false;
  const int dow = Index(kDays, 7, s, 0);
  const int month = Index(kMonths, 12, s, 8) + 1;
  int day, year, h, m, sec;
  if (dow < 0 || month < 1 || !Digits(s, 5, 2, day) || !Digits(s, 12, 4, year) || !Digits(s, 17, 2, h) ||
      !Digits(s, 20, 2, m) || !Digits(s, 23, 2, sec))
    return false;
  LocalDateTime fields;
  // Refuses dates that do not exist, such as 30 Feb, which the digit checks let through.
  if (!LocalDateTime::FromFields(year, month, day, h, m, sec, fields)) return false;
  const std::string zone = s.substr(26);
  int offset = 0;
  if (gmt) {
    if (zone != "GMT") return false;
  } else {
    if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-')) return false;
    int oh = 0, om = 0;
    size_t at = 1;
    if (!Digits(zone, at, 2, oh)) return false;
    at += 2;
    if (at < zone.size() && zone[at] == ':') ++at;
    // The zone must end right after the minutes. Both "+0800" and "+08:00" pass and give 8 * 3600
    // = 28800 seconds.
    if (zone.size() != at + 2 || !Digits(zone, at, 2, om) || oh > 14 || om > 59) return false;
    offset = (zone[0] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  }
  // Seconds since 0001-01-01 of the fields, then since 1970.
  const int64_t local = fields.ticks() / LocalDateTime::kTicksPerSecond;
  LocalDateTime epoch;
  LocalDateTime::FromFields(1970, 1, 1, 0, 0, 0, epoch);
  const int64_t sinceEpoch = local - epoch.ticks() / LocalDateTime::kTicksPerSecond;
  // 1970-01-01 was a Thursday.
  const int64_t days = sinceEpoch >= 0 ? sinceEpoch / 86400 : -((-sinceEpoch + 86399) / 86400);
  // The weekday is checked on the written date, before the offset is applied. 15 Nov 1994 is day
  // 9084; 9084 % 7 is 5, and (5 + 7 + 4) % 7 is 2, which is "Tue". The extra 7 keeps the sum
  // positive for dates before 1970.
  if (((days % 7 + 7 + 4) % 7) != dow) return false;
  // Local time is ahead of UTC by the offset, so it is subtracted: 08:00 at +08:00 is 00:00 UTC.
  unix = double(sinceEpoch - offset);
  return true;
}

}  // namespace

MyNetTimer* MyNetTimer::Existing() { return FindSingleton<MyNetTimer>(); }

// Creating the timer also sends the first request. The answer arrives later, so a caller must
// check gotNettime() and subscribe if there is no time yet.
MyNetTimer* MyNetTimer::Instance() {
  if (MyNetTimer* existing = Existing()) return existing;
  GameObject* go = GameObject::Create("NetTimer");
  GameObject::DontDestroyOnLoad(go);
  MyNetTimer* timer = go->AddComponent<MyNetTimer>();
  RegisterSingleton<MyNetTimer>(timer);
  timer->gotNettime_ = false;
  timer->getServerTime();
  return timer;
}

void MyNetTimer::Awake() {
  Time::SetTargetFrameRate(60);
  // A second timer registers nothing and gets no focus listener, so it cannot start requests of
  // its own on focus.
  if (Existing() && Existing() != this) return;
  GameObject::DontDestroyOnLoad(gameObject());
  RegisterSingleton<MyNetTimer>(this);
  focusListener_ = Device::Current().AddFocusListener([this](bool focused) { OnFocus(focused); }, LifeToken());
}

void MyNetTimer::OnDestroy() {
  if (focusListener_) Device::Current().RemoveFocusListener(focusListener_);
  focusListener_ = 0;
}

// The server time at the last answer plus the game clock's advance since: an answer of 10:00:00
// taken at clock 50 reads 10:00:30 at clock 80.
LocalDateTime MyNetTimer::RawNow() const { return enterNowtime.PlusSeconds(float(GameClock()) - enterTime); }

LocalDateTime MyNetTimer::Seen() const {
  // Read from the store each time (a wiped store forgets it); parsed again only when changed.
  const std::string text = PrefKeys::netTimeSeen.Get();
  if (text != seenText_) {
    seenText_ = text;
    // An empty or unreadable text counts as the earliest time, so it holds nothing back.
    if (text.empty() || !LocalDateTime::Parse(text, seen_)) seen_ = LocalDateTime::MinValue();
  }
  return seen_;
}

// If the server says 10:00 but 12:00 was already seen, this stays at 12:00 until the raw time
// passes it.
LocalDateTime MyNetTimer::calculatedNetNowtime() const { return std::max(RawNow(), Seen()); }

bool MyNetTimer::heldBack() const { return gotNettime_ && RawNow() < Seen(); }

void MyNetTimer::RaiseSeen(LocalDateTime t) {
  // The stored time moves only forward; an equal time is not written again.
  if (!(Seen() < t)) return;
  PrefKeys::netTimeSeen.Set(t.ToText());
}

LocalDateTime MyNetTimer::NoteNow() {
  const LocalDateTime now = calculatedNetNowtime();
  // Without a held time the value is still returned, but it is not recorded as seen.
  if (gotNettime_) RaiseSeen(now);
  return now;
}

// The callback is not called for a time already held, only on later loads, and it stays subscribed
// until removed with the returned id.
int MyNetTimer::AddOnGetNetTime(std::function<void()> callback) {
  const int id = nextSubscriber_++;
  onGetNetTime_.emplace_back(id, std::move(callback));
  return id;
}

void MyNetTimer::RemoveOnGetNetTime(int id) {
  std::erase_if(onGetNetTime_, [id](const auto& s) { return s.first == id; });
}

std::string MyNetTimer::TimeSiteUrl() {
  const Settings& settings = Settings::Current();
  std::string url = settings.GetString("time_site");
  // The value "score_server" stands for another setting. It must be resolved before the check for
  // "builtin", which that setting may hold too.
  if (url == "score_server") url = settings.GetString("score_server");
  // The builtin server that did not start has no address.
  if (url == "builtin") return "";
  return url;
}

void MyNetTimer::getServerTime() {
  Log::Info("~getServerTime");
  StartCoroutine("IServerTime", IServerTime(TimeSiteUrl()));
}

void MyNetTimer::Init() {
  gotNettime_ = false;
  getServerTime();
}

// The address is taken by value because the coroutine still uses it after waiting; a reference to
// the caller's temporary would dangle by then.
Routine MyNetTimer::IServerTime(std::string url) {
  Log::Info("~开始获取“+url+”的服务器时间（GMT DATE）");
  if (url.empty()) {
    Log::Warning("server time: no time site to ask");
    co_return;
  }
  std::shared_ptr<HttpRequest> request = Http::Current().Get(url, LifeToken());
  co_await WaitFor(request);
  if (!request->ok()) {
    Log::Info("server time: " + ForLog(url) + ": " + ForLog(request->error()));
    co_return;
  }
  const auto& headers = request->GetResponseHeaders();
  const auto date = headers.find("DATE");
  if (date == headers.end()) {
    Log::Info("server time: the answer of " + ForLog(url) + " has no Date header");
    co_return;
  }
  const LocalDateTime now = GMT2Local(date->second);
  // An unreadable value is a failed fetch, not the year 1.
  if (now == LocalDateTime::MinValue()) {
    Log::Warning("server time: the Date value '" + ForLog(date->second) + "' cannot be read");
    co_return;
  }
  // Checked before the time is stored or loaded, because both later serve as the yardstick for the
  // next answer. Each early return leaves the held time as it was.
  if (!Plausible(now)) {
    Log::Warning("server time: the Date value '" + ForLog(date->second) + "' of " + ForLog(url) +
                 " is outside the plausible window; not taken");
    co_return;
  }
  PlayerPrefs::SetString(kLastTrustedKey, now.ToText());
  OnLoadNetTime(now);
}

LocalDateTime MyNetTimer::GMT2Local(std::string gmt) {
  // Header values come without surrounding spaces; any are dropped.
  while (!gmt.empty() && std::isspace(static_cast<unsigned char>(gmt.back()))) gmt.pop_back();
  while (!gmt.empty() && std::isspace(static_cast<unsigned char>(gmt.front()))) gmt.erase(0, 1);
  enum class Pattern { None, Offset, Gmt } pattern = Pattern::None;
  // An offset such as "GMT+0800" loses its "GMT", leaving "+0800" for ParseExact. Text with
  // neither "+0" nor GMT goes to the general parser. Any failure returns MinValue(), which the
  // caller treats as a failed fetch.
  if (gmt.find("+0") != std::string::npos) {
    Replace(gmt, "GMT", "");
    pattern = Pattern::Offset;
  }
  std::string upper = gmt;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("GMT") != std::string::npos) pattern = Pattern::Gmt;
  LocalDateTime result;
  if (pattern == Pattern::None) {
    if (!LocalDateTime::Parse(gmt, result)) return LocalDateTime::MinValue();
    return result;
  }
  double unix = 0;
  if (!ParseExact(gmt, pattern == Pattern::Gmt, unix)) return LocalDateTime::MinValue();
  return LocalDateTime::FromUnixLocal(unix);
}

LocalDateTime MyNetTimer::EarliestTrusted() {
  LocalDateTime floor;
  int y = 0, m = 0, d = 0;
  // A build date that is not three numbers, or names no real day, falls back to a fixed floor.
  if (std::sscanf(SB_BUILD_DATE, "%d-%d-%d", &y, &m, &d) != 3 || !LocalDateTime::FromFields(y, m, d, 0, 0, 0, floor))
    LocalDateTime::FromFields(2026, 1, 1, 0, 0, 0, floor);
  return floor;
}

bool MyNetTimer::Plausible(LocalDateTime now) const {
  constexpr double kDay = 86400;
  const LocalDateTime floor = EarliestTrusted();
  if (now.SecondsSince(floor) < -kDay) return false;  // a day of slack for the zones
  // 366 days a year makes the upper limit slightly generous, so leap days cannot push a valid date
  // over it.
  if (now.SecondsSince(floor) > kMaxYearsAhead * 366 * kDay) return false;
  // While a time is held, the game clock says what the site should answer.
  if (gotNettime_) return std::abs(now.SecondsSince(calculatedNetNowtime())) <= kDay;
  // Otherwise (the game may have been asleep for any time) it must not run backwards.
  LocalDateTime last;
  const std::string lastText = PlayerPrefs::GetString(kLastTrustedKey);
  // With 10 March 12:00 stored, 9 March 13:00 passes and 9 March 11:00 is refused.
  if (!lastText.empty() && LocalDateTime::Parse(lastText, last) && now.SecondsSince(last) < -kDay) return false;
  return true;
}

void MyNetTimer::OnLoadNetTime(LocalDateTime nowTime) {
  // The flag, the base time and the clock reading must all be set before the subscribers are told,
  // since callbacks such as ChoujiangData::CheckTime read the calculated time at once.
  gotNettime_ = true;
  enterNowtime = nowTime;
  // Ends the repeated requests that OnFocus started.
  CancelInvoke("getServerTime");
  enterTime = float(GameClock());
  if (nowTime < Seen())
    Log::Info("server time: the date went back to " + nowTime.ToText() +
                 ", before the latest one seen; nothing recovers until it is passed");
  else
    RaiseSeen(nowTime);
  // The day is fixed at this load, so LoginedDays() does not change at midnight until another time
  // is loaded.
  enterDay_ = std::max(nowTime, Seen()).Date();
  // A subscriber may subscribe or leave while being told: tell those subscribed now.
  const auto subscribers = onGetNetTime_;
  // Walks a copy, so changes to the list cannot break the loop. A subscriber removed by an earlier
  // callback is skipped, and one added during the loop waits for the next load.
  for (const auto& [id, callback] : subscribers)
    if (std::any_of(onGetNetTime_.begin(), onGetNetTime_.end(), [id = id](const auto& s) { return s.first == id; }))
      callback();
  // Written once and then left alone; LoginedDays() counts from this day.
  if (!PrefKeys::_firsttime.Has()) PrefKeys::_firsttime.Set(enterNowtime.Date().ToText());
}

void MyNetTimer::OnFocus(bool focused) {
  if (!focused) {
    // Only the flag is cleared. The old base remains, so calculatedNetNowtime() still gives a
    // value, and callers that need a current time must check gotNettime().
    gotNettime_ = false;
    return;
  }
  // The first request goes out after 0.5 seconds and then one every 10 seconds. The IsInvoking
  // check keeps a repeated focus event from starting a second series.
  if (!gotNettime_ && !IsInvoking("getServerTime"))
    InvokeRepeating("getServerTime", 0.5f, 10.0f, [this] { getServerTime(); });
}

int MyNetTimer::LoginedDays() const {
  // INT_MAX means the count is unknown: no time is held, or the first day is missing or
  // unreadable.
  if (!gotNettime_) return INT_MAX;
  const LocalDateTime today = enterDay_;
  const std::string first = PrefKeys::_firsttime.Get();
  LocalDateTime firstDay;
  if (first.empty() || !LocalDateTime::Parse(first, firstDay)) return INT_MAX;
  const double days = std::floor(today.SecondsSince(firstDay.Date()) / 86400.0);
  // The first day counts as 1: first day 1 March and today 3 March give 2 + 1 = 3. Clamping comes
  // before the cast because converting an out-of-range double to int is undefined.
  return int(std::clamp(days + 1, double(INT_MIN), double(INT_MAX)));
}
