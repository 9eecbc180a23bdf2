// How a play looks, sounds and moves: the bend drivers and the camera rig, swords, the
// object pool, hit sounds, the spectrum bands, the background's colour steps, where a block
// meets the target line, and the progress label.
#include <gtest/gtest.h>

#include "data/PrefKeys.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UILabel.h"
#include "play/AudioManager.h"
#include "play/AudioPeer.h"
#include "play/BGEff.h"
#include "play/CamRotat.h"
#include "play/CurveControl.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "play/NoteMove.h"
#include "play/PlayHud.h"
#include "play/SceneObjectPool.h"
#include "play/SwordHit.h"
#include "play/UICamPos.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/TestWorld.h"

namespace {

// Steps a CurveControl to exactly distance `z`.
void AdvanceTo(CurveControl& c, float z) { c.Step((z - c.nowZ) / 100.0f); }

// A bend of 20 is held at 10 on approach, swells to 14 at 30 % of the unwind and then falls evenly
// to 0: at 65 % half of that fall is done, which gives 7. A bend of 6 just shrinks in proportion,
// to 3 halfway and 0.6 at 90 %.
TEST(CurveControlTest, LargeBendsAreHeldAtTheLimitAndSmallOnesApplyAsTheyAre) {
  struct Case {
    int x;
    float uAt;  // share of the unwind stretch (negative: during the approach)
    float expected;
  };
  // Items start at distance 1 with dis 100, so the bend is reached at 101 and the unwind
  // runs 995 units.
  const Case cases[] = {
      {20, -0.5f, 10},   {20, 0.15f, 12},  {20, 0.3f, 14}, {20, 0.65f, 7}, {20, 1.0f, 0},
      {-20, -0.5f, -10}, {-20, 0.3f, -14}, {6, -0.5f, 6},  {6, 0.5f, 3},   {6, 0.9f, 0.6f},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    // The bends live in one shared object, so each case resets them to keep the previous case's
    // values out.
    CurvedTrack::Current().Reset();
    CurveControl* curve = GameObject::Create("Curve")->AddComponent<CurveControl>();
    curve->levels.push_back({{{100, 1000, c.x, 0}}});
    // Distance grows by 100 per second, so 0.01 s moves to 1, and posWan becomes 1 + 100 = 101.
    curve->Step(0.01f);  // the item starts
    ASSERT_FLOAT_EQ(101, curve->posWan);
    // For example, uAt -0.5 is 101 - 50 = 51, halfway through the approach, and uAt 0.3 is 101 +
    // 298.5 = 399.5.
    const float z = c.uAt < 0 ? 101 + c.uAt * 100 : 101 + c.uAt * 995;
    // At uAt 1 the distance stops 0.001 short of the end at 1096, so the bend is read inside the
    // item and not after it.
    AdvanceTo(*curve, std::min(z, 101 + 995 - 0.001f));
    EXPECT_NEAR(c.expected, CurvedTrack::Current().verticalBend, 0.02f) << "x " << c.x << " at " << c.uAt;
    if (c.uAt < 0) {
      // The bias is the distance still to go to the bend: 50 at distance 51.
      EXPECT_NEAR(101 - z, CurvedTrack::Current().verticalBias, 0.01f) << "the bend starts ahead";
    }
  }
}

// The bend is preset to 1.5 so that "left alone" can be told from "set to 0", and the items carry
// 8 and 9 so that an applied value would show. With two items the index runs 1, 0, 1, 0, wrapping
// to the start of the list.
TEST(CurveControlTest, AnItemWithNoRegionLeavesTheBendsAndIsPassedAtOnce) {
  TestWorld tw;
  CurvedTrack::Current().Reset();
  CurvedTrack::Current().verticalBend = 1.5f;
  CurveControl* curve = GameObject::Create("Curve")->AddComponent<CurveControl>();
  curve->levels.push_back({{{0, 0, 8, 8}, {0, 0, 9, 9}}});
  for (int frame = 0; frame < 4; ++frame) {
    curve->Step(1.0f / 60);
    EXPECT_EQ(frame % 2 == 0 ? 1 : 0, curve->itemindex) << "one item per frame";
  }
  EXPECT_FLOAT_EQ(1.5f, CurvedTrack::Current().verticalBend);
  EXPECT_FLOAT_EQ(0, CurvedTrack::Current().horizontalBend);
}

TEST(CamRotatTest, PressesKickTheRigWithinItsCapsAndSettle) {
  struct Case {
    std::vector<int> lanes;
    float target, minRoll;
  };
  // Presses add up before the rig moves: lane 2 counts +5 and lane 1 counts -6, so {1, 2} leaves
  // -1. The minimum roll shrinks with the target.
  const Case cases[] = {{{2, 2}, 10, 3}, {{1}, -6, 1.5f}, {{1, 2}, -1, 0.1f}};
  for (const Case& c : cases) {
    TestWorld tw;
    CurvedTrack::Current().Reset();
    CamRotat* rig = GameObject::Create("CamRot")->AddComponent<CamRotat>();
    for (int lane : c.lanes) rig->DirRot(lane);
    EXPECT_FLOAT_EQ(c.target, rig->YRotTarget);
    float maxTurn = 0, maxRoll = 0;
    for (int i = 0; i < 60; ++i) {
      rig->Step(1.0f / 60);
      // The rig swings out and comes back, so the largest angle over the whole second is kept; the
      // final angle alone would say nothing about the caps.
      maxTurn = std::max(maxTurn, std::fabs(rig->transform().localEulerAngles.y));
      maxRoll = std::max(maxRoll, std::fabs(rig->transform().localEulerAngles.z));
      // Index 31 is the 32nd step, about 0.53 s after the presses.
      if (i == 31) {
        EXPECT_NEAR(0, rig->YRotTarget, 0.34f) << "settled about half a second later";
      }
    }
    EXPECT_LE(maxTurn, 2.0f + 1e-4f);
    EXPECT_LE(maxRoll, 6.0f + 1e-4f);
    EXPECT_GT(maxRoll, c.minRoll) << "the kick shows";
  }
}

TEST(SwordHitTest, SwingsAlternateAndAHoldEasesIntoItsPose) {
  TestWorld tw;
  GameObject* go = GameObject::Create("Sword");
  Animation* anim = go->AddComponent<Animation>();
  for (const char* name : {"HItAword1", "HItAword2", "HItAword3"}) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The rotation itself is not checked. The keys give each clip a length of 0.3 s, so it is
    // still playing when it is looked at one frame after it starts.
    clip->AddVectorKeys("", AnimationProperty::Rotation, {{0, {0, 0, 0}}, {0.3f, {0, 0, 90}}});
    anim->AddClip(clip);
  }
  SwordHit* sword = go->AddComponent<SwordHit>();
  tw.Step();
  // The third entry shows that the swings go back to the first clip after the second.
  for (const char* expected : {"HItAword1", "HItAword2", "HItAword1"}) {
    sword->SwordAtack();
    tw.Step();
    EXPECT_TRUE(anim->IsPlaying(expected)) << expected;
    EXPECT_FLOAT_EQ(1, anim->GetState(expected)->weight) << "a swing cuts in at once";
  }
  sword->Sword_Long_Act();
  // The hold is checked after a single frame, while its weight is still rising; the swings above
  // are at full weight by the same point.
  tw.Step();
  EXPECT_TRUE(anim->IsPlaying("HItAword3"));
  EXPECT_LT(anim->GetState("HItAword3")->weight, 1) << "the hold pose fades in";
}

