/*
 * Drives both the main menu's song panel and the result screen, told apart by isMainUI. Start
 * finds the labels and, on the result, uploads the score, works out the coin award and schedules
 * the buttons. Each frame SongData refreshes the figures and stored bests, then Display shows
 * them. A coin button sets collected_, so the award is paid once, and CoinArt leads on to the
 * return button.
 */
#include "screens/UIJeiSuan.h"

#include <algorithm>
#include <cmath>

#include "bridges/GameOverAdCounter.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PerWorld.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "economy/CoinCollections.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/RewardedVideo.h"
#include "screens/ScoreUpload.h"

using namespace UIKit;

namespace {

// Raised by Start or through SetIsIn and taken down by Display, which then does its one-time work.
PerWorld<bool> gIsIn{false};

// Turns a grade into an ordered number that the star conditions compare. Unknown text ranks 0 like
// "W", and since the lowest condition is 1, it earns no star.
int Rank(const std::string& g) {
  if (g == "SSS") return 7;
  if (g == "SS") return 6;
  if (g == "S") return 5;
  if (g == "A") return 4;
  if (g == "B") return 3;
  if (g == "C") return 2;
  if (g == "D") return 1;
  return 0;  // "W": never graded
}

// Conditions per star count: the lowest grade rank each condition asks of "d1" and of "d2"
// (1 = passed, 3 = B, 4 = A, 5 = S, 6 = SS).
struct StarRow {
  // The two lists of a row together hold as many conditions as the song has stars, so GetStarNum
  // can never exceed totalStar.
  std::vector<int> easy, hard;
};
const StarRow* RowOf(int totalStar) {
  static const StarRow rows[] = {
      {{1}, {6}},                          // 2
      {{1, 6}, {6}},                       // 3
      {{1, 5, 6}, {6}},                    // 4
      {{1, 5, 6}, {5, 6}},                 // 5
      {{1, 5, 6}, {1, 5, 6}},              // 6
      {{1, 5, 6}, {1, 4, 5, 6}},           // 7
      {{1, 4, 5, 6}, {1, 4, 5, 6}},        // 8
      {{1, 4, 5, 6}, {1, 3, 4, 5, 6}},     // 9
      {{1, 3, 4, 5, 6}, {1, 3, 4, 5, 6}},  // 10
  };
  // The table starts at 2 stars, hence the offset below; callers get null outside 2 to 10.
  if (totalStar < 2 || totalStar > 10) return nullptr;
  return &rows[totalStar - 2];
}

}  // namespace

UIJeiSuan* UIJeiSuan::instance() { return FindSingleton<UIJeiSuan>(); }
bool UIJeiSuan::isIn() { return gIsIn; }
void UIJeiSuan::SetIsIn(bool value) { gIsIn = value; }

// Each condition met is one star, counted separately for the two difficulties. With 5 stars, "S"
// on d1 meets 1 and 5 but not 6, and "SS" on d2 meets both 5 and 6, giving 4 stars.
int UIJeiSuan::GetStarNum(int totalStar, const std::string& E, const std::string& H) {
  const StarRow* row = RowOf(totalStar);
  if (!row) return 0;
  int n = 0;
  for (int need : row->easy) n += Rank(E) >= need;
  for (int need : row->hard) n += Rank(H) >= need;
  return n;
}

// The multiplier falls with the count: 4 for the first collection, 3 for the second, 2 from then
// on.
int UIJeiSuan::AwardGain(int collectedToday) {
  if (collectedToday == 0) return 4;
  if (collectedToday == 1) return 3;
  return 2;
}

GameObject* UIJeiSuan::panelParent() const { return gameObject()->parent() ? gameObject()->parent() : gameObject(); }

void UIJeiSuan::CountTotals() {
  CSV& table = *CSV::GetInstance();
  totalNowStar = totalAllStar = 0;
  // Songs count from 1, so row 0 is left out of the sums. The size test keeps getInt inside the
  // table when the song count exceeds its rows.
  for (int n = 1; n <= table.getMusicClount(); ++n) {
    totalNowStar += PrefKeys::NowStarNum.At(n).GetStored();
    if (n < int(table.m_ArrayData.size())) totalAllStar += table.getInt(n, 3);
  }
}

