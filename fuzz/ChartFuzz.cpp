// The chart loader on any text: it must give a chart or a reason, and a chart it gives must
// keep its promises (events inside the clip, start before end, a usable sample rate).
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/rhythm/NoteChart.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto chart = NoteChart::Parse(text, "fuzz", &error);
  if (!chart) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (chart->sampleRate() < NoteChart::kMinSampleRate || chart->sampleRate() > NoteChart::kMaxSampleRate) std::abort();
  for (const NoteTrack& t : chart->tracks())
    for (const NoteEvent& e : t.events)
      if (e.startSample < 0 || e.startSample > e.endSample || e.endSample > chart->totalSamples()) std::abort();
  return 0;
}
