#pragma once
// The result panel of the play scene, and (with `isMainUI`) the main menu's song panel.
//
// Result panel: when its object first becomes active it computes the player's star totals,
// writes the song's rank score ("RankScore" + n, or "RankScoreWJ" + n after an endless play)
// and hands it to the score upload, then every frame counts the score and percentage up,
// shows the grade, the hit counts, the stars earned (stored as "NowStarNum" + n when higher)
// and the coins of the play, which the player collects plain ("award/get_btn_2") or
// multiplied through a rewarded video ("award/get_btn", "award/purch_get_btn").
// Song panel: shows the centred song's number, best score, grade, percentage and stars, and
// the player's star and coin totals. Every path named in the .cpp is looked up relative to
// the panel (or its parent where it says so). Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class UILabel;
class UISprite;
class UITexture;
class RhythmGameController;

class UIJeiSuan : public Component {
 public:
  // The panel that started last (the main menu's song panel there): the song list reads its
  // star total.
  static UIJeiSuan* instance();
  // Refresh the song name and restart the percentage count on the next frame.
  static bool isIn();
  static void SetIsIn(bool value);

  // Scene settings.
  bool isMainUI = false;
  RhythmGameController* rhy = nullptr;
  std::vector<GameObject*> nowStarObj;  // star slots; child 0 of each is the lit star
  GameObject* stars = nullptr;
  GameObject* text_WJ = nullptr;
  GameObject* rankButton = nullptr;
  // The rank board the rank button opens (switched on to show it).
  GameObject* rankBoard = nullptr;
  UITexture* CoverTex = nullptr;
  UILabel* scoreWJLable = nullptr;
  GameObject* GetCoinButton = nullptr;
  GameObject* GetCoinButton2 = nullptr;
  GameObject* GetCoinButton3 = nullptr;

  int totalNowStar = 0;
  int totalAllStar = 0;
  int score = 0, scoreWJ = 0;
  int totalStar = 0;
  int nowStar = 0;
  int coinAward = 0;
  int awardGain = 2;
  int coinAward2 = 0;
  int coinNum = 0;
  float percent = 0, tempPercent = 0;
  float tempScore = 0;
  std::string diff;
  std::string NowGrade;

  // Stars earned by a song of `totalStar` stars with "d1" grade `E` and "d2" grade `H`.
  static int GetStarNum(int totalStar, const std::string& E, const std::string& H);
  // Multiplier of the video collection after `collectedToday` such collections today.
  static int AwardGain(int collectedToday);
  // Sums "NowStarNum" + n and the table's star counts over every song.
  void CountTotals();

  void GetCoin();
  void GetCoin2();
  void GetCoin3();
  // The rank button: opens the board once this play's rank score has been uploaded (at once
  // when the upload has already been answered or has failed).
  void ShowRank();

 protected:
  void Start() override;
  void Update() override;

 private:
  void SongData();
  void Display();
  void PlaceStars();
  void CoinArt();
  void AddCoin();
  void AddCoin2();
  void OpenRank();
  void SetBTN_Open();
  bool uploaded_ = false;
  bool rankAsked_ = false;
  GameObject* panelParent() const;

  UILabel* starNum_ = nullptr;
  UILabel* starNumAll_ = nullptr;
  UILabel* coinNumLabel_ = nullptr;
  UILabel* songName_ = nullptr;
  UILabel* completeNum_ = nullptr;
  UITexture* grade_ = nullptr;
  std::string shownGrade_ = "-";
  UILabel* idLabel_ = nullptr;
  UILabel* scoreLabel_ = nullptr;
  UILabel* bestNum_ = nullptr;
  UILabel* scoreNum_ = nullptr;
  GameObject* newMark_ = nullptr;
  std::array<UILabel*, 5> gradeNums_{};
  UILabel* wanChengNum_ = nullptr;
  UILabel* awardCoinNum_ = nullptr;
  UILabel* getBtn2Num_ = nullptr;
  UILabel* getBtnGain_ = nullptr;
  UILabel* purchGain_ = nullptr;
  GameObject* awardCoin_ = nullptr;
  GameObject* awardEff_ = nullptr;
  GameObject* returnBTN_ = nullptr;
  bool hasGrade_ = true;
  bool collected_ = false;
};
