#pragma once
// The result panel's hit-error graph: how early or late the play's hits were, as a small
// histogram from early (left) to late (right) over the hit window, with the grade bands of
// the judgement shaded behind the bars (super perfect in the middle, then perfect, great and
// good), the mean offset, and a hint to calibrate the delay when the mean is far from zero.
// It reads the controller's play state whenever the number of hits changes. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class RhythmGameController;
class UILabel;
class UISprite;
class GameObject;

class HitErrorGraph : public Component {
 public:
  static constexpr int kBins = 15;
  // A mean offset at least this far from zero (ms) suggests calibrating.
  static constexpr double kHintMs = 20.0;

  struct Histogram {
    std::vector<int> counts;  // kBins bins over [-window, +window], early first
    double meanMs = 0;        // of every hit, also those beyond the window's edge bins
    int hits = 0;
  };
  // Errors beyond the window go to the edge bins.
  static Histogram Make(const std::vector<float>& errorsMs, float windowMs, int bins = kBins);
  // "Mean +12 ms (late)", "Mean -8 ms (early)", "Mean 0 ms", or "No hits".
  static std::string MeanText(const Histogram& h);
  // The calibration hint, empty when the mean is close enough to zero.
  static std::string HintText(const Histogram& h);

  RhythmGameController* rhy = nullptr;
  float width = 260;   // of the bar area, virtual pixels
  float height = 110;  // of the tallest bar
  UILabel* meanLabel = nullptr;
  UILabel* hintLabel = nullptr;

  const Histogram& shown() const { return shown_; }
  // Creates the band and bar widgets under this object (the builder calls it once).
  void Build();

 protected:
  void Update() override;

 private:
  void Show(const std::vector<float>& errorsMs, float windowMs, float perfectFactor);

  std::vector<UISprite*> bars_;
  std::vector<UISprite*> bands_;  // good, great, perfect, super perfect
  Histogram shown_;
  int shownHits_ = -1;
};
