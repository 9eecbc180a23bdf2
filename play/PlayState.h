#pragma once
// The state of one play that every screen reads: score, combo, percentage, grade counts,
// health and the revive checkpoints. Plain data owned by the controller; the operations
// below are its rules, free of the scene, so they can be tested on a bare value.
#include <string>
#include <vector>

struct Judgement;

struct PlayState {
  // Score and accuracy.
  int nowScore = 0;
  int comboNum = 0;
  int perNum = 0;         // accuracy points earned
  int allperNum = 0;      // accuracy points possible: 10 per judged note
  float PerfectNum = 0;   // percentage bonus of the chosen speed
  float PerGradeNum = 0;  // percentage shown
  std::string gradeString = "D";
  int GradeNum = 0;  // grade of the last judged note
  int MissNums = 0;

  // Grade counts of this play and gold notes hit.
  int SuperPerfectNum = 0, perfectNum = 0, greatNum = 0, goodNum = 0, missNum = 0;
  int nowBoxNum = 0;

  // Health.
  int hp = 6, AllHP = 6;

  // Progress and the end.
  float gameProgress = 0;  // music position / clip length
  bool isPass = false;     // a level-mode song reached its end

  // Checkpoints a revive rewinds to: the last note judged at 97 % or more (SS) and at 100 %
  // or more (SSS).
  int recoverPointSampleSS = 0, recoverScorePlayerSS = 0, perNumRecover2S = 0, allperNumRecover2S = 0;
  float ss_BestProgress = 0;
  bool has_ss = false;
  int recoverPointSampleSSS = 0, recoverScorePlayerSSS = 0, perNumRecover3S = 0, allperNumRecover3S = 0;
  float sss_BestProgress = 0;
  bool has_sss = false;

  // Set on every scored hit; the scenery that reacts to hits clears it.
  bool isHit = false;

  // Every judged hit's error in milliseconds, in judging order: the moment it was judged
  // minus the note's start (late is positive). Kept through revives; the result screen's
  // hit-error graph reads it.
  std::vector<float> hitErrorsMs;

  // Counts one judged note's points (a miss adds 0 and 0): the percentage, the checkpoints
  // taken at `nowSample`, and the letter.
  void CountPerAndScore(int percentNum, int scoreNum, int nowSample);
  // The percentage of the points so far, with the speed bonus.
  float Percentage() const;
  // Counts a judgement: combo, score and points, grade counts and gold notes. Misses and
  // holds are judgements too; the health a miss costs is the controller's to take.
  void Count(const Judgement& j, int nowSample);
  // Rewinds to a checkpoint: "SS" or "SSS". False for any other name (nothing changes).
  bool RewindTo(const std::string& checkpoint);
};
