#pragma once
// The honour of a play on its result panel: "ALL PERFECT+" when every note of a finished play
// was a super perfect, "FULL COMBO" when none was missed; hidden otherwise (a failed or
// endless play, or any miss). Set each time the panel shows.
#include <string>

#include "engine/core/Component.h"

class RhythmGameController;
class UILabel;
struct PlayState;

class ResultHonour : public Component {
 public:
  RhythmGameController* rhy = nullptr;
  UILabel* label = nullptr;

  // The honour a play's totals earn: "ALL PERFECT+", "FULL COMBO" or empty.
  static std::string For(const PlayState& state);

 protected:
  void OnEnable() override;
  void Update() override;
};