// Borrow hands a copy out and Lend takes it back. Copies that are out stand at the front of the
// vector and free ones behind them; index reads -1 in a pool made without a size, 2 with two
// copies out, and 0 in a sized pool with none out.
TEST(SceneObjectPoolTest, BorrowMakesCopiesOnDemandAndLendTakesOnlyItsOwn) {
  TestWorld tw;
  int made = 0;
  // The factory counts its calls, which is how a reused copy is told from a new one.
  SceneObjectPool pool([&made] { return GameObject::Create("Copy" + std::to_string(made++)); });
  EXPECT_EQ(-1, pool.index);
  GameObject* a = pool.Borrow();
  ASSERT_NE(nullptr, a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(1, made);
  GameObject* b = pool.Borrow();
  EXPECT_EQ(2, made);
  EXPECT_EQ(2, pool.index);

  GameObject* stranger = GameObject::Create("Stranger");
  // A refused object must be left as it was: still active, with neither the index nor the order of
  // the pool changed.
  EXPECT_FALSE(pool.Lend(stranger));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(2, pool.index);
  EXPECT_EQ((std::vector<GameObject*>{a, b}), pool.pool);

  // The returned copy changes places so that the lent ones stay together at the front: {a, b}
  // becomes {b, a}, with b still out.
  EXPECT_TRUE(pool.Lend(a));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ((std::vector<GameObject*>{b, a}), pool.pool) << "moved to the end";
  // The copy is in the pool, yet it is refused: being a member is not enough, it has to be out at
  // the time.
  EXPECT_FALSE(pool.Lend(a)) << "not lent out any more";
  EXPECT_EQ(a, pool.Borrow()) << "a free copy is used before a new one is made";
  EXPECT_EQ(2, made);

  SceneObjectPool sized([&made] { return GameObject::Create("Sized"); }, 3);
  EXPECT_EQ(3u, sized.pool.size());
  EXPECT_EQ(0, sized.index);
  // Copies made in advance wait switched off; Borrow is what switches one on.
  EXPECT_FALSE(sized.pool[0]->activeSelf());
}

TEST(AudioManagerTest, VolumeAndClipFollowTheSettingOnEachPath) {
  struct Case {
    PlatformKind platform;
    float hitVolume;
    float minVolume, maxVolume;
  };
  // The volume is drawn between 0.6 and 1 times the setting, and Android adds 0.01: setting 1
  // gives 0.61 to 1.01 there, and setting 0 still gives 0.01. Elsewhere setting 0.5 gives 0.3 to
  // 0.5, and setting 0 is true silence.
  const Case cases[] = {
      {PlatformKind::Android, 0, 0.01f, 0.01f},
      {PlatformKind::Other, 0, 0, 0},
      {PlatformKind::Android, 1, 0.61f, 1.01f},
      {PlatformKind::Other, 0.5f, 0.3f, 0.5f},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    tw.InstallMemoryStore();
    Device::Current().SetPlatform(c.platform);
    PrefKeys::hitVolume.Set(c.hitVolume);
    GameObject* go = GameObject::Create("AudioManager");
    AudioManager* nad = go->AddComponent<AudioManager>();
    nad->audioSource = go->AddComponent<AudioSource>();
    std::vector<float> pcm(480, 0.5f);
    nad->audioClip1 = AudioClip::Create("a", 480, 1, 48000, pcm.data());
    nad->audioClip2 = AudioClip::Create("b", 480, 1, 48000, pcm.data());
    nad->audioClip3 = AudioClip::Create("c", 480, 1, 48000, pcm.data());
    // The platform, the setting and the clips are all in place before this first frame, because
    // the component decides at its start whether to preload.
    tw.Step();
    std::array<int, 3> used{};
    constexpr int kHits = 3000;
    for (int i = 0; i < kHits; ++i) {
      nad->PlayHitSound();
      ASSERT_GE(nad->lastVolume(), c.minVolume - 1e-6f);
      ASSERT_LE(nad->lastVolume(), c.maxVolume + 1e-6f);
      // lastClip() is used directly as an index, so it has to be 0, 1 or 2 after every hit.
      used[size_t(nad->lastClip())] += 1;
    }
    // Around 1000 hits are expected per sound with a standard deviation of about 26, so 150 leaves
    // almost no room for a chance failure.
    for (int n : used) EXPECT_NEAR(kHits / 3, n, 150) << "each sound about a third of the time";
    if (c.platform == PlatformKind::Android) {
      EXPECT_TRUE(nad->audioPointer3.valid()) << "preloaded";
    }
    if (c.platform != PlatformKind::Android) {
      EXPECT_FALSE(nad->audioPointer1.valid()) << "nothing loaded off Android";
    }
  }
}

TEST(AudioPeerTest, BandsOfAKnownSpectrum) {
  struct Case {
    std::vector<int> lit;  // spectrum indices set to 1
    std::array<float, 8> bands;
  };
  // Each sample is weighted by its index plus one; a band's sum is divided by the number of
  // samples used up to its end and multiplied by 10. Samples 0 and 1 give (1 + 2) / 2 x 10 = 15,
  // and sample 2 gives 3 / 6 x 10 = 5, since band 1 ends after six samples.
  const Case cases[] = {
      {{0, 1}, {15, 0, 0, 0, 0, 0, 0, 0}},
      {{2}, {0, 5, 0, 0, 0, 0, 0, 0}},
      {{126, 127}, {0, 0, 0, 0, 0, 0, 255.0f / 128 * 10, 0}},  // band 6 is the last two samples
      {{125}, {0, 0, 0, 0, 0, 126.0f / 126 * 10, 0, 0}},
  };
  for (const Case& c : cases) {
    AudioPeer::Samples s{};
    for (int k : c.lit) s[size_t(k)] = 1;
    const AudioPeer::Bands got = AudioPeer::MakeFrequencyBands(s);
    // The unlit bands are compared too, so a sample that leaks into a neighbouring band fails.
    for (int b = 0; b < 8; ++b) EXPECT_NEAR(c.bands[size_t(b)], got[size_t(b)], 1e-4f) << "band " << b;
  }
  // With every sample lit, a 0 in band 7 means that no sample reaches it, not that its samples
  // were dark.
  AudioPeer::Samples full;
  full.fill(1);
  EXPECT_EQ(0, AudioPeer::MakeFrequencyBands(full)[7]) << "band 7 is always 0";
}

// A play of the Game scene: its scenery's background colour, and blocks on the line.
class PlayLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChartSpec chart;
    // Eight notes from 4 s on, half a second apart, alternating between lanes 1 and 2.
    for (int i = 0; i < 8; ++i) {
      chart.elect.push_back({48000 * 4 + i * 24000, 48000 * 4 + i * 24000, 1 + i % 2});
    }
    chart.withLong = false;
    f.WriteChart(chart);
    f.Start();
  }
  PlayFixture f;
};

