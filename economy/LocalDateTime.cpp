/*
 * Converts between calendar fields, Unix seconds, text and a tick count of local time that starts
 * at 0001-01-01. Calendar work goes through day numbers relative to 1970, and kEpochDays links the
 * two origins. Parse tries two grammars that walk the text with a Cursor; both end in Finish,
 * which checks the fields and applies the zone. Text without a zone is taken as local already,
 * while zoned text passes through FromUnixLocal. A failed parse leaves the output untouched.
 */
#include "economy/LocalDateTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "economy/DeviceClock.h"

namespace {

constexpr int64_t kTicksPerDay = 86400LL * LocalDateTime::kTicksPerSecond;
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so a leap day comes last. 1970-01-01 becomes month 10 of 1969:
  // era 4, yoe 369, doy 306, result 0.
  y -= m <= 2;
  // Rounds down for negative years too; plain division would round towards zero and make yoe
  // negative.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The 153 formula gives the days before a month counted from March: 0, 31, 61, 92 and so on.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which is
// 1970-01-01 again.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

// Comes to -719162; subtracting it turns a day number based on 1970 into one based on year 1.
const int64_t kEpochDays = DaysFromCivil(1, 1, 1);  // 0001-01-01, relative to 1970

// Century years are leap only when divisible by 400: 2000 is, 1900 is not. The month indexes the
// table, so it must be 1 to 12.
int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// A cursor over text, for the small grammars below.
struct Cursor {
  // Held by reference, so the text must outlive the cursor.
  const std::string& s;
  size_t i = 0;
  bool end() const { return i >= s.size(); }
  // The '\0' at the end lets callers test for a character without checking for the end first.
  char peek() const { return end() ? '\0' : s[i]; }
  bool Eat(char c) {
    if (peek() != c) return false;
    ++i;
    return true;
  }
  void Spaces() {
    while (!end() && s[i] == ' ') ++i;
  }
  // `min` to `max` digits.
  bool Number(int min, int max, int& out) {
    // Digits beyond max stay unread for the next step. Digits already read stay consumed even when
    // there are too few.
    int n = 0;
    out = 0;
    // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    while (n < max && !end() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      out = out * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    return n >= min;
  }
  bool Word(std::string& out) {
    out.clear();
    while (!end() && std::isalpha(static_cast<unsigned char>(s[i]))) out += s[i++];
    return !out.empty();
  }
};

// Ignores case but needs the full length to match, so "Sept" is not "Sep".
bool SameLetters(const std::string& a, const char* b) {
  size_t i = 0;
  for (; b[i]; ++i)
    if (i >= a.size() ||
        std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size();
}

// Returns 1 to 12, or 0 when the word is no month abbreviation.
int MonthIndex(const std::string& word) {
  for (int k = 0; k < 12; ++k)
    if (SameLetters(word, kMonths[k])) return k + 1;
  return 0;
}

// "+08:00", "+0800", "-05", in minutes east of UTC.
bool Offset(Cursor& c, int& minutes) {
  const char sign = c.peek();
  if (sign != '+' && sign != '-') return false;
  ++c.i;
  int h = 0, m = 0;
  if (!c.Number(2, 2, h)) return false;
  c.Eat(':');
  // Minutes may be left out only at the end of the text: "+0530" gives 330, "-05" gives -300.
  if (!c.end() && !c.Number(2, 2, m)) return false;
  if (h > 14 || m > 59) return false;
  minutes = (sign == '-' ? -1 : 1) * (h * 60 + m);
  return true;
}

// Fields read in the zone `offsetMinutes` east of UTC, as local time.
LocalDateTime FromZoned(const LocalDateTime& fields, int offsetMinutes) {
  // Whole seconds are moved to the 1970 origin in integers before the fraction joins as a double.
  // Subtracting the offset gives UTC: 08:00 at +08:00 is 00:00.
  const double unix = double(fields.ticks() / LocalDateTime::kTicksPerSecond + kEpochDays * 86400) +
                      double(fields.ticks() % LocalDateTime::kTicksPerSecond) / LocalDateTime::kTicksPerSecond -
                      offsetMinutes * 60.0;
  return LocalDateTime::FromUnixLocal(unix);
}

// Optional zone at the end: Z, UTC, GMT or a numeric offset. `zoned` tells whether one was there.
bool Zone(Cursor& c, bool& zoned, int& minutes) {
  c.Spaces();
  zoned = false;
  minutes = 0;
  if (c.end()) return true;
  zoned = true;
  if (c.peek() == '+' || c.peek() == '-') return Offset(c, minutes) && c.end();
  std::string word;
  if (!c.Word(word)) return false;
  if (!SameLetters(word, "Z") && !SameLetters(word, "UTC") && !SameLetters(word, "GMT")) return false;
  // A name may carry an offset too, as in "GMT+08:00".
  if (c.peek() == '+' || c.peek() == '-')
    if (!Offset(c, minutes)) return false;
  // Leftover text makes the whole parse fail.
  return c.end();
}

bool TimeOfDay(Cursor& c, int& h, int& mi, int& se, int64_t& frac) {
  se = 0;
  frac = 0;
  // Only digit counts are checked here; FromFields refuses values such as hour 25.
  if (!c.Number(1, 2, h) || !c.Eat(':') || !c.Number(2, 2, mi)) return false;
  if (c.Eat(':')) {
    if (!c.Number(2, 2, se)) return false;
    if (c.Eat('.')) {
      int64_t scale = LocalDateTime::kTicksPerSecond;
      int digits = 0;
      while (!c.end() && std::isdigit(static_cast<unsigned char>(c.peek()))) {
        // Digits after the seventh are read past but dropped, so longer fractions still parse.
        if (digits < 7) {
          scale /= 10;
          frac += (c.peek() - '0') * scale;
        }
        ++digits;
        ++c.i;
      }
      if (digits == 0) return false;
    }
  }
  return true;
}

bool Finish(int y, int mo, int d, int h, int mi, int se, int64_t frac, Cursor& c, LocalDateTime& out) {
  LocalDateTime fields;
  if (!LocalDateTime::FromFields(y, mo, d, h, mi, se, fields)) return false;
  // FromFields takes whole seconds only, so the fraction is added afterwards.
  fields = LocalDateTime::FromTicks(fields.ticks() + frac);
  bool zoned = false;
  int minutes = 0;
  if (!Zone(c, zoned, minutes)) return false;
  out = zoned ? FromZoned(fields, minutes) : fields;
  return true;
}

bool ParseNumeric(const std::string& s, LocalDateTime& out) {
  Cursor c{s};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  int64_t frac = 0;
  if (!c.Number(4, 4, y)) return false;
  const char sep = c.peek();
  if (sep != '-' && sep != '/') return false;
  ++c.i;
  // The same separator must come twice: "2024-03/05" fails.
  if (!c.Number(1, 2, mo) || !c.Eat(sep) || !c.Number(1, 2, d)) return false;
  // The time is optional and defaults to midnight, but once a 'T' or a space follows the date, a
  // time must come.
  if (c.Eat('T') || c.Eat(' ')) {
    c.Spaces();
    if (!TimeOfDay(c, h, mi, se, frac)) return false;
  }
  return Finish(y, mo, d, h, mi, se, frac, c, out);
}

// Reads forms such as "Tue, 05 Mar 2024 06:07:08 GMT". The weekday may be missing, and it is not
// compared with the date.
bool ParseNamed(const std::string& s, LocalDateTime& out) {
  Cursor c{s};
  std::string word;
  const size_t start = c.i;
  if (c.Word(word)) {
    if (!c.Eat(',')) return false;
    c.Spaces();
  } else {
    c.i = start;
  }
  int y = 0, d = 0, h = 0, mi = 0, se = 0;
  int64_t frac = 0;
  if (!c.Number(1, 2, d)) return false;
  c.Spaces();
  if (!c.Word(word)) return false;
  const int mo = MonthIndex(word);
  if (mo == 0) return false;
  c.Spaces();
  if (!c.Number(4, 4, y)) return false;
  c.Spaces();
  if (!TimeOfDay(c, h, mi, se, frac)) return false;
  return Finish(y, mo, d, h, mi, se, frac, c, out);
}

}  // namespace

// Negative counts become 0, the start of 0001-01-01.
LocalDateTime LocalDateTime::FromTicks(int64_t ticks) { return LocalDateTime(ticks < 0 ? 0 : ticks); }

bool LocalDateTime::FromFields(int year, int month, int day, int hour, int minute, int second, LocalDateTime& out) {
  // The month is tested before DaysInMonth uses it as an index, so this order must stay.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
  out = LocalDateTime(days * kTicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond);
  return true;
}

LocalDateTime LocalDateTime::FromUnixLocal(double unixSeconds) {
  // floor keeps the remainder non-negative before 1970 as well: -0.25 splits into -1 and 0.75.
  const double whole = std::floor(unixSeconds);
  const std::time_t t = std::time_t(whole);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return MinValue();
  LocalDateTime out;
  // A leap second arrives as 60, which FromFields would refuse, so it is held at 59.
  if (!FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), out))
    return MinValue();
  return LocalDateTime(out.ticks_ + int64_t(std::llround((unixSeconds - whole) * kTicksPerSecond)));
}

