#pragma once
// The JSON report of a headless play: what was played, every judgement, and the totals.
#include <string>
#include <vector>

class RhythmGameController;
class GameCenter;
struct Judgement;

struct PlayReportInfo {
  int song = 0;
  std::string difficulty;
  bool endless = false;
  std::string chartResource;
};

// The report as JSON text.
std::string BuildPlayReport(const PlayReportInfo& info, const RhythmGameController& controller,
                            const GameCenter& center, const std::vector<Judgement>& judgements);
// Writes it; false (and an error line) when the file cannot be written.
bool WritePlayReport(const std::string& path, const std::string& json);
