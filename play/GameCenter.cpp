/*
 * Drives a play from its start to its end and on to the next scene. StartGame tells its listeners,
 * then has the controller set the speed and play the music. A finished song goes through InTheEnd,
 * which copies the result out of the controller's state and stores it, and MusicEnd, which shows
 * it three seconds later. A trial ends in InTheEndAD, which either adds to the song's unlock
 * progress and pays coins or, once the song unlocks, hands over to InTheEnd. Delayed steps run
 * through Invoke, and the scene change comes last.
 */
#include "play/GameCenter.h"

#include <cmath>
#include <cstdio>

#include "data/AnalyticsHooks.h"
#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/OwnedProducts.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UITweener.h"
#include "play/RhythmGameController.h"

GameCenter* GameCenter::instance() { return FindSingleton<GameCenter>(); }

const PlayState& GameCenter::state() const { return rhythmGameController ? rhythmGameController->state() : none_; }

void GameCenter::Awake() {
  RegisterSingleton<GameCenter>(this);
  // Read once here and kept for the whole play: MusicEnd decides from this copy whether to run
  // WJEnd, while LoadGameScene asks LevelData again.
  isWuJin = LevelData::IsWJ();
  isBuyOnce = false;
  diff = LevelData::GetNowLevelDiff();
  GameState = 0;
  // A play that opens with the tutorial.
  if (PrefKeys::isFirstPlayed.Get() != 1) AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("First_teach"));
  if (Time123) Time123->SetActive(false);
  if (endEff) endEff->SetActive(false);
  if (summaryUI) summaryUI->SetActive(false);
  for (GameObject* g : {medalUI, TopUI, tryEndUI})
    if (g) g->SetActive(false);
  if (tryCoinLable) tryCoinLable->gameObject()->SetActive(false);
  if (rhythmGameController) rhythmGameController->state().nowBoxNum = 0;
}

void GameCenter::StartGame() {
  // A refused play must not start: leaving here keeps GameState at 0 and the listeners uncalled.
  if (rhythmGameController && rhythmGameController->refused()) return;
  GameState = 1;
  // Loops over a copy, so a listener that adds another one while it runs cannot invalidate the
  // iteration; the added one is not called in this round. Listeners run even when there is no
  // controller.
  for (auto& listener : std::vector<startGameDele>(startGameD))
    if (listener) listener();
  if (!rhythmGameController) return;
  rhythmGameController->GameSpeedControl();
  if (Time123) Time123->SetActive(true);
  rhythmGameController->PlayMusic();
  Invoke("Close321", 4.0f, [this] { Close321(); });
}

void GameCenter::Close321() {
  if (Time123) Time123->SetActive(false);
}

void GameCenter::InTheEnd() {
  // Separate from the trial's flag, because a trial that unlocks its song has already set
  // trialEndRan_ and still has to pass through here once.
  if (endRan_) return;
  endRan_ = endReached_ = true;
  isEnd = true;
  const PlayState& s = state();
  // Copied into members because MusicEnd prints score, Percent and gradeString three seconds
  // later.
  score = s.nowScore;
  Log::Info("levelScore" + std::to_string(score));
  hasNewScore = LevelData::SetNowLevelScore(score);
  Percent = s.PerGradeNum;
  gradeString = s.gradeString;
  LevelData::SetNowLevelPer(Percent, gradeString);
  if (endEff) endEff->SetActive(true);
  Invoke("MusicEnd", 3.0f, [this] { MusicEnd(); });
}