LocalDateTime LocalDateTime::DeviceNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(now).count();
  return FromUnixLocal(seconds + DeviceClock::Shift());
}

LocalDateTime LocalDateTime::Date() const { return LocalDateTime(ticks_ - ticks_ % kTicksPerDay); }

LocalDateTime LocalDateTime::PlusSeconds(double seconds) const {
  // Rounds to the nearest tick; going back past the start of year 1 stops at 0.
  return FromTicks(ticks_ + int64_t(std::llround(seconds * kTicksPerSecond)));
}

double LocalDateTime::SecondsSince(LocalDateTime earlier) const {
  // Subtracts in integers first to keep precision; the result is negative when the argument is the
  // later time.
  return double(ticks_ - earlier.ticks_) / double(kTicksPerSecond);
}

void LocalDateTime::Fields(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  CivilFromDays(ticks_ / kTicksPerDay + kEpochDays, year, month, day);
  const int64_t s = (ticks_ % kTicksPerDay) / kTicksPerSecond;
  hour = int(s / 3600);
  minute = int(s / 60 % 60);
  second = int(s % 60);
}

std::string LocalDateTime::ToText() const {
  int y, mo, d, h, mi, s;
  Fields(y, mo, d, h, mi, s);
  char buf[48];
  // Matches the grammar of ParseNumeric, so Parse can read the text back.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%07lld", y, mo, d, h, mi, s,
                static_cast<long long>(ticks_ % kTicksPerSecond));
  return buf;
}

bool LocalDateTime::Parse(const std::string& text, LocalDateTime& out) {
  size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
  const std::string s = text.substr(a, b - a);
  if (s.empty()) return false;
  // The order does not affect the result: the first grammar needs four leading digits, which the
  // second cannot accept.
  return ParseNumeric(s, out) || ParseNamed(s, out);
}