TEST_F(PlayLookTest, BackgroundFlashesOnHitsAndDimsAfterAMiss) {
  BGEff* bg = nullptr;
  // Of the scenery sets only one in use matters, so the BGEff is taken from a set that is active
  // in the hierarchy.
  for (GameObject* set : f.controller().SenceOBJ)
    if (set->activeInHierarchy()) bg = set->GetComponent<BGEff>();
  ASSERT_NE(nullptr, bg);
  // With one grey in the list and both current colours already equal to it, the base stays at 0.5,
  // and any change in the fog comes from the flash and the light.
  bg->AllColor = {{0.5f, 0.5f, 0.5f, 1}};
  bg->MyColor = bg->NowColor = {0.5f, 0.5f, 0.5f, 1};
  bg->WantTime = 1000;
  struct Step {
    bool hit;
    int grade;  // the controller's last grade
    float light, flash;
  };
  const float dt = 1.0f / 64;
  // The rows build on each other. A hit sets the flash to 1 and every step takes off 3 x dt, the
  // hit's own step included: 0.953 after the first row and 0.906 after the second. The light stays
  // at 0.2 from the miss until the last row brings it back to 1.
  const Step steps[] = {
      {true, 3, 1, 1 - 3 * dt},       // a hit flashes
      {false, 0, 0.2f, 1 - 6 * dt},   // a miss dims to a fifth
      {false, 4, 0.2f, 1 - 9 * dt},   // a super perfect leaves it
      {false, 1, 0.2f, 1 - 12 * dt},  // so does a good
      {true, 2, 1, 1 - 3 * dt},       // a great restores it
  };
  for (const Step& s : steps) {
    // The song is playing, so the shared bands and the light taken from them are zeroed before
    // each step; otherwise the music would add to the brightness.
    AudioPeer::_freqBand().fill(0);
    bg->freqLight = 0;
    // isHit() returns a reference to a flag shared by all lanes, which the background step reads
    // and then clears.
    LaneController::isHit() = s.hit;
    f.controller().state().GradeNum = s.grade;
    bg->Step(dt);
    EXPECT_FALSE(LaneController::isHit()) << "the flag is consumed";
    EXPECT_FLOAT_EQ(s.light, bg->GradeLightNum);
    EXPECT_NEAR(s.flash, bg->HitFloat, 1e-5f);
    const float c = 0.5f * s.flash;
    // In the first row c is 0.477 and the fog 0.5 x 0.477 x 1 = 0.238; in the second, 0.5 x 0.453
    // x 0.2 = 0.045.
    EXPECT_NEAR(0.5f * c * s.light, RenderSettings::Current().fogColor.r, 1e-4f) << "fog = colour x brightness x light";
  }
  // A hit and a miss grade are set together, so either effect would show if it were still applied:
  // a flash in the fog, or a light of 0.2.
  bg->isShineWithMusic = false;
  LaneController::isHit() = true;
  f.controller().state().GradeNum = 0;
  bg->Step(dt);
  EXPECT_FLOAT_EQ(1, bg->GradeLightNum);
  EXPECT_NEAR(0.5f, RenderSettings::Current().fogColor.r, 1e-4f) << "no flash, no dimming";
}

