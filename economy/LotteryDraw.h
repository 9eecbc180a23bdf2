#pragma once
// The lottery wheel's prize table and draw. Ten rows, each a range of a uniform 0..100 draw,
// a level, a kind (1 coins, 2 infinite-energy minutes), the wheel angle of its sector, the
// prize code and its text. The first three spins ever draw again until the number lies in
// 2..65 (rows 2 to 7). The stop angle is the row's angle plus a jitter that keeps it inside
// the row's sector: -10..9 for the narrow sectors of rows 1-4 (22.5 degrees), -21..20 for the
// wide ones of rows 5-10 (45 degrees). The wheel's art draws each sector so that a wheel
// turned to its angle has it under the pointer (SectorAt). Main thread only (the draw uses
// the world's Random).
#include <array>
#include <string>

struct LotteryPrize {
  int giftID = 0;    // the row, 1..10
  int rangeMin = 0;  // r in rangeMin..rangeMax
  int rangeMax = 0;
  int nowDegree = 0;  // 0 super, 1 first, 2 second, 3 third prize
  int reWardID = 0;   // 1 coins, 2 infinite-energy minutes
  float angle = 0;
  int TypeNum = 0;  // coins below 1000; 20010, 20020, 20030 the minutes prizes
  const char* reWardT = "";
  // What the prize pays: coins, or seconds of infinite energy (as many minutes as its text).
  int coins() const { return TypeNum < 1000 ? TypeNum : 0; }
  int infiniteSeconds() const { return TypeNum < 1000 ? 0 : (TypeNum - 20000) * 60; }
  // Half the sector's width.
  float halfWidth() const { return giftID <= 4 ? 11.25f : 22.5f; }
};

struct LotteryResult {
  int randomNum = 0;
  float tarAngle = 0;
  const LotteryPrize* prize = nullptr;
};

class LotteryDraw {
 public:
  static const std::array<LotteryPrize, 10>& Table();
  // Row 1..10, or nullptr.
  static const LotteryPrize* Row(int giftID);
  // The row whose range holds r.
  static const LotteryPrize* ForNumber(int r);
  // Counts the spin ("lotteryTimes") and draws its prize and stop angle.
  static LotteryResult Draw();
  // The row whose sector is under the pointer with the wheel turned to `wheelAngle` degrees.
  static const LotteryPrize* SectorAt(float wheelAngle);
  // "SUPER PRIZE！！！", "FIRST PRIZE！", "SECOND PRIZE", "THIRD PRIZE".
  static const char* DegreeTitle(int nowDegree);
};