void GameCenter::InTheEndAD() {
  if (trialEndRan_) return;
  trialEndRan_ = endReached_ = true;
  // The play has ended once what it stores is stored: a trial's progress at once, its coins
  // a moment later, and a trial that unlocks the song ends as a play of an open song does.
  if (tryEndUI) tryEndUI->SetActive(true);
  const int id = LevelData::GetNowMusicID();
  const int t = CSV::GetInstance()->getInt(id, 9);
  GameObject* ad = tryEndUI ? tryEndUI->FindChild("AD") : nullptr;
  GameObject* star = tryEndUI ? tryEndUI->FindChild("star") : nullptr;
  auto show = [](GameObject* g, bool on) {
    if (g) g->SetActive(on);
  };
  // The value of t picks the panel: 2 shows "AD" with the unlock progress, 1 shows "star", and any
  // other value shows neither.
  if (t == 2) {
    show(ad, true);
    show(star, false);
    // Progress adds up over plays, with a whole song counting as 1: two full trials and one
    // stopped at 0.9 store 2.9.
    const float per = LevelData::GetADUnlockPer(id) + TrialPlayed();
    LevelData::SetADUnlockPer(id, per);
    // The song list stores the plays a song needs; a song started without it (from the
    // command line) needs as many, not none.
    float need = LevelData::GetADUnlockAllTime(id);
    if (need <= 0) {
      need = float(FixedData::TrialPlaysNeeded(id));
      LevelData::SetADUnlockAllTime(id, need);
    }
    const float fraction = per / need;
    if (endPerSlider) endPerSlider->SetValue(fraction);
    if (perNum) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f%%", double(fraction) * 100);
      perNum->SetText(buf);
    }
    // Slightly less than the full amount is enough: with 3 plays needed, 2.9 / 3 is about 0.97 and
    // unlocks, while 2.8 / 3 is about 0.93 and does not.
    if (fraction >= 0.95f) {
      show(ad ? ad->FindChild("unlock") : nullptr, true);
      show(ad ? ad->FindChild("lock") : nullptr, false);
      LevelData::SetPlayTime(id, LevelData::Diff::d1, 0);
      LevelData::SetMusicUnlocked(id, 1);
      Invoke("InTheEnd", 2.0f, [this] {
        if (tryEndUI) tryEndUI->SetActive(false);
        InTheEnd();
      });
      // Skips the coins and the return to the menu below; the delayed InTheEnd stores and shows
      // the result instead.
      return;
    }
    show(ad ? ad->FindChild("unlock") : nullptr, false);
    show(ad ? ad->FindChild("lock") : nullptr, true);
    Invoke("TryOverGetCoin", 1.5f, [this] {
      TryOverGetCoin();
      if (onPlayEnded) onPlayEnded();
    });
  } else {
    show(ad, false);
    show(star, t == 1);
    // Nothing is left to store or pay on this path, so the end is reported at once.
    if (onPlayEnded) onPlayEnded();
  }
  // Must stay later than the 1.5 second coin step above, which has to run before the scene is
  // replaced.
  Invoke("ReturnToMainNow", 3.0f, [this] { ReturnToMainNow(); });
}

void GameCenter::RefusePlay(const std::string& reason) {
  (void)reason;  // the controller shows and logs it
  GameState = 0;
  if (onPlayEnded) onPlayEnded();
  Invoke("ReturnToMainNow", 3.0f, [this] { ReturnToMainNow(); });
}

// Truncates, so only completed fifths pay: 0.79 gives 3.95 and pays 3, and a whole song pays 5.
int GameCenter::TrialCoins(float progress) { return int(std::trunc(progress * 5)); }

float GameCenter::TrialPlayed() const {
  if (!rhythmGameController) return 0.0f;
  // A trial that reached the song's end counts as the whole song, though the bar stops a few
  // thousand samples short of it.
  const PlayState& s = rhythmGameController->state();
  return s.isPass ? 1.0f : s.gameProgress;
}

void GameCenter::TryOverGetCoin() {
  const int c = TrialCoins(TrialPlayed());
  // Without a label the coins are still credited; only the display is dropped.
  if (!tryCoinLable) {
    if (c > 0) UserData::AddCoinNum(c, Velnor::MyEvent::gain_source::level);
    return;
  }
  if (c > 0) {
    tryCoinLable->gameObject()->SetActive(true);
    tryCoinLable->SetText("+" + std::to_string(c));
    UserData::AddCoinNum(c, Velnor::MyEvent::gain_source::level);
    // Rewinds the label's tweens before playing them, so the animation runs from its beginning.
    for (UITweener* tw : tryCoinLable->gameObject()->GetComponents<UITweener>()) {
      tw->SetEnabled(true);
      tw->ResetToBeginning();
      tw->PlayForward();
    }
  } else {
    tryCoinLable->gameObject()->SetActive(false);
  }
}

