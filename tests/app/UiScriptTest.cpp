// The UI driver in the real program, headless: a line that cannot run, malformed lines, and
// the pictures of a run that draws only for its shots against one that draws every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "app/UiScript.h"
#include "tests/app/GameRun.h"

namespace {

TEST(UiScriptRun, ALineThatCannotRunStopsWithItsNumberAndReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 0.2\nclick noSuchButton\nquit\n", "line 5: click noSuchButton: no active, visible clickable object"},
      {"\n# comment\nexpect JeSuan/ID 9.\n", "line 6: expect JeSuan/ID: shows '1.', not '9.'"},
      {"wait-for nothingHere 0.5\n", "line 4: wait-for nothingHere: not shown within 0.5 s"},
      {"jump 3\n", "line 4: unknown command 'jump'"},
  };
  for (const auto& [script, reason] : cases) {
    GameRun run;
    // A returning player lands on the list (the script's first line waits for it).
    run.Game(run.Script("quit\n"), "--song 1 --frames 2");
    // It has not agreed to the terms yet: the consent panel comes first.
    run.Game(run.Script(std::string("wait-for btnAgree 5\nclick btnAgree\nwait 0.5\n") + script), "");
    EXPECT_NE(run.exitCode, 0) << script;
    EXPECT_NE(run.output.find(reason), std::string::npos) << script << "\n" << run.output;
  }
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A headless UI-script run draws only the frames its shots take; the pictures are those of a
// run that draws every frame (the path a window run takes), also in a play whose scene moves.
TEST(UiScriptRun, ShotsDrawnOnlyForThemselvesAreThoseOfARunDrawingEveryFrame) {
  GameRun run;
  const std::string script = run.Script("wait 2.5\nshot " + (run.dir / "a.png").string() + "\nwait 1\nshot " +
                                        (run.dir / "b.png").string() + "\nquit\n");
  std::string pictures[2][2];
  for (int every = 0; every < 2; ++every) {
    run.Game(script, std::string("--song 1 --autoplay") + (every ? " --draw-every-frame" : ""));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    pictures[every][0] = Bytes(run.dir / "a.png");
    pictures[every][1] = Bytes(run.dir / "b.png");
    std::filesystem::remove(run.dir / "a.png");
    std::filesystem::remove(run.dir / "b.png");
  }
  for (int shot = 0; shot < 2; ++shot) {
    EXPECT_GT(pictures[0][shot].size(), 1000u) << shot;
    EXPECT_TRUE(pictures[0][shot] == pictures[1][shot]) << "shot " << shot << " differs";
  }
  EXPECT_FALSE(pictures[0][0] == pictures[0][1]) << "the play moves on between the shots";
}

TEST(UiScriptParse, RejectsMalformedLinesWithTheirNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"tap 10\n", "line 1: tap takes 2 arguments"},
      {"quit\nwait soon\n", "line 2: 'soon' is not a number"},
      {"key Hyper\n", "line 1: unknown key 'Hyper'"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(UiScript::Parse(text, error)) << text;
    EXPECT_EQ(error, reason);
  }
  std::string error;
  EXPECT_TRUE(UiScript::Parse("# ok\n\nexpect a/b two words\nquit\n", error)) << error;
}

}  // namespace
