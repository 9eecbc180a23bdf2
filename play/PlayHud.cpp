/*
 * Turns the play's numbers into label text and bar positions. The Show methods take the values
 * they are handed and write through two helpers that skip a null target, so a missing label needs
 * no check by the caller.
 */
#include "play/PlayHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/Animation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "play/PlayState.h"

namespace {
void Show(UILabel* label, const std::string& text) {
  if (label) label->SetText(text);
}
void Show(UISlider* slider, float value) {
  if (slider) slider->SetValue(value);
}
}  // namespace

std::string PlayHud::Percent(float percent) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f%%", double(percent));
  return buf;
}

void PlayHud::ShowJudged(const PlayState& s, int scoreAdded) {
  Show(scoreText, std::to_string(s.nowScore));
  if (addingScoreAnim) {
    // Stopped first so that a gain arriving during the pop starts it again.
    addingScoreAnim->Stop();
    addingScoreAnim->Play();
  }
  Show(addingScore, "+ " + std::to_string(scoreAdded));
  Show(comboText, std::to_string(s.comboNum));
  Show(PerGrade, Percent(s.PerGradeNum));
  Show(gradeText, s.gradeString);
}

// An empty grade leaves the letter standing, and the combo label is not touched.
void PlayHud::ShowRewound(const PlayState& s, const std::string& grade) {
  if (!grade.empty()) Show(gradeText, grade);
  Show(PerGrade, Percent(s.PerGradeNum));
  Show(scoreText, std::to_string(s.nowScore));
}

void PlayHud::ShowHealth(const PlayState& s) {
  // The casts keep the fraction: 30 of 40 gives 0.75. A maximum of 0 gives an empty bar instead of
  // a division by zero.
  Show(HPSlider, s.AllHP > 0 ? float(s.hp) / float(s.AllHP) : 0.0f);
  Show(HPNum, std::to_string(s.hp));
}

void PlayHud::ShowMisses(int misses) { Show(MissNum, std::to_string(misses)); }

void PlayHud::ShowProgress(float progress) {
  Show(ProgressSlider, progress);
  // Rounded up to the next whole percent, and never past 100.
  const int percent = std::clamp(int(std::trunc(progress * 100)) + 1, 0, 100);
  // A progress of 0 shows 1%, 0.5 shows 51%, and 1 would give 101 but is held at 100.
  Show(progressNum, std::to_string(percent) + "%");
}

void PlayHud::ShowSpeed(const std::string& text) { Show(speedNum, text); }

void PlayHud::ShowError(const std::string& text) { Show(errorText, text); }
