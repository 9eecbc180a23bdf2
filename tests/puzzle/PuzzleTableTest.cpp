// The jigsaw table as a player meets it: the tray laid out from the earned songs, pieces picked,
// dragged and released in and out of snap range, the last piece completing the puzzle and the
// scenes after it, a completed puzzle reopened, the stack past six waiting pieces, the retry
// button, the rotate controls, the picker, and the models' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/PuzzleContent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "puzzle/PuzzleSongsInfo.h"
#include "puzzle/PuzzleView.h"
#include "scenes/PuzzleModels.h"
#include "tests/puzzle/PuzzleFixture.h"

namespace {

// Two digits, zero padded, as the models name their pieces: 5 gives "piece05".
std::string Name(int i) {
  char n[16];
  std::snprintf(n, sizeof n, "piece%02d", i);
  return n;
}

// A null object counts as not shown, and so does an active one under an inactive parent.
bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }

Color ColorOf(PieceControl& p) { return p.gameObject()->GetComponent<MeshRenderer>()->material()->color(); }
int QueueOf(PieceControl& p) { return p.gameObject()->GetComponent<MeshRenderer>()->material()->renderQueue; }
bool Grabbable(PieceControl& p) { return p.gameObject()->GetComponent<BoxCollider>()->enabled(); }

// The path is resolved under "UI Root" and must lead to an object with a UILabel, since neither
// lookup is checked for null.
std::string Label(PuzzleFixture& f, const std::string& path) { return f.ui(path)->GetComponent<UILabel>()->text; }

// Songs 1 to 9 map onto the nine pieces of puzzle 1, so earning 1, 2 and 5 leaves six pieces
// hidden. Setting up the board also writes the piece keys: 1 for an earned piece, 0 for the
// others.
TEST(PuzzleBoard, EarnedSongsWaitInTheTrayAndTheOthersAreHidden) {
  PuzzleFixture f;
  f.Earn({1, 2, 5});
  f.Open(1);
  PazzleControl& b = f.board();
  EXPECT_EQ(b.allPiece_num, 9);
  EXPECT_EQ(b.elect, 3);
  EXPECT_EQ(b.piece_waitting_Num, 3);
  // The state expected per piece, in piece order; a nonzero entry also means that its object is
  // active.
  const int keys[9] = {1, 1, 0, 0, 1, 0, 0, 0, 0};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(f.Piece(1, Name(i)), keys[i - 1]) << Name(i);
    EXPECT_EQ(f.gc().model()->FindChild(Name(i))->activeSelf(), keys[i - 1] != 0) << Name(i);
  }
  ASSERT_EQ(b.active_pieces.size(), 3u);
  const char* order[3] = {"piece01", "piece02", "piece05"};
  for (int i = 0; i < 3; ++i) {
    PieceControl& p = *b.active_pieces[size_t(i)];
    EXPECT_EQ(p.gameObject()->name(), order[i]);
    const Vector3 at = p.transform().position();
    // The first tray row is centred on x 0, so the three spots lie at -1.3, 0 and 1.3.
    EXPECT_FLOAT_EQ(at.x, (i - 1) * 1.3f);
    EXPECT_FLOAT_EQ(at.z, -2.5f);
    // Ranked: the front piece floats highest and draws last.
    float h = 0.01f;
    // Each rank lowers the piece by 0.1 / 9. The front piece ends at 0.11 - 0.0111 = 0.0989, the
    // third at 0.11 - 0.0333 = 0.0767.
    for (int r = 0; r <= i; ++r) h -= 0.1f / 9;
    EXPECT_NEAR(at.y, 0.1f + h, 1e-6f);
    // With nine pieces the queues are 11, 10 and 9 from front to back, which leaves 0 to the base
    // and 1 to placed pieces.
    EXPECT_EQ(QueueOf(p), 9 - i + 2);
    EXPECT_TRUE(Grabbable(p));
  }
  EXPECT_EQ(f.gc().model()->FindChild("base")->GetComponent<MeshRenderer>()->material()->renderQueue, 0);
  EXPECT_FALSE(f.tw.LogHas(" 拼图模型碎片数量和设置的数量不同 "));
}

