/*
 * Runs the two-tier difficulty choice for the current song, saved as "d1" (lower) or "d2" (upper).
 * Songs below 4 stars use easyBtn and hardBtn as tiers 1 and 2, the others hardBtn2 and expBtn as
 * tiers 2 and 3. SetBtn loads the song's stars and lock, EasyDiff and HardDiff select a tier, and
 * Update applies the saved choice again each frame, so a change of song needs no call from
 * outside.
 */
#include "screens/Difficult.h"

#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"

using namespace UIKit;

namespace {
GameObject* GroupOf(GameObject* button) { return button ? button->parent() : nullptr; }
}  // namespace

// The grade is the one earned on the lower tier. W locks the upper tier of every song and S opens
// it; any other grade below S opens it for a 3-star song but not for a 5-star one.
bool Difficult::UpperLocked(int stars, const std::string& E, bool allSongs) {
  if (allSongs) return false;
  if (stars < 4) return E == "W";
  return !(E == "S" || E == "SS" || E == "SSS");
}

void Difficult::Start() {
  allSongsSeen_ = FixedData::IsF;
  if (int32_t(FixedData::IsF) == 1) {
    // Writes only the songs not yet unlocked, then returns before the teaching hints are set up.
    for (int n = 1; n <= FixedData::MAXLevelCanOpen(); ++n)
      if (LevelData::GetMusicUnlocked(n) != 1) LevelData::SetMusicUnlocked(n, 1);
    return;
  }
  Show(MMY, false);
  musicID = LevelData::GetNowMusicID();
  if (musicID == 1) {
    const std::string E = LevelData::GetGrade(1, "d1");
    const bool hardPlayed = LevelData::GetPlayTime(1, LevelData::Diff::d2) > 0;
    Show(teach[0], E == "W");
    Show(teach[1], E != "W" && !hardPlayed);
    // Shown a single time: the stored flag keeps it from coming back at the next start.
    if (E != "W" && hardPlayed && PrefKeys::T3Showed.Get() == 0) {
      Show(teach[3], true);
      PrefKeys::T3Showed.Set(1);
    }
  }
}

void Difficult::SetBtn() {
  musicID = LevelData::GetNowMusicID();
  starNum = CSV::GetInstance()->getInt(musicID, 3);
  locked_ = UpperLocked(starNum, LevelData::GetGrade(musicID, "d1"), int32_t(FixedData::IsF) == 1);
  const bool low = starNum < 4;
  Show(GroupOf(easyBtn), low);
  Show(GroupOf(hardBtn), low);
  Show(GroupOf(hardBtn2), !low);
  Show(GroupOf(expBtn), !low);
  Show(Locker1, low && locked_);
  Show(Locker2, !low && locked_);
  if (!low) {
    Show(KL1, starNum > 4);
    Show(KL2, starNum > 4);
  }
}

// Takes a tier from 1 to 3 and lights entry tier - 1 of each array, hiding the other two.
void Difficult::ShowTier(int tier) {
  for (int i = 0; i < 3; ++i) {
    Show(satrBar[i], i == tier - 1);
    Show(Color[i], i == tier - 1);
    Show(startBtn[i], i == tier - 1);
  }
}

void Difficult::EasyDiff() {
  SetBtn();
  // Update comes through here every frame, so the setting is written only when it changes.
  if (LevelData::GetNowLevelDiff() != "d1") LevelData::SetNowLevelDiff("d1");
  const bool low = starNum < 4;
  Show(low ? easyBtn : hardBtn2, true);
  Show(low ? hardBtn : expBtn, false);
  ShowTier(low ? 1 : 2);
}

// Doesn't check the lock itself; callers must do so first, as Set_B_Btn and Update do.
void Difficult::HardDiff() {
  SetBtn();
  if (LevelData::GetNowLevelDiff() != "d2") LevelData::SetNowLevelDiff("d2");
  const bool low = starNum < 4;
  Show(low ? hardBtn : expBtn, true);
  Show(low ? easyBtn : hardBtn2, false);
  ShowTier(low ? 2 : 3);
}

// Kept out of EasyDiff and HardDiff, which Update calls each frame and which would restart the
// effect every time.
void Difficult::Eff() { Replay(frashEff); }

void Difficult::Set_A_Btn() {
  EasyDiff();
  Eff();
}

void Difficult::Set_B_Btn() {
  if (teach[1] && teach[1]->activeSelf()) {
    Show(teach[1], false);
    Show(teach[2], true);
  }
  // Refreshes locked_ and starNum for the current song before they are tested.
  SetBtn();
  if (locked_) {
    const bool low = starNum < 4;
    Show(tips1, low);
    Show(tips2, !low);
    // Also hides the hint that may have been switched on just above, leaving the lock tip alone.
    for (GameObject* t : teach) Show(t, false);
    // Drops the timer of an earlier press. For a 3-star song pressed at 0 s and again at 2 s, the
    // tip closes at 5 s, not at 3 s.
    CancelInvoke("CloseTips");
    Invoke("CloseTips", low ? 3.0f : 2.0f, [this] { CloseTips(); });
    return;
  }
  HardDiff();
  Eff();
}

void Difficult::CloseTips() {
  Show(tips1, false);
  Show(tips2, false);
}

void Difficult::Update() {
  // The all-songs purchase made while the menu is up lifts the locks of the song shown.
  if (int32_t(FixedData::IsF) != allSongsSeen_) {
    allSongsSeen_ = FixedData::IsF;
    SetBtn();
  }
  musicID = LevelData::GetNowMusicID();
  CSV& table = *CSV::GetInstance();
  starNum = table.getInt(musicID, 3);
  unlockType = table.getInt(musicID, 9);
  const bool easyPlayed = LevelData::GetPlayTime(musicID, LevelData::Diff::d1) > 0;
  const bool hardPlayed = LevelData::GetPlayTime(musicID, LevelData::Diff::d2) > 0;
  // The tips are indexed by tier, so the middle one follows "d2" plays for songs below 4 stars and
  // "d1" plays for the rest.
  if (starNum < 4) {
    Show(unlockTip[0], !easyPlayed);
    Show(unlockTip[1], !hardPlayed);
    Show(unlockTip[2], false);
  } else {
    Show(unlockTip[0], false);
    Show(unlockTip[1], !easyPlayed);
    Show(unlockTip[2], !hardPlayed);
  }
  const std::string d = LevelData::GetNowLevelDiff();
  if (d == "d2" && !UpperLocked(starNum, LevelData::GetGrade(musicID, "d1"), int32_t(FixedData::IsF) == 1)) {
    HardDiff();
  } else {
    // A stored upper tier that is locked again (another song's record) falls back to the lower.
    EasyDiff();
  }
  Show(st1, unlockType == 1 && d == "d1");
  Show(st2, unlockType == 1 && d == "d2");
  Show(at1, unlockType == 2 && d == "d1");
  Show(at2, unlockType == 2 && d == "d2");
  if (musicID != 1) Show(teach[3], false);
  Show(teachGroup, musicID == 1);
}