void UIJeiSuan::Start() {
  RegisterSingleton<UIJeiSuan>(this);
  GameObject* parent = panelParent();
  starNum_ = LabelAt(parent, "Top/star/star_num");
  starNumAll_ = LabelAt(parent, "Top/star/star_num_all");
  coinNumLabel_ = LabelAt(parent, "Top/coin/coin_num");
  songName_ = LabelAt(gameObject(), "tltie/songName");
  completeNum_ = LabelAt(gameObject(), "complete/Num");
  if (GameObject* g = Child(gameObject(), "grade/grade/grade")) grade_ = g->GetComponent<UITexture>();
  CountTotals();
  SetText(starNum_, std::to_string(totalNowStar));
  SetText(starNumAll_, "/ " + std::to_string(totalAllStar));
  // The result's balance bar is hidden under the panels before it, until it has its figures.
  if (!isMainUI) Show(Child(parent, "Top"), true);
  // Must come before the upload below: on the result it brings the stored RankScore up to the
  // better of the two difficulties, and that stored value is what gets uploaded.
  SongData();

  const int n = LevelData::GetNowMusicID();
  // The menu needs nothing further; all that follows is for the result screen only.
  if (isMainUI) {
    idLabel_ = LabelAt(gameObject(), "ID");
    scoreLabel_ = LabelAt(gameObject(), "score");
    SetIsIn(true);
    return;
  }

  const int rankScore = PrefKeys::RankScore.At(n).Get();
  Log::Info("RankScore" + std::to_string(rankScore));
  std::weak_ptr<void> alive = LifeToken();
  // The answer can arrive after this object is gone, so the token is tested before any member is
  // touched. If the player asked for the ranking meanwhile, it opens now.
  ScoreUpload::UploadMyScore(UserData::userName(), LevelData::GetLevelID(), rankScore, [this, alive] {
    if (alive.expired()) return;
    uploaded_ = true;
    if (rankAsked_) ShowRank();
  });

  if (UIPanel* panel = GetComponent<UIPanel>()) panel->SetAlpha(0);
  bestNum_ = LabelAt(gameObject(), "score/bestNum");
  scoreNum_ = LabelAt(gameObject(), "score/Num");
  newMark_ = Child(gameObject(), "score/NEW");
  // The order must match the counts array in Display, which fills these labels by index.
  const char* gradePaths[5] = {"Grade_Num/superPerfect_Num", "Grade_Num/perfect_Num", "Grade_Num/great_Num",
                               "Grade_Num/good_Num", "Grade_Num/miss_Num"};
  for (int i = 0; i < 5; ++i) gradeNums_[i] = LabelAt(gameObject(), gradePaths[i]);
  wanChengNum_ = LabelAt(gameObject(), "wanChengNum");
  awardCoinNum_ = LabelAt(gameObject(), "award/Coin/Num");
  getBtn2Num_ = LabelAt(gameObject(), "award/get_btn_2/Num");
  getBtnGain_ = LabelAt(gameObject(), "award/get_btn/gain");
  purchGain_ = LabelAt(gameObject(), "award/purch_get_btn/gain");
  awardCoin_ = Child(gameObject(), "award/Coin");
  awardEff_ = Child(gameObject(), "award/Eff");
  Show(awardEff_, false);
  returnBTN_ = Child(parent, "returnBTN");
  if (CoverTex) CoverTex->Load("Cover/" + CSV::GetInstance()->getString(n, 2));

  GameCenter* center = GameCenter::instance();
  // Endless play has no completion figure, grade, stars or ranking here, so those pieces are
  // hidden and the endless text takes their place.
  if (center && center->isWuJin == 1) {
    Show(wanChengNum_ ? wanChengNum_->gameObject() : nullptr, false);
    if (grade_ && grade_->gameObject()->parent()) Show(grade_->gameObject()->parent()->parent(), false);
    if (completeNum_) Show(completeNum_->gameObject()->parent(), false);
    Show(stars, false);
    Show(rankButton, false);
    Show(text_WJ, true);
  } else {
    Show(text_WJ, false);
  }

  const auto [known, count] = CoinCollections::coingetCount();
  (void)known;
  awardGain = AwardGain(count);
  // A play that reached the song's end counts as the whole song, though the bar stops a few
  // thousand samples short of it.
  const float progress = center && center->isEnd ? 1.0f : (rhy ? rhy->state().gameProgress : 0.0f);
  // One coin for each full fifth of the song: progress 0.79 gives 3.95, cut to 3, and a multiplier
  // of 4 makes that 12. A finished song gives 5 coins, or 20. Below one fifth there is no award.
  coinAward = int(std::trunc(progress * 5));
  coinAward2 = coinAward * awardGain;
  if (coinAward > 0) {
    SetText(awardCoinNum_, "+" + std::to_string(coinAward));
    SetText(getBtn2Num_, "+" + std::to_string(coinAward));
    SetText(getBtnGain_, "+" + std::to_string(coinAward2));
    SetText(purchGain_, "+" + std::to_string(coinAward2));
    // The buttons carry their amounts already but stay hidden until SetBTN_Open, 3 seconds later.
    Show(getBtn2Num_ ? getBtn2Num_->gameObject()->parent() : nullptr, false);
    Show(getBtnGain_ ? getBtnGain_->gameObject()->parent() : nullptr, false);
    Show(purchGain_ ? purchGain_->gameObject()->parent() : nullptr, false);
    Invoke("SetBTN_Open", 3.0f, [this] { SetBTN_Open(); });
  } else {
    Show(awardCoin_ ? awardCoin_->parent() : nullptr, false);
    // With no award there is no coin button to lead on, so the return button is scheduled
    // directly.
    Invoke("OpenRank", 3.0f, [this] { OpenRank(); });
  }
  SetText(wanChengNum_, WholeNumber(std::clamp(progress * 100.0f, 0.0f, 100.0f)) + "%");
  SetIsIn(true);
}