// A stored 2 outranks the song keys: setup must not reset a placed piece to 0 because its song is
// missing, or the player's progress would be lost.
TEST(PuzzleBoard, APlacedPieceStaysPlacedWhateverItsSongSays) {
  PuzzleFixture f;
  f.Earn({2});
  f.SetPiece(1, "piece01", 2);  // song 1's state missing
  f.Open(1);
  EXPECT_EQ(f.Piece(1, "piece01"), 2);
  EXPECT_EQ(f.board().piece_finished_num, 1);
  PieceControl& placed = f.piece("piece01");
  EXPECT_FALSE(placed.enabled());
  EXPECT_EQ(placed.transform().position(), placed.finished_position) << "at its solved place, never turned";
  EXPECT_FLOAT_EQ(placed.Yaw(), 0);
  // A pick of a piece that is not in the tray leaves the tray as it was.
  PazzleControl& b = f.board();
  // The placed piece is not among the active ones, so picking it must neither insert it at the
  // front nor lock piece02, the one piece still waiting.
  b.PickPiece(&placed);
  ASSERT_EQ(b.active_pieces.size(), 1u);
  EXPECT_EQ(b.active_pieces[0], &f.piece("piece02"));
  EXPECT_TRUE(Grabbable(f.piece("piece02")));
}

// Calls the range check directly, with position and angle set by hand, so that values close to the
// limits can be tried without the rounding of a drag through screen pixels.
TEST(PuzzleBoard, SnapRangeIsStrictOnDistanceAndAngle) {
  PuzzleFixture f;
  f.Earn({1});
  f.Open(1);
  PieceControl& p = f.piece("piece01");
  struct Case {
    Vector3 offset;
    float yaw;
    bool in;
  };
  // Offsets on the table from a solved place at the origin, at the tray height or any other.
  p.finished_position = {0, 0, 0};
  // The distance is taken across x and z together: 0.08 on both axes gives 0.113 and is out, 0.07
  // on both gives 0.099 and is in. The angle wraps at 360, so 355.5 is 4.5 degrees off and in,
  // while 354.9 is 5.1 off and out. A height of 0.5 changes nothing.
  const Case cases[] = {
      {{0.1f, 0.1f, 0}, 4, true},       {{0.11f, 0.1f, 0}, 0, false},     {{0, 0.1f, -0.11f}, 0, false},
      {{0.1099f, 0, 0}, 0, true},       {{0, 0.5f, 0}, 0, true},          {{0, 0, 0}, 4.95f, true},
      {{0, 0, 0}, 5.05f, false},        {{0, 0.1f, 0.05f}, 355.5f, true}, {{0.05f, 0.1f, 0}, 354.9f, false},
      {{0.08f, 0.1f, 0.08f}, 0, false}, {{0.07f, 0.1f, 0.07f}, 3, true},
  };
  for (const Case& c : cases) {
    p.transform().SetPosition(c.offset);
    p.SetYaw(c.yaw);
    EXPECT_EQ(p.is_in_snap_range(), c.in) << c.offset.x << "," << c.offset.z << " " << c.yaw;
  }
}

