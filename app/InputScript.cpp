/*
 * Turns script text into a list of presses in sample order, then hands them to the lanes as
 * virtual keys while a play runs. Parsing is all or nothing: the first bad line ends it with no
 * list. The player walks its list with one index that only moves forward, so the list must be in
 * order before the first update.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <sstream>

#include "play/LaneController.h"
#include "play/RhythmGameController.h"

std::optional<std::vector<ScriptedPress>> ParseInputScript(const std::string& text, std::string& error) {
  std::vector<ScriptedPress> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    long long sample;
    int lane;
    std::string action, extra;
    // The second read has to fail: a fourth field, as in "100 1 down x", makes the line bad.
    if (!(fields >> sample >> lane >> action) || (fields >> extra)) {
      error = "line " + std::to_string(number) + ": expected '<sample> <lane> down|up', got '" + line + "'";
      return std::nullopt;
    }
    // Reading into a long long lets 3000000000 get this message, and makes the cast to int below
    // lossless.
    if (sample < -2147483648LL || sample > 2147483647LL) {
      error = "line " + std::to_string(number) + ": sample out of range";
      return std::nullopt;
    }
    if (lane != 1 && lane != 2) {
      error = "line " + std::to_string(number) + ": lane must be 1 or 2";
      return std::nullopt;
    }
    if (action != "down" && action != "up") {
      error = "line " + std::to_string(number) + ": action must be down or up";
      return std::nullopt;
    }
    out.push_back({int(sample), lane, action == "down"});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedPress& a, const ScriptedPress& b) { return a.sample < b.sample; });
  return out;
}

void InputScriptPlayer::Update() {
  if (!gameController || gameController->isPauseState) return;
  const int d = gameController->DelayedSample();
  // One frame may pass several entries: with samples 100, 110 and 130 and d at 120, the first two
  // go out now and the third waits.
  while (next_ < presses.size() && presses[next_].sample <= d) {
    const ScriptedPress& p = presses[next_++];
    // At the moment the clock reached the scripted sample, between the last frame and this.
    const int64_t at = gameController->TimeOfDelayedSample(p.sample);
    for (LaneController* lane : gameController->noteLanes)
      if (lane->laneID == p.lane) lane->SetVirtualKey(p.down, at);
  }
}
