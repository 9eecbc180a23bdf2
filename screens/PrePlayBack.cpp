/*
 * Polls Escape and lets Back undo the start: it first checks that no play has begun, then returns
 * what was taken, and leaves the scene last.
 */
#include "screens/PrePlayBack.h"

#include "data/LevelData.h"
#include "economy/TiliData.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "play/GameCenter.h"
#include "screens/StartGameButtons.h"

void PrePlayBack::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

void PrePlayBack::Back() {
  if (gone_ || !center || center->GameState != 0) return;
  // Set before anything is given back, so a second press cannot return the energy twice.
  gone_ = true;
  TiliData* tili = TiliData::Instance();
  tili->SetEnergyCount(tili->GetEnergyCount() + StartGameButtons::kEnergyPerStart);
  if (LevelData::IsWJ() != 1) {
    const std::string d = LevelData::GetNowLevelDiff();
    const int id = LevelData::GetNowMusicID();
    if (d == "d1" || d == "d2") {
      const LevelData::Diff diff = d == "d1" ? LevelData::Diff::d1 : LevelData::Diff::d2;
      const int plays = LevelData::GetPlayTime(id, diff);
      // The count never drops below zero: 1 becomes 0, and 0 is left alone.
      if (plays > 0) LevelData::SetPlayTime(id, diff, plays - 1);
    }
  }
  Log::Info("pre-play: back to the song list, the energy given back");
  center->ReturnToMainNow();
}
