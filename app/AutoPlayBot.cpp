#include "app/AutoPlayBot.h"

#include <algorithm>

#include "play/LaneController.h"
#include "play/RhythmGameController.h"

void AutoPlayBot::Update() {
  if (!gameController || gameController->isPauseState) return;
  const auto& lanes = gameController->noteLanes;
  if (lanes_.size() != lanes.size()) lanes_.assign(lanes.size(), LaneState{});
  // Presses are judged at their moment moved on by the player's delay: the bot plays on that
  // judging clock, so it hits on time whatever "DelayTime" holds.
  const int d = gameController->JudgedSample();
  // Only a revive or an endless restart brings notes back; the fresh lead-in after a pause
  // moves the clock back too, but over notes already judged.
  const int recovers = gameController->RecoverRequests();
  const bool rewound = d < lastDelayed_ && recovers != seenRecover_;
  if (rewound) seenRecover_ = recovers;
  lastDelayed_ = d;
  for (size_t i = 0; i < lanes.size(); ++i) {
    LaneController* lane = lanes[i];
    LaneState& s = lanes_[i];
    const auto& events = lane->laneEvents;
    if (rewound) {
      // A revive or an endless restart moved the clock back: carry on from there.
      s.next = size_t(std::lower_bound(events.begin(), events.end(), d,
                                       [](const NoteEvent& e, int at) { return e.startSample < at; }) -
                      events.begin());
      s.holdUntil = -1;
    }
    if (s.down) {
      if (s.holdUntil >= 0 && d < s.holdUntil) continue;
      lane->SetVirtualKey(false);
      s.down = false;
      s.holdUntil = -1;
      continue;  // a new press needs a frame with the key up
    }
    if (s.next < events.size() && events[s.next].startSample <= d) {
      lane->SetVirtualKey(true, gameController->TimeOfJudgedSample(events[s.next].startSample));
      s.down = true;
      s.holdUntil = events[s.next].endSample > events[s.next].startSample ? events[s.next].endSample : -1;
      ++s.next;
    }
  }
}