TEST_F(PlayLookTest, GroundSegmentsAreLaidAheadAndCoverTheRoadAsTheyMove) {
  GameObject* ground = GameObject::Find("Ground");
  ASSERT_NE(nullptr, ground);
  // Only children named "Segment" count. They are sorted because the checks need them from near to
  // far, and child order does not promise that.
  auto segmentZs = [&] {
    std::vector<float> zs;
    for (int i = 0; i < ground->transform().childCount(); ++i) {
      Transform* t = ground->transform().GetChild(i);
      if (t->gameObject()->name() == "Segment") zs.push_back(t->localPosition.z);
    }
    std::sort(zs.begin(), zs.end());
    return zs;
  };
  // Each segment covers 100 units from its z, so the three reach from -50 to 250 without a gap.
  const std::vector<float> first = segmentZs();
  ASSERT_EQ(3u, first.size());
  EXPECT_NEAR(-50, first[0], 1);
  EXPECT_NEAR(50, first[1], 1);
  EXPECT_NEAR(150, first[2], 1);
  // Over 21 seconds: never more than four segments, none kept beyond z -120, and the road
  // from the camera (z -7.5) to the fog (150) covered with at most a frame's step of gap.
  float lastFar = first.back();
  int laid = 0;
  for (int frame = 0; frame < 21 * 64; ++frame) {
    f.StepFrames(1);
    const std::vector<float> zs = segmentZs();
    ASSERT_LE(zs.size(), 4u) << "frame " << frame;
    ASSERT_GE(zs.front(), -121.0f);
    // Coverage is walked from near to far: a segment extends it only if it begins at most 1 unit
    // past the covered end. From -50, 50 and 150 it grows to 50, 150 and 250; a wider gap stops it
    // there, and the check for 150 fails.
    float covered = -10;
    for (float z : zs)
      if (z <= covered + 1) covered = std::max(covered, z + 100);
    ASSERT_GE(covered, 150) << "frame " << frame;
    // Between layings the far end only creeps closer, by 30 / 64 or about 0.47 a frame. A new
    // segment makes it jump by about 100, so a threshold of 50 separates the two.
    if (zs.back() > lastFar + 50) ++laid;
    lastFar = zs.back();
  }
  // 21 s at 30 units a second is 630 units, which makes six whole segments.
  EXPECT_EQ(6, laid) << "one new segment at the far end every 100 / 30 seconds";
}