// Follows one piece through drag, release and the frame after, where snapping and recording
// happen. Each case gets a new fixture, since a placed piece and its stored 2 would spoil the next
// one.
TEST(PuzzleBoard, ReleasedInRangeItSnapsPlaysAttachAndIsPlacedTheNextFrame) {
  // Released at a distance on the table from the solved place, turned by an angle; the piece
  // floats at its tray height (0.099 above the board for 9 pieces), which does not count.
  struct Case {
    float dx, yaw;
    bool snaps;
  };
  const Case cases[] = {{0, 0, true},      {0.1f, 4, true}, {0.08f, 357, true}, {-0.1f, 0, true},
                        {0.12f, 0, false}, {0, 6, false},   {0, 354, false}};
  for (const Case& c : cases) {
    PuzzleFixture f;
    f.Earn({1, 2, 3});
    f.Open(1);
    PieceControl& p = f.piece("piece02");
    p.SetYaw(c.yaw);
    // The pointer is still down after this, so the glow can be checked before the release decides
    // anything.
    const Vector2 at = f.Drag(p, p.finished_position.x + c.dx, p.finished_position.z);
    SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.yaw));
    EXPECT_NEAR(p.transform().position().y, PuzzleFixture::FrontHeight(9), 1e-5f);
    // The colour is the player's hint that letting go now will snap: doubled in range, plain white
    // out of it.
    EXPECT_EQ(ColorOf(p), c.snaps ? (Color{2, 2, 2, 2}) : (Color{1, 1, 1, 1})) << "glows while in range";
    f.Release(at);
    // Release has already stepped one frame, in which the stored state is still 1. The step below
    // is the one that finishes the piece.
    EXPECT_EQ(f.Piece(1, "piece02"), 1) << "not recorded in the release frame";
    f.tw.Step(1);
    if (c.snaps) {
      EXPECT_EQ(p.step, PieceControl::STEP::FINISHED);
      EXPECT_EQ(f.Piece(1, "piece02"), 2);
      EXPECT_EQ(p.transform().position(), p.finished_position);
      EXPECT_NEAR(p.AngleToSolved(), 0, 1e-3f);
      // Queue 1 puts a placed piece above the base at 0 and beneath the pieces still in the tray.
      EXPECT_EQ(QueueOf(p), 1);
      EXPECT_EQ(f.board().piece_finished_num, 1);
      // The rest re-laid from slot 0 on.
      ASSERT_TRUE(f.board().active_pieces[0] && f.board().active_pieces[1]);
      // With piece02 gone, pieces 1 and 3 close up into the spots at -1.3 and 0. The list keeps
      // its length of three, and its freed last entry is null, so code walking it has to expect
      // nulls.
      EXPECT_FLOAT_EQ(f.board().active_pieces[0]->transform().position().x, -1.3f);
      EXPECT_FLOAT_EQ(f.board().active_pieces[1]->transform().position().x, 0);
      EXPECT_EQ(f.board().active_pieces[2], nullptr);
    } else {
      EXPECT_EQ(p.step, PieceControl::STEP::IDLE);
      EXPECT_EQ(f.Piece(1, "piece02"), 1);
    }
  }
}

