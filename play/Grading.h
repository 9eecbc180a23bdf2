#pragma once
// The grading rules of a play, as pure functions: the grade of a press from its offset in
// the window, the score and accuracy points of a grade, the speed multiplier of the score,
// the grade letter of a percentage, the percentage bonus of a speed, and the colour set.
//
// Grades: 4 super perfect, 3 perfect, 2 great, 1 good, 0 miss.
#include <string>

namespace Grading {

// The grade 1 to 4 of a press `a` samples inside a window of `w` samples (a = the note's hit
// offset, only asked when a > 0), with the perfect bound `p` as a fraction of the window. In
// the grace period every grade is 4.
int GradeFor(int a, int w, float p, bool gracePeriod);
// Score before the speed multiplier: 80, 50, 35, 25, 0 for grades 4 to 0.
int BaseScore(int grade);
// Accuracy points of a grade out of 10: 10, 10, 7, 5, 0.
int AccuracyPoints(int grade);
// The score multiplier of a song speed factor: 1.2 gives 1.1, 1.1 gives 1.05, 0.9 gives 0.9,
// 0.8 gives 0.8, anything else 1. Endless plays always use 1.
double SpeedMultiplier(float songSpeed, bool endless);
// trunc(multiplier x base score).
int Score(int grade, float songSpeed, bool endless);
// "D" below 60, "C", "B" from 80, "A" from 90, "S" from 94, "SS" from 97, "SSS" from 100.
std::string GradeLetter(float percent);
// The percentage bonus of a chosen speed: 0, 1 or 2 for 1.0, 1.1, 1.2; `otherwise` else.
float PercentBonus(float userSpeed, float otherwise);
// The colour set of notes and hit effects: the alternative set `boxColorID` (1 or 2) when
// the golden sword is owned or a boost was bought for this play, else the standard set 0.
int ColourSet(bool goldSword, bool boughtOnce, int boxColorID);

}  // namespace Grading