// SongData goes first because Display works from the fields it fills.
void UIJeiSuan::Update() {
  SongData();
  Display();
}

void UIJeiSuan::SongData() {
  const int n = LevelData::GetNowMusicID();
  diff = LevelData::GetNowLevelDiff();
  score = LevelData::GetNowLevelScore();
  scoreWJ = LevelData::GetNowLevelScoreWJ();
  if (isMainUI) {
    percent = PrefKeys::NowLevelPer.At(n, diff).GetStored();
    SetText(scoreWJLable, std::to_string(PrefKeys::RankScoreWJ.At(n).Get()));
  } else {
    GameCenter* center = GameCenter::instance();
    percent = center ? center->Percent : 0.0f;
    if (center && center->isWuJin == 1) {
      const int best = std::max(LevelData::GetScoreWJ(n, "d1"), LevelData::GetScoreWJ(n, "d2"));
      // This runs every frame, so the value is written only when it differs; the tests before the
      // other setters serve the same purpose.
      if (PrefKeys::RankScoreWJ.At(n).Get() != best) PrefKeys::RankScoreWJ.At(n).Set(best);
    } else {
      const int best = std::max(LevelData::GetScore(n, "d1"), LevelData::GetScore(n, "d2"));
      if (PrefKeys::RankScore.At(n).Get() != best) PrefKeys::RankScore.At(n).Set(best);
    }
  }
  coinNum = UserData::GetCoinNum();
  totalStar = CSV::GetInstance()->getInt(n, 3);
  if (LevelData::GetNowMusicStarNum() != totalStar) LevelData::SetNowMusicStarNum(totalStar);
}

