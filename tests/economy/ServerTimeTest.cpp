// The server clock against a loopback time site: the Date header forms, what counts as a
// failed fetch, the first day and the day count, focus loss and the repeated fetch, and the
// device clock that changes nothing.
#include <gtest/gtest.h>

#include <climits>

#include "economy/DeviceClock.h"
#include "economy/MyNetTimer.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/economy/EconomyWorld.h"

namespace {

constexpr const char* kHttpDate = "Sun, 15 Nov 2099 08:12:31 GMT";

TEST(ServerTime, DateHeaderFormsAndFailedFetches) {
  struct Case {
    const char* name;
    int status;
    const char* date;  // "" : no Date header
    bool got;
    std::string local;  // the server time held, in the device's zone (UTC+2)
    size_t pageBytes = 10;
  };
  const Case cases[] = {
      {"HTTP date, GMT", 200, kHttpDate, true, EconomyWorld::Local(2099, 11, 15, 10, 12, 31)},
      {"numeric offset +0000", 200, "Sun, 15 Nov 2099 08:12:31 +0000", true,
       EconomyWorld::Local(2099, 11, 15, 10, 12, 31)},
      {"GMT+0800 read as +08:00", 200, "Sun, 15 Nov 2099 08:12:31 GMT+0800", true,
       EconomyWorld::Local(2099, 11, 15, 2, 12, 31)},
      {"offset with a colon", 200, "Sun, 15 Nov 2099 08:12:31 +08:00", true,
       EconomyWorld::Local(2099, 11, 15, 2, 12, 31)},
      {"neither: taken as it stands", 200, "Sun, 15 Nov 2099 08:12:31", true,
       EconomyWorld::Local(2099, 11, 15, 8, 12, 31)},
      {"neither, numeric form", 200, "2099-11-15 08:12:31", true, EconomyWorld::Local(2099, 11, 15, 8, 12, 31)},
      {"garbage", 200, "not a date at all", false, ""},
      {"garbage ending in GMT", 200, "sometime GMT", false, ""},
      {"wrong day name", 200, "Mon, 15 Nov 2099 08:12:31 GMT", false, ""},
      {"no such day", 200, "Mon, 31 Nov 2099 08:12:31 GMT", false, ""},
      {"no Date header", 200, "", false, ""},
      {"an error answer", 503, kHttpDate, false, ""},
      {"a home page of 2 MiB", 200, kHttpDate, true, EconomyWorld::Local(2099, 11, 15, 10, 12, 31), 2 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyWorld w;
    w.site.Answer(c.status, c.date, c.pageBytes);
    MyNetTimer* net = MyNetTimer::Instance();
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(1, w.site.requests());
    EXPECT_TRUE(w.tw.LogHas("~getServerTime"));
    EXPECT_EQ(c.got, net->gotNettime());
    if (c.got) {
      EXPECT_EQ(c.local, net->enterNowtime.ToText());
    }
    EXPECT_EQ(c.got, PlayerPrefs::HasKey("_firsttime"));
    EXPECT_EQ(c.got ? 1 : INT_MAX, net->LoginedDays());
  }
  // Nobody answering at all.
  EconomyWorld w;
  Settings::Current().Set("time_site", "http://127.0.0.1:1/");
  MyNetTimer* net = MyNetTimer::Instance();
  ASSERT_TRUE(w.Settle());
  EXPECT_FALSE(net->gotNettime());
  EXPECT_EQ(INT_MAX, net->LoginedDays());
}

TEST(ServerTime, FirstDayIsWrittenOnceAndDaysCountFromIt) {
  EconomyWorld w;
  w.site.Answer(503, "");
  MyNetTimer* net = MyNetTimer::Instance();
  int told = 0;
  net->AddOnGetNetTime([&told] { ++told; });
  ASSERT_TRUE(w.Settle());
  EXPECT_EQ(INT_MAX, net->LoginedDays());
  struct Step {
    const char* date;  // what the site says (GMT; local is two hours later)
    int days;
  };
  const Step steps[] = {
      {kHttpDate, 1},
      {"Sun, 15 Nov 2099 21:59:59 GMT", 1},  // 23:59:59 local, the same day
      {"Sun, 15 Nov 2099 22:00:00 GMT", 2},  // midnight local: the next day
      {"Wed, 18 Nov 2099 12:00:00 GMT", 4},  // after a focus loss (days may have passed)
  };
  const std::string firstDay = EconomyWorld::Local(2099, 11, 15, 0, 0, 0);
  int fetches = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.date);
    w.site.Answer(200, s.date);
    if (s.days == 4) Device::Current().SetFocus(false);
    net->getServerTime();
    ASSERT_TRUE(w.Settle());
    Device::Current().SetFocus(true);
    ASSERT_TRUE(net->gotNettime());
    EXPECT_EQ(++fetches, told) << "every successful fetch tells the subscribers";
    EXPECT_EQ(firstDay, PlayerPrefs::GetString("_firsttime", ""));
    EXPECT_EQ(s.days, net->LoginedDays());
  }
  Device::Current().SetFocus(false);
  EXPECT_EQ(INT_MAX, net->LoginedDays());
}

