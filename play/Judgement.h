#pragma once
// One judgement of a play: what a lane reports to the controller for a judged note, and what
// the headless report lists.
#include <climits>
#include <string>

struct Judgement {
  int lane = 0;
  int startSample = 0;
  int endSample = 0;
  static constexpr int kAtFrame = INT_MIN;
  // DelayedSample at the moment it was judged: a press's own moment; kAtFrame: the frame's
  // (the controller fills it in).
  int judgedAt = kAtFrame;
  int grade = 0;  // 0 miss to 4 super perfect
  int scoreAdded = 0;
  int accuracyPoints = 0;      // out of 10; hits and misses only
  float perGradeNumAfter = 0;  // the percentage once it is counted (filled in by the controller)
  std::string kind;            // "hit", "miss" or "hold"
  bool gold = false;           // a hit of the lane's gold note
};
