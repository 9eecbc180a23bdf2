/*
 * Polls the save state every frame and touches the label or the strip only when the text or
 * visibility differs. Unscaled time keeps the recovery message's seconds running while the game is
 * paused.
 */
#include "screens/SaveNotice.h"

#include "data/SaveStatus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UILabel.h"

void SaveNotice::Update() {
  const float now = Time::unscaledTime();
  const int savedAgain = SaveStatus::SavedAgainCount();
  if (savedAgain > toldSavedAgain) {
    toldSavedAgain = savedAgain;
    savedAgainUntil_ = now + kSavedAgainSeconds;
  }
  const SaveProblem problem = SaveStatus::Problem();
  std::string text = SaveStatus::NoticeText(problem);
  // A new problem also cancels a recovery message still on show.
  if (problem != SaveProblem::None)
    savedAgainUntil_ = -1;
  else if (now < savedAgainUntil_)
    text = SaveStatus::kSavedAgain;
  if (label && label->text != text) label->text = text;
  if (shown && shown->activeSelf() == text.empty()) shown->SetActive(!text.empty());
}
