/*
 * Works out a play's honour from its grade counts and keeps a label in step with it, checking
 * again on every update.
 */
#include "play/ResultHonour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "play/PlayState.h"
#include "play/RhythmGameController.h"

std::string ResultHonour::For(const PlayState& s) {
  const int hits = s.SuperPerfectNum + s.perfectNum + s.greatNum + s.goodNum;
  if (!s.isPass || s.missNum > 0 || hits == 0) return {};
  // With 40 super perfects and 1 great, hits is 41 against 40, so the play earns "FULL COMBO".
  return hits == s.SuperPerfectNum ? "ALL PERFECT+" : "FULL COMBO";
}

void ResultHonour::OnEnable() { Update(); }

void ResultHonour::Update() {
  if (!label || !rhy) return;
  const std::string honour = For(rhy->state());
  if (label->text != honour) label->SetText(honour);
  label->gameObject()->SetActive(!honour.empty());
}
