/*
 * Turns a press offset into a grade, and grades, speeds and percentages into scores, letters and
 * bonuses, keeping no state between calls.
 */
#include "play/Grading.h"

#include <cmath>

namespace Grading {

// Bounds are tested from the top down. With w = 1000 and p = 0.6, offsets from 800 give 4, from
// 600 give 3, from 300 give 2, and lower ones 1.
int GradeFor(int a, int w, float p, bool gracePeriod) {
  int grade;
  if (double(a) >= 0.8 * double(w)) {
    grade = 4;
  } else if (double(p) * double(w) <= double(a)) {
    grade = 3;
  } else if (0.3 * double(w) <= double(a)) {
    grade = 2;
  } else {
    grade = 1;
  }
  return gracePeriod ? 4 : grade;
}

int BaseScore(int grade) {
  static const int kScore[5] = {0, 25, 35, 50, 80};
  return grade >= 0 && grade <= 4 ? kScore[grade] : 0;
}

int AccuracyPoints(int grade) {
  static const int kPoints[5] = {0, 5, 7, 10, 10};
  return grade >= 0 && grade <= 4 ? kPoints[grade] : 0;
}

double SpeedMultiplier(float s, bool endless) {
  // Decimal fractions as doubles, so that trunc(1.05 x 80) stays 84.
  if (endless) return 1.0;
  if (s == 1.2f) return 1.1;
  if (s == 1.1f) return 1.05;
  // A range here, while the other speeds must equal their float literal exactly.
  if (s >= 0.89f && s <= 0.91f) return 0.9;
  if (s == 0.8f) return 0.8;
  return 1.0;
}

int Score(int grade, float songSpeed, bool endless) {
  // The fraction is dropped: grade 2 at speed 1.2 is 38.5 and scores 38.
  return int(std::trunc(SpeedMultiplier(songSpeed, endless) * double(BaseScore(grade))));
}

std::string GradeLetter(float p) {
  if (p >= 100) return "SSS";
  if (p >= 97) return "SS";
  if (p >= 94) return "S";
  if (p >= 90) return "A";
  if (p >= 80) return "B";
  if (p >= 60) return "C";
  return "D";
}

float PercentBonus(float userSpeed, float otherwise) {
  if (userSpeed == 1.0f) return 0;
  if (userSpeed == 1.1f) return 1;
  if (userSpeed == 1.2f) return 2;
  return otherwise;
}

int ColourSet(bool goldSword, bool boughtOnce, int boxColorID) {
  return (goldSword || boughtOnce) && (boxColorID == 1 || boxColorID == 2) ? boxColorID : 0;
}

}  // namespace Grading