TEST_F(PlayLookTest, ABlocksCentreMeetsTheTargetLineOnItsNoteSample) {
  int checked = 0;
  // Five notes: the sixth miss would end the play.
  for (int i = 0; i < 5; ++i) {
    const int sample = 48000 * 4 + i * 24000;  // a whole number of 750-sample frames
    // Stopping up to 2000 samples early finds the note still tracked and not yet missed. The box
    // is then short of the line by the time left multiplied by the note speed.
    f.StepUntilDelayed(sample - 2000);
    // The box is where its note lies on the lane: on the line exactly at its sample.
    const float ahead = float(sample - f.controller().DelayedSample()) / PlayFixture::kRate * f.controller().noteSpeed;
    const int laneID = 1 + i % 2;
    const Vector3 bar = f.lane(laneID).TargetPic->position();
    for (NoteObject* note : f.lane(laneID).trackedNotes) {
      // The lane may already be tracking later notes, so the one under test is picked by its
      // sample.
      if (note->StartSample != sample) continue;
      const Transform* box = note->NoteObj->BoxFor(laneID == 1 ? "Red" : "Blue");
      ASSERT_NE(nullptr, box);
      const Vector3 p = box->position();
      SCOPED_TRACE(testing::Message() << "note " << i);
      EXPECT_NEAR(bar.x, p.x, 0.02f);
      EXPECT_NEAR(bar.y, p.y, 0.02f) << "note " << i;
      EXPECT_NEAR(bar.z + ahead, p.z, 0.02f) << "note " << i;
      ++checked;
    }
  }
  // The checks sit inside a search, so a note that was not found would pass unnoticed without this
  // count.
  EXPECT_EQ(5, checked);
}

