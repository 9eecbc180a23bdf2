/*
 * Builds the JSON text of a play from the controller, the game centre and the list of judgements,
 * and saves such text to a file. The two steps are separate: building touches no file, and writing
 * takes the text as it is.
 */
#include "app/PlayReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"

// Reads the state as it is at the time of the call, so the totals are final only once the play has
// ended. The json type keeps its keys sorted, so the order of the assignments does not set the
// order in the text.
std::string BuildPlayReport(const PlayReportInfo& info, const RhythmGameController& c, const GameCenter& g,
                            const std::vector<Judgement>& judgements) {
  using nlohmann::json;
  json j;
  j["song"] = info.song;
  j["difficulty"] = info.difficulty;
  j["endless"] = info.endless;
  j["sampleRate"] = c.SampleRate();
  j["chart"] = info.chartResource;
  j["hitWindowRangeInSamples"] = c.hitWindowRangeInSamples;
  // Made as an array up front, so a play with no judgements gives [] and not null.
  json list = json::array();
  for (const Judgement& e : judgements) {
    list.push_back({{"lane", e.lane},
                    {"startSample", e.startSample},
                    {"endSample", e.endSample},
                    {"judgedAt", e.judgedAt},
                    {"grade", e.grade},
                    {"kind", e.kind},
                    {"scoreAdded", e.scoreAdded},
                    {"PerGradeNum", e.perGradeNumAfter}});
  }
  j["judgements"] = std::move(list);
  const PlayState& s = c.state();
  j["totals"] = {{"nowScore", s.nowScore},
                 {"PerGradeNum", s.PerGradeNum},
                 {"gradeString", s.gradeString},
                 {"SuperPerfectNum", g.state().SuperPerfectNum},
                 {"perfectNum", g.state().perfectNum},
                 {"greatNum", g.state().greatNum},
                 {"goodNum", g.state().goodNum},
                 {"missNum", g.state().missNum},
                 {"MissNums", s.MissNums},
                 {"hp", s.hp},
                 {"isPass", s.isPass}};
  return j.dump(2);
}

bool WritePlayReport(const std::string& path, const std::string& json) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("report: cannot write " + path);
    return false;
  }
  // The stream buffers, so a full disk may show only when close flushes it; hence the second test
  // after close.
  out << json << '\n';
  out.close();
  if (!out) {
    Log::Error("report: cannot write " + path);
    return false;
  }
  return true;
}