// Where the finger lifts on the screen decides the outcome, not where the piece lies: below 960 /
// 2.5 = 384 pixels from the bottom it goes home, higher up it stays. Both targets are out of snap
// range, so snapping cannot interfere.
TEST(PuzzleBoard, ALowReleaseGoesBackToTheTrayAndAHighOneStaysPut) {
  for (bool low : {true, false}) {
    PuzzleFixture f;
    f.Earn({1, 2, 3});
    f.Open(1);
    PieceControl& p = f.piece("piece03");
    // Taken before the drag, as the spot the low release has to return to.
    const Vector3 tray = p.transform().position();
    // Low: along the tray row, far from its place; high: over the board, out of range.
    const float x = low ? -3.0f : 0.5f, z = low ? -3.2f : 1.2f;
    const Vector2 at = f.Drag(p, x, z);
    EXPECT_FALSE(Grabbable(f.piece("piece01"))) << "the others are locked while one is out";
    EXPECT_EQ(ColorOf(f.piece("piece01")), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(low, at.y < 960 / 2.5f);
    f.Release(at);
    f.tw.Step(1);
    SCOPED_TRACE(low ? "low" : "high");
    EXPECT_EQ(p.step, PieceControl::STEP::IDLE);
    // Picking moved piece03 to the front of the order. Its tray spot does not follow: below, x and
    // z return to the old third spot while the height becomes that of the front piece.
    EXPECT_EQ(f.board().active_pieces[0], &p) << "the picked piece is the front one";
    const Vector3 now = p.transform().position();
    if (low) {
      EXPECT_FLOAT_EQ(now.x, tray.x);
      EXPECT_FLOAT_EQ(now.z, tray.z);
      EXPECT_NEAR(now.y, PuzzleFixture::FrontHeight(9), 1e-5f);
      EXPECT_TRUE(Grabbable(f.piece("piece01")));
      EXPECT_EQ(ColorOf(f.piece("piece01")), (Color{1, 1, 1, 1}));
    } else {
      EXPECT_NEAR(now.x, x, 1e-3f);
      EXPECT_NEAR(now.z, z, 1e-3f);
      // A piece left on the board keeps the others locked, so it has to be dealt with before
      // another can be taken.
      EXPECT_FALSE(Grabbable(f.piece("piece01")));
      EXPECT_TRUE(Grabbable(p));
    }
    EXPECT_EQ(f.Piece(1, "piece03"), 1);
  }
}

// Covers the pointer projection where the ray meets the piece's horizontal plane and where it does
// not. On failure the function returns false and zeroes its output, so callers must check the
// result before moving a piece to that point.
TEST(PuzzleBoard, APointerRayParallelToThePlaneOrPointingAwayLeavesThePiece) {
  PuzzleFixture f;
  f.Earn({1});
  f.Open(1);
  PieceControl& p = f.piece("piece01");
  // Starts away from zero, so that the later comparison with the origin proves the failing call
  // wrote its output.
  Vector3 world{9, 9, 9};
  EXPECT_TRUE(p.unproject_mouse_position(world, {270, 300}));
  EXPECT_NEAR(world.y, p.transform().position().y, 1e-4f);
  // The camera turned to look along the table, then up from under it.
  GameObject* cam = GameObject::FindWithTag("MainCamera");
  cam->GetComponent<PuzzleView>()->SetEnabled(false);
  cam->transform().localEulerAngles = {0, 0, 0};
  // The camera stands at the piece's own height and looks level, so the ray through the screen
  // centre runs within the plane and gives no single crossing point.
  cam->transform().localPosition = {0, p.transform().position().y, -10};
  EXPECT_FALSE(p.unproject_mouse_position(world, {270, 480}));
  EXPECT_EQ(world, Vector3(0, 0, 0));
  cam->transform().localEulerAngles = {-60, 0, 0};
  // From y 5, well above the piece, the camera is pitched upwards; the plane lies behind the ray,
  // and a crossing there must be refused.
  cam->transform().localPosition = {0, 5, -10};
  EXPECT_FALSE(p.unproject_mouse_position(world, {270, 480}));
}

// Starts one piece short and follows the whole ending: clear, delayed message, sound, title scene,
// jingle and back to the picker. The frame counts matter, since each stage begins in a frame after
// the one that triggers it.
TEST(PuzzleBoard, TheLastPieceCompletesThePuzzleAndATapAfterTheSoundOpensTheTitleScene) {
  PuzzleFixture f;
  f.EarnRange(1, 9);
  for (int i = 1; i <= 8; ++i) f.SetPiece(1, Name(i), 2);
  f.Open(1);
  PieceControl& last = f.piece("piece09");
  last.SetYaw(0);
  // Drag leaves the pointer at the solved place and Release lifts it there; the next step stores
  // the 2, and the one after that raises the clear.
  f.Release(f.Drag(last, last.finished_position.x, last.finished_position.z));
  f.tw.Step(1);
  ASSERT_EQ(f.Piece(1, "piece09"), 2);
  f.tw.Step(1);
  EXPECT_TRUE(f.board().isCleared());
  EXPECT_FALSE(f.board().isDispCleard());
  // 0.45 s passes the 0.4 s delay with a little room for whole frames.
  f.tw.StepSeconds(0.45);
  EXPECT_TRUE(f.board().isDispCleard()) << "COMPLETE 0.4 s after the clear";
  EXPECT_EQ(f.gc().step, GameControl::STEP::CLEAR);
  EXPECT_FALSE(Shown(f.gc().retry_button));
  EXPECT_TRUE(Shown(f.gc().complete_image));
  EXPECT_EQ(Label(f, "complete_image/Title"), "Neon Harbour complete!");
  // A tap on the table before the sound is over does nothing.
  f.Tap({270, 800});
  f.tw.Step(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "puzzleScene");
  // The wait is worked out from the rendered sound, its sample count over 48000 per second plus a
  // tenth, so it follows any change to the sound's length.
  f.tw.StepSeconds(PuzzleContent::Render(PuzzleContent::Sound::Complete).size() / 48000.0 + 0.1);
  f.Tap({270, 800});
  f.tw.Step(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "TitleScene");
  // The title scene waits for a tap, plays its jingle and then leads back to the picker.
  f.tw.StepSeconds(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "TitleScene");
  f.Tap({270, 480});
  // The title scene leaves some time after its jingle; 0.7 s on top of the jingle's length covers
  // that pause and the two frames below cover the scene changes.
  f.tw.StepSeconds(PuzzleContent::Render(PuzzleContent::Sound::Jingle).size() / 48000.0 + 0.7);
  f.tw.Step(2);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "puzzleScene") << "GameScene0 leads back to the picker";
  f.tw.Step(2);
  EXPECT_EQ(f.picker().nowPuzzleID, 1);
  EXPECT_EQ(f.board().piece_finished_num, 9);
}

