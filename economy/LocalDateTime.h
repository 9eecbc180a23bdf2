#pragma once
// A date and time of day on the device's local calendar, without a zone (as the game stores
// its times), to the tenth of a microsecond. Values are counted from 0001-01-01 00:00:00, so
// the default value, MinValue(), is the earliest one. Subtracting two values gives seconds of
// local calendar time: across a change of zone or of daylight saving it may differ from the
// real time elapsed, and it may be negative.
#include <cstdint>
#include <string>

class LocalDateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;

  constexpr LocalDateTime() = default;
  static constexpr LocalDateTime MinValue() { return LocalDateTime(); }
  static LocalDateTime FromTicks(int64_t ticks);
  // The calendar fields; false for a date or time that does not exist.
  static bool FromFields(int year, int month, int day, int hour, int minute, int second, LocalDateTime& out);
  // An instant (seconds since 1970-01-01 UTC) expressed in the device's local zone.
  static LocalDateTime FromUnixLocal(double unixSeconds);
  // The device's clock, in its local zone.
  static LocalDateTime DeviceNow();

  int64_t ticks() const { return ticks_; }
  // The calendar date, at 00:00:00.
  LocalDateTime Date() const;
  LocalDateTime PlusSeconds(double seconds) const;
  // Seconds from `earlier` to this one.
  double SecondsSince(LocalDateTime earlier) const;
  void Fields(int& year, int& month, int& day, int& hour, int& minute, int& second) const;

  // "yyyy-MM-dd HH:mm:ss.fffffff": read back exactly by Parse.
  std::string ToText() const;
  // The general forms: "yyyy-MM-dd HH:mm:ss[.fffffff]" (also with "/" or "T"), a date alone,
  // and "[ddd, ]dd MMM yyyy HH:mm[:ss]" with English names. A trailing "Z", "UTC" or numeric
  // offset ("+08:00", "-0500") makes it an instant, converted to local time. Surrounding spaces
  // are allowed. False for anything else.
  static bool Parse(const std::string& text, LocalDateTime& out);

  friend bool operator==(LocalDateTime a, LocalDateTime b) { return a.ticks_ == b.ticks_; }
  friend bool operator<(LocalDateTime a, LocalDateTime b) { return a.ticks_ < b.ticks_; }

 private:
  constexpr explicit LocalDateTime(int64_t ticks) : ticks_(ticks) {}
  int64_t ticks_ = 0;
};
