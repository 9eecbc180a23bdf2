/*
 * Checks how chart JSON becomes named tracks of sample-stamped events, and what is reported when
 * it cannot. Parse works on text in memory and hands its reason back through an error string; Load
 * looks a name up under the resource root, and its failures are read back from the log. One
 * well-formed chart serves both the parsing and the loading test. The loading test redirects the
 * shared resource root to a temporary directory, so it has to put the old root back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/rhythm/NoteChart.h"
#include "tests/support/TestWorld.h"

namespace {
namespace fs = std::filesystem;

// An event is start sample, end sample and payload. "Elect" holds points, whose start equals their
// end, and "long" holds a span. At 48000 samples a second, sample 96000 is 2 s in, 144000 to
// 192000 lasts 1 s and the clip runs 100 s.
const char* kGood = R"({
  "format": 1, "clip": "aurora", "sampleRate": 48000, "totalSamples": 4800000,
  "tracks": [
    { "name": "Elect", "events": [ [96000, 96000, 1], [120000, 120000, 11] ] },
    { "name": "long",  "events": [ [144000, 192000, 2] ] }
  ]
})";

TEST(NoteChart, ParsesTracksInFileOrder) {
  std::string error;
  // The second argument is the chart's own name; the clip name comes from the JSON, so the two may
  // differ.
  auto chart = NoteChart::Parse(kGood, "Chartbook/aurora2", &error);
  ASSERT_NE(chart, nullptr) << error;
  EXPECT_EQ(chart->clipName(), "aurora");
  EXPECT_EQ(chart->sampleRate(), 48000);
  EXPECT_EQ(chart->totalSamples(), 4800000);
  ASSERT_EQ(chart->tracks().size(), 2u);
  EXPECT_EQ(chart->tracks()[0].name, "Elect");
  EXPECT_EQ(chart->GetEvents("Elect")[1], (NoteEvent{120000, 120000, 11}));
  EXPECT_EQ(chart->GetEvents("long")[0], (NoteEvent{144000, 192000, 2}));
  // An unknown track reads as an empty list, not as an error.
  EXPECT_TRUE(chart->GetEvents("nothing").empty());
  EXPECT_EQ(chart->eventCount(), 3u);
}

TEST(NoteChart, RejectsMalformedChartsSayingWhy) {
  // The valid fields without their braces, so that a case can append its tracks and be wrong in
  // one place. With 1000 samples in the clip, an end of 1001 is one too far and a start of -1 one
  // too early.
  const std::string head = R"("format": 1, "clip": "c", "sampleRate": 48000, "totalSamples": 1000)";
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {"not json", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"format": 1, "clip": "c", "sampleRate": 48000, "tracks": []})", "missing field \"totalSamples\""},
      {R"({"format": 1, "sampleRate": 48000, "totalSamples": 5, "tracks": []})", "missing field \"clip\""},
      {R"({"format": 1, "clip": "c", "sampleRate": 48000.5, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" is not an integer"},
      {"{" + head + R"(, "tracks": [{"name": "Elect", "events": [[10, 10, 1.5]]}]})",
       "track \"Elect\" event 0 payload is not an integer"},
      {"{" + head + R"(, "tracks": [{"name": "Elect", "events": [[10, 10, "1"]]}]})",
       "track \"Elect\" event 0 payload is not an integer"},
      {"{" + head + R"(, "tracks": [{"name": "Elect", "events": [[0, 0, 1], [20, 10, 1]]}]})",
       "track \"Elect\" event 1: start 20 is after end 10"},
      {"{" + head + R"(, "tracks": [{"name": "long", "events": [[900, 1001, 2]]}]})",
       "track \"long\" event 0: [900, 1001] lies outside the clip (0 .. 1000)"},
      {"{" + head + R"(, "tracks": [{"name": "long", "events": [[-1, 5, 2]]}]})",
       "track \"long\" event 0: [-1, 5] lies outside the clip (0 .. 1000)"},
      {"{" + head + R"(, "tracks": [{"name": "long", "events": [[1, 5]]}]})",
       "track \"long\" event 0 is not [startSample, endSample, payload]"},
      {"{" + head + R"(, "tracks": [{"name": "a", "events": []}, {"name": "a", "events": []}]})",
       "two tracks are named \"a\""},
      {"{" + head + R"(, "tracks": [{"name": "a", "events": [[1, 2, 3000000000]]}]})",
       "track \"a\" event 0 payload is out of range"},
      {R"({"format": 1, "clip": "c", "sampleRate": 0, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" 0 is not between 8000 and 384000"},
      {R"({"format": 1, "clip": "c", "sampleRate": 1, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" 1 is not between 8000 and 384000"},
      {R"({"format": 1, "clip": "c", "sampleRate": 7, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" 7 is not between 8000 and 384000"},
      {R"({"format": 1, "clip": "c", "sampleRate": 7999, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" 7999 is not between 8000 and 384000"},
      {R"({"format": 1, "clip": "c", "sampleRate": 384001, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" 384001 is not between 8000 and 384000"},
      {R"({"format": 1, "clip": "c", "sampleRate": 2147483647, "totalSamples": 5, "tracks": []})",
       "\"sampleRate\" 2147483647 is not between 8000 and 384000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(NoteChart::Parse(c.text, "Chartbook/x1", &error), nullptr);
    // The whole message is compared: the chart's name as a prefix, then the first and sole reason.
    // The string is new for each case, so no text carries over.
    EXPECT_EQ(error, "chart Chartbook/x1: " + c.reason);
  }
}

TEST(NoteChart, LoadsByResourceNameAndLogsOneErrorForABrokenFile) {
  TestWorld tw;
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("sb_chart_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Chartbook");
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(dir.string());
  // The unnamed streams close at the end of their statements, so both files are complete on disk
  // before Load opens them.
  std::ofstream(dir / "Chartbook/aurora2.json") << kGood;
  std::ofstream(dir / "Chartbook/broken1.json") << R"({"format": 1, "clip": )";

  auto chart = NoteChart::Load("Chartbook/aurora2");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->name(), "Chartbook/aurora2");
  EXPECT_EQ(chart->GetEvents("Elect").size(), 2u);

  // Emptied here so that the count of two below covers just the two failing loads, one line for
  // the broken file and one for the absent one.
  Log::Clear();
  EXPECT_EQ(NoteChart::Load("Chartbook/broken1"), nullptr);
  EXPECT_TRUE(Log::Contains("NoteChart: chart Chartbook/broken1: not valid JSON", LogLevel::Error));
  EXPECT_EQ(NoteChart::Load("Chartbook/none2"), nullptr);
  EXPECT_EQ(Log::Lines().size(), 2u);
  Resources::SetRoot(oldRoot);
  fs::remove_all(dir);
}
}  // namespace