void UIJeiSuan::Display() {
  const int n = LevelData::GetNowMusicID();
  GameCenter* center = isMainUI ? nullptr : GameCenter::instance();
  if (isMainUI) {
    NowGrade = LevelData::GetNowGrade();
    hasGrade_ = true;
  } else {
    hasGrade_ = center && !center->gradeString.empty();
    NowGrade = hasGrade_ ? center->gradeString : "";
  }
  // The grade picture is named by its letter ("W": never graded); no grade at all shows none.
  const std::string wanted = hasGrade_ ? NowGrade : "";
  if (grade_ && wanted != shownGrade_) {
    // Remembered before loading, so a picture that fails to load is cleared once and not tried
    // again every frame.
    shownGrade_ = wanted;
    if (wanted.empty() || !grade_->Load("Grade/" + wanted)) grade_->SetTexture(nullptr);
  }

  if (isMainUI) {
    tempPercent = percent;
  } else if (tempPercent < percent) {
    // Adds 70 percent of the target each second, so any figure counts up in about 1.4 seconds: 80
    // rises by 56 a second.
    tempPercent += Time::deltaTime() * percent * 0.7f;
  } else {
    tempPercent = percent;
  }
  SetText(completeNum_, TwoDecimals(tempPercent) + " %");
  SetText(coinNumLabel_, std::to_string(coinNum));

  const std::string E = LevelData::GetGrade(n, "d1"), H = LevelData::GetGrade(n, "d2");
  nowStar = GetStarNum(totalStar, E, H);
  PlaceStars();
  if (isMainUI) {
    SetText(idLabel_, std::to_string(n) + ".");
    SetText(scoreLabel_, std::to_string(PrefKeys::RankScore.At(n).Get()));
  } else {
    const int playScore = center ? center->score : 0;
    if (tempScore < float(playScore)) {
      // Half the score each second, so the count takes about 2 seconds whatever the score.
      tempScore += Time::deltaTime() * float(playScore) * 0.5f;
    } else {
      tempScore = float(playScore);
    }
    // A step can carry tempScore past the target, so the label is capped at the play's score; a
    // negative score shows as 0.
    SetText(scoreNum_, WholeNumber(std::min(tempScore, float(std::max(playScore, 0)))));
    const bool endless = center && center->isWuJin == 1;
    SetText(bestNum_, std::to_string(endless ? LevelData::GetNowLevelScoreWJ() : LevelData::GetNowLevelScore()));
    Show(newMark_, center && center->hasNewScore);
    if (center) {
      const int counts[5] = {center->state().SuperPerfectNum, center->state().perfectNum, center->state().greatNum,
                             center->state().goodNum, center->state().missNum};
      for (int i = 0; i < 5; ++i) SetText(gradeNums_[i], std::to_string(counts[i]));
    }
    if (LevelData::GetNowPass() != 1) LevelData::SetNowPass(1);
    LevelData::SetHighNowStar(nowStar);
  }
  // Runs once for each SetIsIn(true). The song name is written only here, so code that changes the
  // menu's song must raise the flag again or the old name stays. On the result it also restarts
  // the completion count from 0.
  if (isIn()) {
    tempPercent = isMainUI ? percent : 0;
    SetText(songName_, CSV::GetInstance()->GetName(n));
    SetIsIn(false);
  }
}

// Shows one slot per star the song offers and lights the first nowStar of them, then places up to
// five in the upper row and the rest below. With 7 stars, slots 0 to 4 go on top and slots 5 and 6
// at -30 and 30.
void UIJeiSuan::PlaceStars() {
  // The table indexes below depend on this range: 2 stars pick the first upper layout, and 6 stars
  // the first lower one.
  if (totalStar < 2 || totalStar > 10) return;
  for (size_t i = 0; i < nowStarObj.size(); ++i) {
    GameObject* slot = nowStarObj[i];
    if (!slot) continue;
    const bool on = int(i) < totalStar;
    Show(slot, on);
    if (GameObject* lit = slot->GetChild(0)) Show(lit, on && int(i) < nowStar);
  }
  static const std::vector<float> kFirst[] = {{-30, 30}, {-60, 0, 60}, {-75, -25, 25, 75}, {-80, -40, 0, 40, 80}};
  static const std::vector<float> kSecondResult[] = {
      {0}, {-30, 30}, {-60, 0, 60}, {-75, -25, 25, 75}, {-80, -40, 0, 40, 80}};
  static const std::vector<float> kSecondMain[] = {
      {0}, {-30, 30}, {-40, 0, 40}, {-60, -20, 20, 60}, {-80, -40, 0, 40, 80}};
  const bool twoRows = totalStar >= 6;
  const float z = isMainUI ? 0.0f : -100.0f;
  const float y1 = isMainUI ? (twoRows ? 388.0f : 370.0f) : (twoRows ? 530.0f : 510.0f);
  const float y2 = isMainUI ? 352.0f : 490.0f;
  const std::vector<float>& first = kFirst[std::min(totalStar, 5) - 2];
  std::vector<float> second;
  if (twoRows) second = (isMainUI ? kSecondMain : kSecondResult)[totalStar - 6];
  for (size_t i = 0; i < first.size() && i < nowStarObj.size(); ++i)
    if (nowStarObj[i]) nowStarObj[i]->transform().localPosition = {first[i], y1, z};
  for (size_t j = 0; j < second.size() && first.size() + j < nowStarObj.size(); ++j)
    if (GameObject* slot = nowStarObj[first.size() + j]) slot->transform().localPosition = {second[j], y2, z};
}

