// The jigsaw mode as a player reaches it, in the real program run headless by UI scripts: a
// hard play of song 1 awards its piece through the result chain's PuzzleUI, the main menu's
// PuzzleBtn opens the puzzle, the piece is turned with the rotate button and dragged from the
// tray onto its place (both found from the dump's object rectangles), and its stored key
// turns 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/Camera.h"
#include "puzzle/PuzzleView.h"
#include "scenes/PuzzleModels.h"
#include "tests/app/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

// The dump's object whose path ends with `name`: its rectangle (canvas x, y from the top, w, h).
bool ObjectRect(const std::string& dumpFile, const std::string& name, float rect[4]) {
  const nlohmann::json dump = nlohmann::json::parse(GameRun::Read(dumpFile), nullptr, false);
  if (!dump.is_object()) return false;
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) continue;
    for (int i = 0; i < 4; ++i) rect[i] = w["rect"][size_t(i)];
    return true;
  }
  return false;
}

// The puzzle scene's camera fitted to the game's 540 x 960 window: where a world point lies on
// the 720 x 1280 canvas (x right, y down).
struct Table {
  TestWorld tw;
  Camera* cam = nullptr;
  Table() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 40;
    PuzzleView* view = camGo->AddComponent<PuzzleView>();
    view->board = PuzzleModels::BoardRect(1);
    view->Fit(540, 960);
  }
  Vector2 Canvas(const Vector3& world) const {
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x * 720 / 540, (960 - s.y) * 720 / 540};
  }
  // The centre of piece01's collider with the piece at (x, y, z), turned by `yaw`.
  Vector2 PieceCentre(float x, float y, float z, float yaw) const {
    const PuzzleModels::PieceShape piece = PuzzleModels::Pieces(1)[0];
    Vector2 lo = piece.outline[0], hi = piece.outline[0];
    for (const Vector2& p : piece.outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vector4 local{(lo.x + hi.x) / 2, 0, (lo.y + hi.y) / 2, 0};
    const Vector4 turned = Transform::RotationMatrix({0, yaw, 0}) * local;
    return Canvas({x + turned.x, y, z + turned.z});
  }
};

TEST(PuzzleRun, AHardPlayAwardsAPieceThatIsThenTurnedAndDraggedIntoPlace) {
  GameRun run;
  // Each run of the program plays a script given as text, with no bot unless the flags ask.
  const auto play = [&run](const std::string& script, const std::string& flags = "") {
    run.Game(run.Script(script), flags);
  };
  // A hard play of song 1: its medal, the gold box, the piece panel, the result, the menu.
  play(
      "wait-for medal/GetMedalAnm/continue 200\n"
      "click GetMedalAnm/continue\n"
      "wait-for PuzzleUI/BtnOK 10\n"
      "expect PuzzleUI/pieceLabel Piece 1 of 9 for puzzle 1, Neon Harbour\n"
      "click PuzzleUI/BtnOK\n"
      "wait-for award/get_btn 10\n"
      "click award/get_btn\n"
      "wait-for returnBTN/home 15\n"
      "quit\n",
      "--song 1 --diff d2 --autoplay");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.Key("hard_1"), 1);
  EXPECT_EQ(run.Key("allSongState0"), 1);
  EXPECT_EQ(run.Key("puzzleRedDotOpen"), 1);

  // From the menu, where the red dot shows, into the puzzle: the piece waits in the tray.
  const std::string enter =
      "wait-for PuzzleBtn 20\n"
      "click PuzzleBtn\n"
      "wait-for Puzzle_UI_Manager/puzzleNumName 10\n"
      "wait 0.5\n";
  // (The first start of the menu asks for the player's consent.)
  play("wait-for btnAgree 10\nclick btnAgree\nwait-for PuzzleBtn/redDot 20\n" + enter +
           "expect Puzzle_UI_Manager/puzzleGottenNum_Label 1\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.Key("puzzleRedDotOpen"), 0);
  EXPECT_EQ(run.Key("1ppiece01"), 1);
  // Each way in alike turns the piece alike; the log says how.
  const std::string dump = (run.dir / "puzzle.json").string();
  play(enter + "dump " + dump + "\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  float rotR[4];
  ASSERT_TRUE(ObjectRect(dump, "RotateButtons/rotR", rotR)) << GameRun::Read(dump);
  const std::string log = GameRun::Read(run.dir / "data" / "slashbeat.log");
  const std::string marker = "puzzle piece piece01 waits turned ";
  std::string last;
  for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1))
    last = log.substr(at + marker.size(), log.find(' ', at + marker.size()) - at - marker.size());
  ASSERT_FALSE(last.empty()) << log;
  const float yaw = std::stof(last);

  // The same way in, then the right rotate button held until the piece is
  // upright (a degree a frame); the dump shows where it lies then.
  const float turn = std::fmod(360.0f - yaw, 360.0f);
  const float bx = rotR[0] + rotR[2] / 2, by = rotR[1] + rotR[3] / 2;
  char rotate[128];
  std::snprintf(rotate, sizeof rotate, "swipe %.1f %.1f %.1f %.1f %.4f\nwait 0.3\n", bx, by, bx, by, turn / 60.0f);
  const std::string upright = (run.dir / "upright.json").string();
  play(enter + rotate + "dump " + upright + "\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  float piece[4];
  ASSERT_TRUE(ObjectRect(upright, "piece01", piece)) << GameRun::Read(upright);
  // Upright, alone in the first tray spot at the front piece's height: the dump's rectangle is
  // its collider's.
  const Table table;
  const float height = 0.1f + 0.01f - 0.1f / 9;
  const Vector2 from{piece[0] + piece[2] / 2, piece[1] + piece[3] / 2};
  const Vector2 expected = table.PieceCentre(-1.3f, height, -2.5f, 0);
  EXPECT_NEAR(from.x, expected.x, 3);
  EXPECT_NEAR(from.y, expected.y, 3);
  // Then dragged from there onto its place.
  const PuzzleModels::PieceShape solved = PuzzleModels::Pieces(1)[0];
  const Vector2 to = table.PieceCentre(solved.center.x, height, solved.center.y, 0);
  char script[256];
  std::snprintf(script, sizeof script,
                "swipe %.1f %.1f %.1f %.1f 0.8\n"
                "wait 0.5\n"
                "expect Puzzle_UI_Manager/completeNum_Label 1\n"
                "quit\n",
                from.x, from.y, to.x, to.y);
  play(enter + rotate + script);
  ASSERT_EQ(run.exitCode, 0) << run.output << "\n" << rotate << script;
  EXPECT_EQ(run.Key("1ppiece01"), 2);
}

}  // namespace
