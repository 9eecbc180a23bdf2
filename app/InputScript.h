#pragma once
// Scripted presses for headless plays. A script has one press or release per line:
//   <sample> <lane> down|up
// where <sample> is in delayed-sample units (negative during the lead-in, before the music's
// first sample), <lane> is 1 or 2 (the lane's key). Blank lines
// and lines starting with '#' are skipped. Each entry is delivered in the first frame whose
// delayed sample reaches it, in file order, stamped with the moment the clock reached its
// sample, so it is judged at exactly that sample.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class RhythmGameController;

struct ScriptedPress {
  int sample = 0;
  int lane = 1;
  bool down = true;
};

// Parses a script; on a bad line returns nullopt and says which line and why in `error`.
std::optional<std::vector<ScriptedPress>> ParseInputScript(const std::string& text, std::string& error);

class InputScriptPlayer : public Component {
 public:
  RhythmGameController* gameController = nullptr;
  std::vector<ScriptedPress> presses;  // stable-sorted by sample when set

 protected:
  void Update() override;

 private:
  size_t next_ = 0;
};