TEST(UICamPosTest, RestsOutsideAPlayAndFliesWithTheCameraDuringOne) {
  TestWorld tw(1.0f / 60);
  tw.InstallMemoryStore();
  GameCenter* center = GameObject::Create("GameCenter")->AddComponent<GameCenter>();
  GameObject* rig = GameObject::Create("CamRot");
  // The rig is moved, turned and rolled so that the camera's world pose differs from its local
  // one; a follower that copied local values would fail.
  rig->transform().localPosition = {1, 2, 3};
  rig->transform().localEulerAngles = {0, 20, 4};
  GameObject* cam = GameObject::Create("Main Camera", rig);
  cam->transform().localPosition = {0, 4, -7};
  cam->transform().localEulerAngles = {13, 0, 0};
  UICamPos* follower = GameObject::Create("UICam")->AddComponent<UICamPos>();
  const Vector3 rest{0, 2150, -3250};
  // The camera has to exist before this frame, in which the follower looks it up.
  tw.Step();
  EXPECT_EQ(&cam->transform(), follower->cam) << "found by name";
  struct Phase {
    int gameState;
    float seconds;
    bool atCamera;
  };
  // The follower closes a sixth of the remaining distance each frame, so after 120 frames a start
  // nearly 3900 units away is far below the 0.001 allowed. Leaving play is not eased: 0.1 s is
  // enough to be exactly at rest.
  const Phase phases[] = {{0, 0.5f, false}, {1, 2, true}, {2, 0.1f, false}, {1, 2, true}};
  for (const Phase& p : phases) {
    center->GameState = p.gameState;
    tw.StepSeconds(p.seconds);
    const Transform& t = follower->transform();
    SCOPED_TRACE(testing::Message() << "state " << p.gameState);
    if (!p.atCamera) {
      EXPECT_EQ(rest, t.localPosition);
      EXPECT_EQ(Vector3(25, 0, 0), t.localEulerAngles);
      continue;
    }
    EXPECT_LT(glm::length(t.position() - cam->transform().position()), 1e-3f);
    EXPECT_GT(glm::dot(t.forward(), cam->transform().forward()), 0.99999f);
    // The forward vector does not change with roll, so the up vectors are compared too; w = 0
    // keeps the position out of the direction.
    const Vector3 up = Vector3(t.LocalToWorldMatrix() * Vector4(0, 1, 0, 0));
    const Vector3 camUp = Vector3(cam->transform().LocalToWorldMatrix() * Vector4(0, 1, 0, 0));
    EXPECT_GT(glm::dot(up, camUp), 0.99999f) << "the roll too";
  }
  // One frame of play from the rest pose covers a sixth of the way (10 x 1/60).
  center->GameState = 0;
  // Puts the follower back at its rest pose, so the single frame of play that follows starts from
  // a known place.
  tw.Step();
  center->GameState = 1;
  tw.Step();
  // In height, for instance, this goes from 2150 to about 1793.
  const Vector3 expected = rest + (cam->transform().position() - rest) * (10.0f / 60);
  EXPECT_LT(glm::length(follower->transform().position() - expected), 1e-2f);
}

TEST(PlayHudTest, ProgressNeverShowsMoreThanAHundredPercent) {
  TestWorld tw;
  GameObject* go = GameObject::Create("Top");
  PlayHud* hud = go->AddComponent<PlayHud>();
  hud->progressNum = GameObject::Create("ProgressNum", go)->AddComponent<UILabel>();
  // The label shows one more than the whole percent: 0.5 gives 50 + 1, and 0.995 gives 99 + 1 =
  // 100. From 1 upwards the sum would be 101 or more, and it is held at 100.
  const std::pair<float, const char*> cases[] = {
      {0, "1%"}, {0.5f, "51%"}, {0.995f, "100%"}, {1, "100%"}, {1.2f, "100%"}};
  for (const auto& [progress, text] : cases) {
    hud->ShowProgress(progress);
    EXPECT_EQ(text, hud->progressNum->text) << progress;
  }
}

}  // namespace