// The clear belongs to the moment the last piece is placed. With nothing left to place, the board
// stays in step NONE and must not replay the ending or react to rotate input.
TEST(PuzzleBoard, AnAssembledPuzzleReopensAssembledAndAnnouncesNothing) {
  PuzzleFixture f;
  f.EarnRange(1, 9);
  for (int i = 1; i <= 9; ++i) f.SetPiece(1, Name(i), 2);
  f.Open(1);
  // Both ways of turning are tried, button and key, because there is no front piece for either to
  // act on.
  f.board().PressRotL();
  Input::System().Push(InputEvent::KeyDown(KeyCode::Q));
  f.tw.StepSeconds(2);
  EXPECT_EQ(f.board().step, PazzleControl::STEP::NONE);
  EXPECT_EQ(f.board().rotState, 0);
  EXPECT_FALSE(f.board().isDispCleard());
  EXPECT_EQ(f.gc().step, GameControl::STEP::PLAY);
  EXPECT_FALSE(Shown(f.gc().complete_image));
  for (int i = 1; i <= 9; ++i) {
    PieceControl& p = f.piece(Name(i));
    EXPECT_EQ(p.transform().position(), p.finished_position);
    EXPECT_FLOAT_EQ(p.Yaw(), 0);
  }
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/completeNum_Label"), "9");
  EXPECT_FLOAT_EQ(f.ui("Puzzle_UI_Manager/completeSlider")->GetComponent<UISlider>()->value(), 1);
}

// Six pieces fit in the tray, in two rows of three at z -2.5 and -3.7. The seventh and eighth
// share one spot at x 4, z 0, where height alone separates them.
TEST(PuzzleBoard, PastSixWaitingPiecesTheRestStackAtTheSideByHeight) {
  PuzzleFixture f;
  f.EarnRange(10, 17);  // eight pieces of puzzle 2
  f.Open(2);
  PazzleControl& b = f.board();
  ASSERT_EQ(b.piece_waitting_Num, 8);
  // Starts above the height of any tray piece, so the first comparison holds.
  float last = 1;
  for (size_t i = 0; i < 8; ++i) {
    const Vector3 at = b.active_pieces[i]->transform().position();
    if (i >= 6) {
      EXPECT_FLOAT_EQ(at.x, 4);
      EXPECT_FLOAT_EQ(at.z, 0);
    } else {
      EXPECT_FLOAT_EQ(at.z, i < 3 ? -2.5f : -3.7f);
    }
    EXPECT_LT(at.y, last) << "each lower than the one before";
    last = at.y;
  }
  // Taking the top one of the stack brings it to the front.
  PieceControl& seventh = *b.active_pieces[6];
  // The seventh is the higher of the two stacked pieces, so a press at their common spot has to
  // pick it rather than the eighth.
  f.Press(PuzzleFixture::ScreenOf(seventh.transform().position()));
  f.tw.Step(1);
  EXPECT_EQ(b.active_pieces[0], &seventh);
}

