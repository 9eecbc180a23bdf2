/*
 * Keeps the running totals of one play. Count sends hits and misses through CountPerAndScore,
 * which works out the percentage again and, while it is high enough, copies the totals into a
 * checkpoint for RewindTo to restore later.
 */
#include "play/PlayState.h"

#include "play/Grading.h"
#include "play/Judgement.h"

float PlayState::Percentage() const {
  // Five judged notes allow 50 points, so 45 earned gives 90 plus the bonus. Before the first note
  // the bonus stands alone, which avoids dividing by zero.
  return PerfectNum + (allperNum > 0 ? float(perNum) / float(allperNum) * 100.0f : 0.0f);
}

void PlayState::CountPerAndScore(int percentNum, int scoreNum, int nowSample) {
  perNum += percentNum;
  nowScore += scoreNum;
  allperNum += 10;
  PerGradeNum = Percentage();
  if (PerGradeNum >= 97) {
    recoverPointSampleSS = nowSample;
    allperNumRecover2S = allperNum;
    perNumRecover2S = perNum;
    ss_BestProgress = gameProgress;
    recoverScorePlayerSS = nowScore;
    // Totals are saved here in any case, but in the first 5 % of the song the checkpoint is not
    // flagged as available.
    has_ss = ss_BestProgress > 0.05f;
  }
  if (PerGradeNum >= 100) {
    recoverPointSampleSSS = nowSample;
    allperNumRecover3S = allperNum;
    perNumRecover3S = perNum;
    sss_BestProgress = gameProgress;
    recoverScorePlayerSSS = nowScore;
    has_sss = sss_BestProgress > 0.05f;
  }
  gradeString = Grading::GradeLetter(PerGradeNum);
}

void PlayState::Count(const Judgement& j, int nowSample) {
  if (j.kind == "hit") {
    comboNum += 1;
    isHit = true;
    CountPerAndScore(j.accuracyPoints, j.scoreAdded, nowSample);
    if (j.gold) nowBoxNum += 1;
  } else if (j.kind == "miss") {
    comboNum = 0;
    CountPerAndScore(0, 0, nowSample);
    MissNums += 1;
  }
  // A hold carried through counts its grade only: no score and no combo.
  switch (j.grade) {
    case 4:
      SuperPerfectNum++;
      break;
    case 3:
      perfectNum++;
      break;
    case 2:
      greatNum++;
      break;
    case 1:
      goodNum++;
      break;
    case 0:
      missNum++;
      break;
    default:
      break;
  }
  GradeNum = j.grade;
}

bool PlayState::RewindTo(const std::string& checkpoint) {
  if (checkpoint == "SS") {
    perNum = perNumRecover2S;
    nowScore = recoverScorePlayerSS;
    allperNum = allperNumRecover2S;
  } else if (checkpoint == "SSS") {
    perNum = perNumRecover3S;
    nowScore = recoverScorePlayerSSS;
    allperNum = allperNumRecover3S;
  } else {
    return false;
  }
  // Combo, grade counts and the letter keep their values; the next counted note brings the letter
  // up to date.
  PerGradeNum = Percentage();
  return true;
}