void GameCenter::DisDJS() {
  isDJS = false;
  if (Time123) Time123->SetActive(false);
  Time::SetTimeScale(1);
  GameState = 1;
}

bool GameCenter::IsRemoveAD() { return OwnedProducts::IsOwn("remove_all_ad"); }

// Takes off the sign and the fraction, splits the last three digits from the rest and calls itself
// on the rest while that is longer than three digits. "1234567" splits into "1234" and "567"; the
// inner call returns "1,234", and the two are joined with a comma.
std::string GameCenter::FormatMoney(const std::string& money) {
  std::string text = money;
  std::string sign;
  if (text.find('-') != std::string::npos) {
    sign = "-";
    text = text.substr(1);
  }
  std::string fraction;
  if (const size_t dot = text.find('.'); dot != std::string::npos) {
    fraction = text.substr(dot);
    text = text.substr(0, dot);
  }
  if (text.size() < 4) return sign + text + fraction;
  std::string rest = text.substr(0, text.size() - 3);
  const std::string last = text.substr(text.size() - 3);
  if (rest.size() > 3) rest = FormatMoney(rest);
  return sign + rest + "," + last + fraction;
}

void GameCenter::MusicEnd() {
  GameState = 2;
  if (rhythmGameController && rhythmGameController->HPUI) rhythmGameController->HPUI->SetActive(false);
  // Has to come before the summary text, because WJEnd reads the score again and replaces both
  // score and hasNewScore.
  if (isWuJin == 1) WJEnd();
  Log::Info("GAME OVER!");
  AnalyticsHooks::Report(&AnalyticsHooks::game_over, state().gameProgress,
                         rhythmGameController ? rhythmGameController->WJSpeed : 1.0f);
  if (medalUI) medalUI->SetActive(true);
  if (TopUI) TopUI->SetActive(true);
  if (summaryUI && !medalUI) summaryUI->SetActive(true);
  if (summaryText) {
    const PlayState& s = state();
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s\nScore %d\n%.2f%%\nPerfect+ %d  Perfect %d\nGreat %d  Good %d  Miss %d",
                  gradeString.c_str(), score, double(Percent), s.SuperPerfectNum, s.perfectNum, s.greatNum, s.goodNum,
                  s.missNum);
    summaryText->SetText(buf);
  }
  // Comes last, so a listener finds the result stored and the panels already switched on.
  if (onPlayEnded) onPlayEnded();
}

void GameCenter::WJEnd() {
  score = state().nowScore;
  hasNewScore = LevelData::SetNowLevelScoreWJ(score);
}

void GameCenter::ReLoad() {
  Invoke("ReloadNow", 1.0f, [] { LoadGameScene(); });
}

void GameCenter::LoadGameScene() {
  // Counts one more play of the current song before loading, but only outside endless mode and
  // only for "d1" and "d2"; any other difficulty loads the scene uncounted.
  if (LevelData::IsWJ() != 1) {
    const std::string d = LevelData::GetNowLevelDiff();
    const int id = LevelData::GetNowMusicID();
    if (d == "d1" || d == "d2") {
      const LevelData::Diff diff = d == "d1" ? LevelData::Diff::d1 : LevelData::Diff::d2;
      LevelData::SetPlayTime(id, diff, LevelData::GetPlayTime(id, diff) + 1);
    }
  }
  SceneManager::LoadScene("Game");
}

void GameCenter::ReturnToMain() {
  Invoke("ReturnToMainNow", 0.5f, [this] { ReturnToMainNow(); });
}

void GameCenter::ReturnToMainNow() { SceneManager::LoadScene("main"); }