// Retry recomputes heights by rank and leaves positions on the table and stored states alone. Once
// the board is in CLEAR the button is ignored, so it cannot pull a finished puzzle back into play.
TEST(PuzzleBoard, RetryRestacksTheHeightsBeforeTheClearAndNothingAfter) {
  PuzzleFixture f;
  f.Earn({1, 2});
  f.Open(1);
  PieceControl& p = f.piece("piece02");
  Vector3 moved = p.transform().position();
  // Lifted well above any tray height, so that the restacking shows as a drop below 0.2.
  moved.y = 0.5f;
  p.transform().SetPosition(moved);
  f.gc().OnRetryButtonPush();
  EXPECT_EQ(f.board().next_step, PazzleControl::STEP::PLAY);
  f.tw.Step(1);
  EXPECT_LT(p.transform().position().y, 0.2f);
  EXPECT_FLOAT_EQ(p.transform().position().x, moved.x) << "nothing else changes";
  EXPECT_EQ(f.Piece(1, "piece02"), 1);
  f.board().step = PazzleControl::STEP::CLEAR;
  f.board().next_step = PazzleControl::STEP::NONE;
  f.gc().OnRetryButtonPush();
  EXPECT_EQ(f.board().next_step, PazzleControl::STEP::NONE);
}

// Turning goes by frames and not by seconds: ten frames from 100 give 110. It acts on the first
// active piece and works while that piece lies in the tray, without a pick.
TEST(PuzzleBoard, TheRotateButtonsAndQWTurnTheFrontPieceADegreeAFrame) {
  PuzzleFixture f;
  f.Earn({1, 2});
  f.Open(1);
  PieceControl& front = *f.board().active_pieces[0];
  front.SetYaw(100);
  f.board().PressRotR();
  f.tw.Step(10);
  EXPECT_NEAR(front.Yaw(), 110, 1e-3f);
  f.board().ReleaseRotR();
  f.tw.Step(5);
  EXPECT_NEAR(front.Yaw(), 110, 1e-3f);
  EXPECT_EQ(front.step, PieceControl::STEP::IDLE) << "turned in place, not dragged";
  Input::System().Push(InputEvent::KeyDown(KeyCode::Q));
  f.tw.Step(20);
  Input::System().Push(InputEvent::KeyUp(KeyCode::Q));
  f.tw.Step(5);
  // Twenty frames of Q turn 110 back to about 90. The tolerance of one degree allows for a key
  // event taking effect a frame early or late.
  EXPECT_NEAR(front.Yaw(), 90, 1.01f);
  // The on-screen buttons: held, then let go.
  GameObject* rotL = f.ui("RotateButtons/rotL");
  ASSERT_TRUE(rotL);
  const float before = front.Yaw();
  // The handler is called directly with the pressed flag, true to begin and false to end; without
  // the second call the piece would go on turning.
  rotL->GetComponent<UIEventListener>()->onPress(rotL, true);
  f.tw.Step(30);
  rotL->GetComponent<UIEventListener>()->onPress(rotL, false);
  f.tw.Step(5);
  EXPECT_NEAR(front.Yaw(), before - 30, 1.01f);
}