// With the stored ad removal there is one button, for the multiplied award; otherwise the player
// chooses between the plain award and the multiplied one.
void UIJeiSuan::SetBTN_Open() {
  if (PrefKeys::RemoveAwardAd.Get() == 1) {
    Show(purchGain_ ? purchGain_->gameObject()->parent() : nullptr, true);
  } else {
    Show(getBtn2Num_ ? getBtn2Num_->gameObject()->parent() : nullptr, true);
    Show(getBtnGain_ ? getBtnGain_->gameObject()->parent() : nullptr, true);
  }
}

// Shared by the three ways to collect: hides every coin button, plays the coin effect and brings
// in the return button a second later.
void UIJeiSuan::CoinArt() {
  Show(awardEff_, true);
  Replay(awardCoin_);
  for (GameObject* b : {GetCoinButton, GetCoinButton2, GetCoinButton3}) Show(b, false);
  Invoke("OpenRank", 1.0f, [this] { OpenRank(); });
}

void UIJeiSuan::GetCoin() {
  Log::Info("播广告，钻石翻倍");
  if (collected_) return;
  RewardedVideo::Show("结算，播广告，钻石翻倍", [this, token = LifeToken()] {
    // collected_ is set only once the video is granted, so a refused or unfinished one leaves the
    // buttons usable. It is tested again because the plain award may have been taken in between.
    if (token.expired() || collected_) return;
    collected_ = true;
    CoinArt();
    SetText(awardCoinNum_, "+" + std::to_string(coinAward2));
    Invoke("AddCoin", 1.0f, [this] { AddCoin(); });
  });
}

void UIJeiSuan::GetCoin2() {
  Log::Info("直接获取钻石");
  if (collected_) return;
  // Set before the delayed payment, so a second press during that second adds nothing.
  collected_ = true;
  GameOverAdCounter::Instance().OnGameOver();
  CoinArt();
  Invoke("AddCoin2", 1.0f, [this] { AddCoin2(); });
}

// Pays the multiplied award without asking for a video, and half a second after the press instead
// of one.
void UIJeiSuan::GetCoin3() {
  if (collected_) return;
  collected_ = true;
  CoinArt();
  SetText(awardCoinNum_, "+" + std::to_string(coinAward2));
  Invoke("AddCoin", 0.5f, [this] { AddCoin(); });
}

void UIJeiSuan::AddCoin() {
  // Counts this collection; awardGain was fixed in Start, so the amount paid now is the one the
  // button showed.
  CoinCollections::coingetGet();
  UserData::AddCoinNum(coinAward2, Velnor::MyEvent::gain_source::level);
  Show(awardCoin_, false);
  if (coinNumLabel_) Replay(coinNumLabel_->gameObject()->parent());
}

// Pays the plain award and makes no coingetGet call, unlike AddCoin.
void UIJeiSuan::AddCoin2() {
  UserData::AddCoinNum(coinAward, Velnor::MyEvent::gain_source::level);
  Show(awardCoin_, false);
  if (coinNumLabel_) Replay(coinNumLabel_->gameObject()->parent());
}

// Before the upload has finished this only notes the request, and the callback set up in Start
// calls it again. A failed upload counts as finished too, so the board still opens.
void UIJeiSuan::ShowRank() {
  rankAsked_ = !uploaded_;
  if (uploaded_ && rankBoard) rankBoard->SetActive(true);
}

// Brings in the return button; the ranking board itself is opened by ShowRank.
void UIJeiSuan::OpenRank() {
  Show(returnBTN_, true);
  Replay(returnBTN_);
}
