#pragma once
// The labels and bars of a play: score, score gain, combo, percentage, grade letter, misses,
// speed, health and progress, and the message of a play that cannot run. The controller
// tells it what changed; it only draws. Any label may be missing (not drawn).
#include <string>

#include "engine/core/Component.h"

class Animation;
class UILabel;
class UISlider;
struct PlayState;

class PlayHud : public Component {
 public:
  UILabel* comboText = nullptr;
  UILabel* MissNum = nullptr;
  UILabel* speedNum = nullptr;
  UILabel* scoreText = nullptr;
  UILabel* addingScore = nullptr;
  Animation* addingScoreAnim = nullptr;  // the score-gain label's pop
  UILabel* PerGrade = nullptr;
  UILabel* gradeText = nullptr;
  UILabel* HPNum = nullptr;
  UILabel* progressNum = nullptr;
  UISlider* HPSlider = nullptr;
  UISlider* ProgressSlider = nullptr;
  UILabel* errorText = nullptr;  // why a play cannot run

  // A judged note counted: score, its gain (with the pop), combo, percentage and letter.
  void ShowJudged(const PlayState& state, int scoreAdded);
  // Score and percentage after a rewind; the letter shows `grade` when not empty.
  void ShowRewound(const PlayState& state, const std::string& grade);
  void ShowHealth(const PlayState& state);
  void ShowMisses(int misses);
  void ShowProgress(float progress);
  void ShowSpeed(const std::string& text);
  void ShowError(const std::string& text);

  // "12.34%": a percentage as the play shows it.
  static std::string Percent(float percent);
};
