/*
 * Pins down when components get their callbacks and how objects are found and placed. Recorder
 * components write each callback as "id.Event" into one shared list, which the fixture owns and
 * the tests read and empty between steps. A test therefore compares exact sequences: the calls
 * caused directly by an operation, then those caused by a step. The look-up and transform tests at
 * the end use a world but no recorders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

// Recorders reach the running fixture's list through this pointer. It is set only between SetUp
// and TearDown, and the callbacks don't check it, so a Recorder may live only inside a
// LifecycleTest body.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  // Runs after the Update entry is logged, so events it causes appear behind this component's own
  // "Update".
  std::function<void()> onUpdate;

 protected:
  void Awake() override { g_events->push_back(id_ + ".Awake"); }
  void OnEnable() override { g_events->push_back(id_ + ".OnEnable"); }
  void Start() override { g_events->push_back(id_ + ".Start"); }
  void Update() override {
    g_events->push_back(id_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_events->push_back(id_ + ".LateUpdate"); }
  void OnDisable() override { g_events->push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { g_events->push_back(id_ + ".OnDestroy"); }

 private:
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  // Hands over the events so far and empties the list, so each expectation covers only what
  // happened since the previous call.
  std::vector<std::string> Take() {
    auto out = events;
    events.clear();
    return out;
  }
  std::vector<std::string> events;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, StepsRunInOrderAndStartComesBeforeTheFirstUpdate) {
  TestWorld tw;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  World& w = tw.world();
  std::vector<int> hooks;
  // The hooks are added in a different order from the one expected, so only their phase can put
  // them in place.
  for (FramePhase phase : {FramePhase::PostUpdate, FramePhase::PreUpdate, FramePhase::Input})
    hooks.push_back(w.AddHook(phase, [this, phase] { events.push_back("hook" + std::to_string(int(phase))); }));
  const std::string input = "hook" + std::to_string(int(FramePhase::Input));
  const std::string pre = "hook" + std::to_string(int(FramePhase::PreUpdate));
  const std::string post = "hook" + std::to_string(int(FramePhase::PostUpdate));
  tw.Step();
  // Start falls between the Input and PreUpdate hooks, and is missing from the second step because
  // it runs once.
  EXPECT_EQ(Take(), (V{input, "a.Start", pre, "a.Update", "a.LateUpdate", post}));
  tw.Step();
  EXPECT_EQ(Take(), (V{input, pre, "a.Update", "a.LateUpdate", post}));
  for (int id : hooks) w.RemoveHook(id);
  // Destroying only marks the object. The next step still gives it Update and LateUpdate before
  // OnDisable and OnDestroy, so go is read here, before that step ends it.
  GameObject::Destroy(go);
  EXPECT_TRUE(go->destroyed());
  EXPECT_EQ(nullptr, GameObject::Find("a")) << "hidden from look-ups at once";
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(nullptr, GameObject::Find("a"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
  TestWorld tw;
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
  tw.Step();
  Take();
  a->onUpdate = [&] {
    GameObject::Create("b")->AddComponent<Recorder>("b");
    a->onUpdate = nullptr;
  };
  tw.Step();
  // AddComponent runs Awake and OnEnable on the spot, inside a's Update. Start, Update and even
  // LateUpdate wait, because b joined after the frame's starts were done.
  EXPECT_EQ(Take(), (V{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  tw.Step();
  // b.Start comes before a.Update although a is older: pending starts run ahead of the updates.
  EXPECT_EQ(Take(), (V{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringIterationIsSafeAndTheVictimFinishesTheFrame) {
  TestWorld tw;
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>("b");
  tw.Step();
  Take();
  // a updates before b, so b is already marked when its own Update is due and must still receive
  // it.
  a->onUpdate = [&] { GameObject::Destroy(b); };
  tw.Step();
  // Destroyed objects are hidden from look-ups at once but end at the end of the frame.
  EXPECT_EQ(Take(), (V{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  a->onUpdate = nullptr;
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentSwitchedOffStopsChildrenAndSwitchedOnAgainResumes) {
  TestWorld tw;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>("c");
  tw.Step();
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Switching off the parent leaves the child's own flag alone; only the combined state changes,
  // which is why switching the parent on is enough to resume.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
  tw.Step(3);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  // Both callbacks come from SetActive itself, without a step. Start does not follow in the next
  // frame, since c had it in its first one.
  EXPECT_EQ(Take(), (V{"c.OnEnable"}));
  tw.Step();
  EXPECT_EQ(Take(), (V{"c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstSwitchedOn) {
  TestWorld tw;
  GameObject* go = GameObject::Create("a");
  // Must come before AddComponent, which would otherwise run Awake at once.
  go->SetActive(false);
  go->AddComponent<Recorder>("a");
  tw.Step();
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdates) {
  TestWorld tw;
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
  tw.Step();
  Take();
  a->SetEnabled(false);
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  // No step has run since Start, so coming back from SetEnabled(false) gives OnEnable but no
  // second Start.
  a->SetEnabled(true);
  tw.Step();
  EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST(LookupTest, PathsNamesAndTags) {
  TestWorld tw;
  GameObject* root = GameObject::Create("UI Root");
  GameObject* top = GameObject::Create("Top", root);
  GameObject* coin = GameObject::Create("coin", top);
  GameObject* num = GameObject::Create("coin_num", coin);
  num->tag = "Coin";
  GameObject* other = GameObject::Create("other");
  other->tag = "Coin";

  // A relative path leaves out the name of the object it starts from, while a global path begins
  // with the root's name, with or without a leading slash. A bare name also finds nested objects,
  // as "coin" shows.
  EXPECT_EQ(num, root->FindChild("Top/coin/coin_num"));
  EXPECT_EQ(&num->transform(), root->transform().Find("Top/coin/coin_num"));
  EXPECT_EQ(nullptr, root->FindChild("Top/missing/coin_num"));
  EXPECT_EQ(num, GameObject::Find("/UI Root/Top/coin/coin_num"));
  EXPECT_EQ(num, GameObject::Find("UI Root/Top/coin/coin_num"));
  EXPECT_EQ(coin, GameObject::Find("coin"));
  EXPECT_EQ(2u, GameObject::FindGameObjectsWithTag("Coin").size());

  // Relative look-ups see switched-off objects; global ones do not.
  coin->SetActive(false);
  EXPECT_EQ(num, root->FindChild("Top/coin/coin_num"));
  EXPECT_EQ(nullptr, GameObject::Find("coin"));
  EXPECT_EQ(nullptr, GameObject::Find("/UI Root/Top/coin/coin_num"));
  // num carries the tag too, but it is inactive through its parent coin, so only other is left.
  EXPECT_EQ(other, GameObject::FindWithTag("Coin"));
}

TEST(TransformTest, WorldPositionFollowsParentRotationAndScale) {
  TestWorld tw;
  GameObject* parent = GameObject::Create("p");
  // The 90 degree turn about y takes the child's local +z to world +x, and the scale doubles its
  // length: 10 + 2 * 1 = 12 on x, and nothing on z.
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localEulerAngles = {0, 90, 0};
  parent->transform().localScale = {2, 2, 2};
  GameObject* child = GameObject::Create("c", parent);
  child->transform().localPosition = {0, 0, 1};
  const Vector3 p = child->transform().position();
  EXPECT_NEAR(12.0f, p.x, 1e-4);
  EXPECT_NEAR(0.0f, p.y, 1e-4);
  EXPECT_NEAR(0.0f, p.z, 1e-4);
  // The way back: the target lies 4 along world +z from the parent, which is local -x after the
  // turn, and dividing by the scale gives -2.
  child->transform().SetPosition({10, 0, 4});
  EXPECT_NEAR(-2.0f, child->transform().localPosition.x, 1e-4);
}

}  // namespace