// Walks the picker from puzzle 1 past the last and back. Song 24 is the first of puzzle 3, so it
// counts there and not in puzzle 1, which shows three collected.
TEST(PuzzlePicker, LabelsRangesAndTheEndsOfTheList) {
  PuzzleFixture f;
  f.Earn({1, 2, 5, 24});
  f.Open(0);  // nothing stored: puzzle 1, stored as 1
  EXPECT_EQ(f.store->GetInt("nowPuzzleID", 0), 1);
  Puzzle_UI_Manager& m = f.picker();
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/songId"), "Songs:   1~~~~~~9");
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleNumName"), "1-  Neon Harbour");
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleFullNum_Label"), "/9");
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleGottenNum_Label"), "3");
  EXPECT_FALSE(Shown(f.ui("Puzzle_UI_Manager/last")));
  EXPECT_TRUE(Shown(f.ui("Puzzle_UI_Manager/next")));
  // "last" on puzzle 1 stays on puzzle 1 (it would have asked for puzzle 0).
  m.ChangeLastPuzzle();
  f.tw.Step(2);
  EXPECT_EQ(m.nowPuzzleID, 1);
  EXPECT_FALSE(f.tw.LogHas("GameControl: no puzzle model"));
  m.ChangeNextPuzzle();
  m.ChangeNextPuzzle();
  f.tw.Step(2);
  // The range and the piece count agree: songs 24 to 41 are 18 songs for 18 pieces.
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/songId"), "Songs:   24~~~~~~41");
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleFullNum_Label"), "/18");
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleGottenNum_Label"), "1");
  EXPECT_TRUE(Shown(f.ui("Puzzle_UI_Manager/last")));
  EXPECT_EQ(f.store->GetInt("nowPuzzleID", 0), 3);
  m.ChangeNextPuzzle();
  m.ChangeNextPuzzle();
  f.tw.Step(2);
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleNumName"), "5-  Deep Reef");
  EXPECT_TRUE(Shown(f.ui("Puzzle_UI_Manager/reachNote")));
  // Puzzle 5 has 24 pieces; songs 76 to 86 account for 11 of them, which leaves 13.
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/reachNote"), "Songs 76-86 open later: 13 of 24 pieces can be earned now");
  // Past the last: the notice, no board, nothing collected.
  m.ChangeNextPuzzle();
  f.tw.Step(2);
  // The picker may stand on 6, one past the last puzzle, where no model exists. The board must not
  // be used in that state.
  EXPECT_EQ(m.nowPuzzleID, 6);
  EXPECT_EQ(f.gc().model(), nullptr);
  EXPECT_TRUE(Shown(f.ui("Puzzle_UI_Manager/jqqd")));
  EXPECT_FALSE(Shown(f.ui("Puzzle_UI_Manager/next")));
  EXPECT_EQ(Label(f, "Puzzle_UI_Manager/puzzleGottenNum_Label"), "0");
  // The position past the end is not stored, so a restart opens puzzle 5 instead of an empty page.
  EXPECT_EQ(f.store->GetInt("nowPuzzleID", 0), 5);
  m.ChangeLastPuzzle();
  f.tw.Step(2);
  EXPECT_EQ(m.nowPuzzleID, 5);
  EXPECT_FALSE(Shown(f.ui("Puzzle_UI_Manager/jqqd")));
  EXPECT_EQ(f.board().allPiece_num, 24);
}

// The stored number is clamped: -1 and 0 open puzzle 1, 6 and 99 open puzzle 5. Picker and board
// must both use the clamped value, or the labels would describe another puzzle than the one on the
// table.
TEST(PuzzlePicker, AStoredPuzzleOutsideOneToFiveOpensTheNearest) {
  for (int stored : {-1, 0, 6, 99}) {
    PuzzleFixture f;
    f.store->SetInt("nowPuzzleID", stored);
    // Passing 0 keeps Open from overwriting the number stored just above.
    f.Open(0);
    SCOPED_TRACE(stored);
    const int expected = stored < 1 ? 1 : 5;
    EXPECT_EQ(f.picker().nowPuzzleID, expected);
    EXPECT_EQ(f.board().nowPazzleID, expected);
    EXPECT_EQ(f.board().allPiece_num, PuzzleSongsInfo::PieceNum(expected));
  }
}