TEST(ServerTime, FocusLossForgetsTheTimeAndTheReturnAsksEveryTenSeconds) {
  EconomyWorld w;
  w.site.Answer(200, kHttpDate);
  MyNetTimer* net = MyNetTimer::Instance();
  ASSERT_TRUE(w.Settle());
  ASSERT_TRUE(net->gotNettime());
  w.site.Answer(503, "");  // no network from here on
  Device::Current().SetFocus(false);
  EXPECT_FALSE(net->gotNettime());
  w.Pass(30);
  EXPECT_EQ(1, w.site.requests()) << "nothing is asked while away";
  Device::Current().SetFocus(true);
  struct Mark {
    double after;  // seconds since focus came back
    int requests;
  };
  const Mark marks[] = {{0.4, 1}, {0.6, 2}, {10.4, 2}, {10.6, 3}, {20.6, 4}, {30.6, 5}};
  double now = 0;
  for (const Mark& m : marks) {
    w.Pass(m.after - now);
    now = m.after;
    EXPECT_EQ(m.requests, w.site.requests()) << m.after << " s after the return";
    EXPECT_FALSE(net->gotNettime());
  }
  // The network comes back: the next repetition succeeds and the repetition stops.
  w.site.Answer(200, kHttpDate);
  w.Pass(10);
  EXPECT_TRUE(net->gotNettime());
  EXPECT_EQ(6, w.site.requests());
  w.Pass(30);
  EXPECT_EQ(6, w.site.requests());
}

TEST(ServerTime, OnlyTheGameClockMovesTheServerTime) {
  EconomyWorld w;
  w.site.Answer(200, kHttpDate);
  MyNetTimer* net = MyNetTimer::Instance();
  ASSERT_TRUE(w.Settle());
  const LocalDateTime start = net->calculatedNetNowtime();
  // The player sets the device clock three days ahead, then a year back, during play.
  const double shifts[] = {3 * 86400.0, -365 * 86400.0};
  double passed = 0;
  for (double shift : shifts) {
    DeviceClock::SetShift(shift);
    w.Pass(5);
    passed += 5;
    EXPECT_NEAR(passed, net->calculatedNetNowtime().SecondsSince(start), 0.02) << shift;
  }
}

TEST(ServerTime, ADateOutsideThePlausibleWindowIsNotTaken) {
  // A fresh device: before the build or absurdly late is refused, and "_firsttime" stays unset.
  const struct {
    const char* date;
    bool taken;
  } first[] = {
      {"Thu, 01 Jan 1970 00:00:00 GMT", false},
      {"Thu, 31 Dec 9998 12:00:00 GMT", false},
      {kHttpDate, true},
  };
  for (const auto& c : first) {
    SCOPED_TRACE(c.date);
    EconomyWorld w;
    w.site.Answer(200, c.date);
    MyNetTimer* net = MyNetTimer::Instance();
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(c.taken, net->gotNettime());
    EXPECT_EQ(c.taken, PlayerPrefs::HasKey("_firsttime"));
    if (!c.taken) {
      EXPECT_TRUE(w.tw.LogHas(std::string("server time: the Date value '") + c.date + "' of " + w.site.url() +
                              " is outside the plausible window; not taken"));
    }
  }

  // While a time is held the site may not jump by more than a day; after a focus loss it may
  // move on by any time but not back by more than a day.
  EconomyWorld w;
  w.site.Answer(200, kHttpDate);
  MyNetTimer* net = MyNetTimer::Instance();
  ASSERT_TRUE(w.Settle());
  const struct {
    bool loseFocus;
    const char* date;
    bool taken;
    const char* held;  // the time held after it, local
  } steps[] = {
      {false, "Mon, 16 Nov 2099 06:00:00 GMT", true, "2099-11-16 08:00:00"},   // within a day
      {false, "Sat, 21 Nov 2099 08:00:00 GMT", false, "2099-11-16 08:00:00"},  // five days on
      {true, "Sat, 21 Nov 2099 08:00:00 GMT", true, "2099-11-21 10:00:00"},    // after a pause
      {true, "Tue, 17 Nov 2099 08:00:00 GMT", false, ""},                      // back four days
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.date);
    if (s.loseFocus) Device::Current().SetFocus(false);
    w.site.Answer(200, s.date);
    net->getServerTime();
    ASSERT_TRUE(w.Settle());
    Device::Current().SetFocus(true);
    EXPECT_EQ(s.taken || !s.loseFocus, net->gotNettime());
    if (net->gotNettime()) {
      EXPECT_EQ(std::string(s.held), net->enterNowtime.ToText().substr(0, 19));
    }
  }
  EXPECT_EQ(EconomyWorld::Local(2099, 11, 15, 0, 0, 0), PlayerPrefs::GetString("_firsttime", ""));
}

TEST(LocalTimes, StoredTextReadsBackExactly) {
  EconomyWorld w;  // the zone
  const double instants[] = {784887151.0, 784887151.25, 1700000000.1234567, 0.0};
  for (double unix : instants) {
    const LocalDateTime t = LocalDateTime::FromUnixLocal(unix);
    LocalDateTime back;
    ASSERT_TRUE(LocalDateTime::Parse(t.ToText(), back)) << t.ToText();
    EXPECT_EQ(t.ticks(), back.ticks()) << t.ToText();
  }
  EXPECT_EQ("1970-01-01 02:00:00.0000000", LocalDateTime::FromUnixLocal(0).ToText());
}

}  // namespace
