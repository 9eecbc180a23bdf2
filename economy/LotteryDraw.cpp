/*
 * Holds the wheel's prize table and draws a row and a stop angle from it. Draw picks a number,
 * ForNumber turns it into a row, and the row's angle plus a jitter gives the stop; SectorAt goes
 * the other way, from an angle to a row.
 */
#include "economy/LotteryDraw.h"

#include <cmath>

#include "data/PrefKeys.h"
#include "engine/core/Random.h"

namespace {

// Row n must stay at index n - 1, as Row() indexes directly. The ranges must cover 0..100 without
// a gap, because Draw() uses the row found without a null check.
const std::array<LotteryPrize, 10> kTable{{
    {1, 0, 1, 0, 1, 0.0f, 188, "+188"},
    {2, 2, 6, 1, 1, 112.5f, 28, "+28"},
    {3, 7, 14, 1, 1, 180.0f, 22, "+22"},
    {4, 15, 24, 1, 2, 247.5f, 20030, "+30 Infinite minutes"},
    {5, 25, 40, 2, 1, 78.75f, 12, "+12"},
    {6, 41, 55, 2, 2, 146.25f, 20020, "+20 Infinite minutes"},
    {7, 56, 65, 2, 1, 281.25f, 18, "+18"},
    {8, 66, 70, 3, 1, 33.75f, 1, "+1"},
    {9, 71, 85, 3, 1, 213.75f, 8, "+8"},
    {10, 86, 100, 3, 2, 326.25f, 20010, "+10 Infinite minutes"},
}};

// Degrees in [-180, 180).
float Wrap(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  // fmod keeps the sign of its input: -200 gives -20, then 340, and 160 is returned.
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

}  // namespace

const std::array<LotteryPrize, 10>& LotteryDraw::Table() { return kTable; }

const LotteryPrize* LotteryDraw::Row(int giftID) {
  return giftID >= 1 && giftID <= 10 ? &kTable[size_t(giftID - 1)] : nullptr;
}

const LotteryPrize* LotteryDraw::ForNumber(int r) {
  for (const LotteryPrize& p : kTable)
    if (r >= p.rangeMin && r <= p.rangeMax) return &p;
  return nullptr;
}

LotteryResult LotteryDraw::Draw() {
  const int times = PrefKeys::lotteryTimes.Get() + 1;
  PrefKeys::lotteryTimes.Set(times);
  LotteryResult out;
  int r = Random::Range(0, 101);
  while (times < 4 && (r < 2 || r > 65)) r = Random::Range(0, 101);
  out.randomNum = r;
  out.prize = ForNumber(r);
  const int j = out.prize->giftID <= 4 ? Random::Range(-10, 10) : Random::Range(-21, 21);
  out.tarAngle = out.prize->angle + float(j);
  return out;
}

const LotteryPrize* LotteryDraw::SectorAt(float wheelAngle) {
  // The comparison is strict, so an angle exactly on a border, such as 11.25 between rows 1 and 8,
  // belongs to no row.
  for (const LotteryPrize& p : kTable)
    if (std::fabs(Wrap(wheelAngle - p.angle)) < p.halfWidth()) return &p;
  return nullptr;
}

const char* LotteryDraw::DegreeTitle(int nowDegree) {
  switch (nowDegree) {
    case 0:
      return "SUPER PRIZE！！！";
    case 1:
      return "FIRST PRIZE！";
    case 2:
      return "SECOND PRIZE";
    default:
      return "THIRD PRIZE";
  }
}