TEST(PuzzlePicker, TheBackButtonLeadsToTheMenu) {
  PuzzleFixture f;
  f.Open(1);
  f.ui("back")->GetComponent<UIButton>()->Click();
  f.tw.Step(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "main");
}

// Checks the generated geometry of the five puzzles against the limits that the table layout and
// the touch handling rely on.
TEST(PuzzleModels, EveryPieceIsOneTileTheCentreSeesWholeInsideItsBox) {
  for (int p = 1; p <= 5; ++p) {
    const auto pieces = PuzzleModels::Pieces(p);
    ASSERT_EQ(int(pieces.size()), PuzzleSongsInfo::PieceNum(p));
    std::set<std::string> names;
    for (const auto& piece : pieces) {
      names.insert(piece.name);
      EXPECT_TRUE(PuzzleModels::IsStarShaped(piece.outline)) << p << " " << piece.name;
      // Tabs reach past the cell, but not far into the next one.
      for (const Vector2& v : piece.outline) {
        // The outline is measured from the piece's centre, so half the cell plus 0.25 bounds a
        // tab: a cell 1.0 wide may reach out to 0.75.
        EXPECT_LT(std::fabs(v.x), (piece.cell.z - piece.cell.x) * 0.5f + 0.25f);
        EXPECT_LT(std::fabs(v.y), (piece.cell.w - piece.cell.y) * 0.5f + 0.25f);
      }
      // Big enough to take with a finger, small enough for the tray's 1.3 spacing.
      EXPECT_GE(std::min(piece.cell.z - piece.cell.x, piece.cell.w - piece.cell.y), 0.7f);
      EXPECT_LE(std::max(piece.cell.z - piece.cell.x, piece.cell.w - piece.cell.y), 1.15f);
    }
    // The set drops duplicates, so equal sizes mean distinct names. Two pieces of one name would
    // share a single stored state.
    EXPECT_EQ(names.size(), pieces.size());
    const Vector4 board = PuzzleModels::BoardRect(p);
    // The board's right and bottom edges are held back from the stack at x 4 and the first tray
    // row at z -2.5, leaving room for pieces around those spots.
    EXPECT_LT(board.z, 3.35f) << "clear of the stack at x 4";
    EXPECT_GT(board.y, -1.9f) << "clear of the tray";
  }
}

}  // namespace

namespace {

// When the model's piece count differs from the expected one, setup logs the mismatch and stops
// short of laying out or storing pieces, so a faulty model cannot write keys under wrong names.
TEST(PuzzleBoard, AModelWithTheWrongPieceCountLogsAndStoresNothing) {
  PuzzleFixture f;
  f.Earn({1, 2});
  f.Open(1);
  // A model of three pieces where puzzle 1 has nine.
  f.gc().pazzlePrefab[0] = [](GameObject* parent) {
    GameObject* root = GameObject::Create("Broken", parent);
    root->AddComponent<PazzleControl>();
    GameObject::Create("base", root);
    for (const char* name : {"a", "b", "c"}) GameObject::Create(name, root)->AddComponent<BoxCollider>();
    return root;
  };
  // The key is removed first, so reading -1 afterwards means that the refresh did not write it.
  f.store->DeleteKey("1pa");
  // The argument counts from 0 like the prefab list, so 0 rebuilds puzzle 1 from the replaced
  // model.
  f.gc().RefreshPuzzle(0);
  f.tw.Step(2);
  EXPECT_TRUE(f.tw.LogHas(" 拼图模型碎片数量和设置的数量不同 "));
  EXPECT_EQ(f.board().allPiece_num, 3);
  EXPECT_EQ(f.board().piece_waitting_Num, 0);
  EXPECT_EQ(f.Piece(1, "a"), -1) << "nothing stored";
  // The picker makes its own comparison of the expected count, nine, with the board's three, and
  // reports the difference separately.
  f.picker().Fresh_puzzle();
  EXPECT_TRUE(f.tw.LogHas("puzzleFullNum!= puzzleContr.allPiece_num"));
}

}  // namespace
