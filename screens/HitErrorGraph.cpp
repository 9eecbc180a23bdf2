/*
 * Turns a list of hit errors into bars, shaded bands and two texts. Build() creates the widgets,
 * the bars with no height; Update() watches the number of errors, and when it changes Show() makes
 * a new histogram and resizes those widgets. The static helpers do the arithmetic and need no
 * widgets. Build() has to come before the first Show(): otherwise there is nothing to resize, and
 * the graph stays undrawn until the number of hits changes again.
 */
#include "screens/HitErrorGraph.h"

#include <algorithm>
#include <cmath>

#include "data/FixedData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "play/RhythmGameController.h"

HitErrorGraph::Histogram HitErrorGraph::Make(const std::vector<float>& errorsMs, float windowMs, int bins) {
  Histogram h;
  // At least one bin, so the division below has a divisor and the clamp a valid range.
  h.counts.assign(size_t(std::max(1, bins)), 0);
  if (errorsMs.empty()) return h;
  const double w = std::max(1.0f, windowMs);
  const double binMs = 2 * w / double(h.counts.size());
  double sum = 0;
  for (float e : errorsMs) {
    sum += e;
    // With a 150 ms window and 15 bins a bin is 20 ms wide: 0 ms falls in bin 7, -150 in bin 0,
    // and +150 gives 15, which the clamp puts in bin 14.
    const int i = int(std::floor((double(e) + w) / binMs));
    ++h.counts[size_t(std::clamp(i, 0, int(h.counts.size()) - 1))];
  }
  h.hits = int(errorsMs.size());
  h.meanMs = sum / double(h.hits);
  return h;
}

std::string HitErrorGraph::MeanText(const Histogram& h) {
  if (h.hits == 0) return "No hits";
  // Rounded before the sign is chosen, so a mean of 0.4 reads "Mean 0 ms" and not "+0 ms (late)".
  const long ms = std::lround(h.meanMs);
  if (ms == 0) return "Mean 0 ms";
  return "Mean " + std::string(ms > 0 ? "+" : "") + std::to_string(ms) + " ms" + (ms > 0 ? " (late)" : " (early)");
}

std::string HitErrorGraph::HintText(const Histogram& h) {
  // Compares the unrounded mean: 19.6 reads as 20 in the mean text but gives no hint.
  if (h.hits == 0 || std::abs(h.meanMs) < kHintMs) return "";
  return std::string("Your hits lean ") + (h.meanMs > 0 ? "late" : "early") + ": calibrate the audio delay in Settings";
}

void HitErrorGraph::Build() {
  // Bands from the widest (good) to the narrowest (super perfect), each over the one before.
  const Color bandColors[4] = {{0.35f, 0.85f, 1.0f, 0.10f},
                               {0.35f, 0.9f, 0.55f, 0.16f},
                               {1.0f, 0.84f, 0.3f, 0.20f},
                               {1.0f, 0.42f, 0.75f, 0.26f}};
  const char* bandNames[4] = {"good", "great", "perfect", "superPerfect"};
  for (int i = 0; i < 4; ++i) {
    GameObject* go = GameObject::Create(std::string("band_") + bandNames[i], gameObject());
    UISprite* s = go->AddComponent<UISprite>();
    s->spriteName = "white";
    s->color = bandColors[i];
    s->depth = 3 + i;
    s->pivot = UIPivot::Bottom;
    s->SetDimensions(width, height);
    bands_.push_back(s);
  }
  const float binW = width / float(kBins);
  for (int i = 0; i < kBins; ++i) {
    GameObject* go = GameObject::Create("bar" + std::to_string(i), gameObject());
    // Centres the bar in its bin: at width 260, bar 7 of 15 lands on x = 0, under the zero line.
    go->transform().localPosition = {-width / 2 + binW * (float(i) + 0.5f), 0, 0};
    UISprite* s = go->AddComponent<UISprite>();
    s->spriteName = "white";
    s->color = {0.97f, 0.96f, 1.0f, 0.9f};
    s->depth = 8;
    s->pivot = UIPivot::Bottom;
    s->SetDimensions(std::max(1.0f, binW - 3), 0);
    bars_.push_back(s);
  }
  GameObject* zero = GameObject::Create("zero", gameObject());
  UISprite* z = zero->AddComponent<UISprite>();
  z->spriteName = "white";
  z->color = {1, 1, 1, 0.5f};
  z->depth = 9;
  z->pivot = UIPivot::Bottom;
  z->SetDimensions(2, height);
}

void HitErrorGraph::Update() {
  if (!rhy) return;
  const auto& errors = rhy->state().hitErrorsMs;
  // shownHits_ starts at -1, so an empty list is still drawn once, as "No hits".
  if (int(errors.size()) == shownHits_) return;
  Show(errors, rhy->hitWindowRangeInMS, FixedData::PerfectNum);
}

void HitErrorGraph::Show(const std::vector<float>& errorsMs, float windowMs, float perfectFactor) {
  shown_ = Make(errorsMs, windowMs);
  shownHits_ = int(errorsMs.size());
  // A hit within 0.2 w of its note's start (w: the hit window) is super perfect, within
  // (1 - p) w perfect (p: the perfect factor), within 0.7 w great (a band only when p > 0.3),
  // and good up to w.
  const float p = std::clamp(perfectFactor, 0.0f, 1.0f);
  // With p = 0.5 the bands take 1, 0.7, 0.5 and 0.2 of the width; with p = 0.2 great and perfect
  // both take 0.8, so great lies hidden behind perfect.
  const float fractions[4] = {1.0f, std::max(0.7f, 1.0f - p), 1.0f - p, 0.2f};
  for (size_t i = 0; i < bands_.size(); ++i) bands_[i]->SetDimensions(width * std::min(1.0f, fractions[i]), height);
  const int most = std::max(1, *std::max_element(shown_.counts.begin(), shown_.counts.end()));
  for (size_t i = 0; i < bars_.size() && i < shown_.counts.size(); ++i) {
    // A bin with hits keeps at least 3 pixels: 1 hit beside a bin of 100 would otherwise be about
    // 1 pixel high.
    const float h = shown_.counts[i] == 0 ? 0 : std::max(3.0f, height * float(shown_.counts[i]) / float(most));
    bars_[i]->SetDimensions(bars_[i]->width, h);
  }
  UIKit::SetText(meanLabel, MeanText(shown_));
  UIKit::SetText(hintLabel, HintText(shown_));
}
