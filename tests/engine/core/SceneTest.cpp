/*
 * Covers what lives above single objects: scene loading, the tag look-up across changes,
 * persistent singletons, messages by object name, templates and random numbers. Scenes and
 * templates are registered as functions under a name, and loading or instantiating calls them.
 * LoadScene only notes the request, and the next step carries it out, so tests step before looking
 * at the result. Requests for unknown names are logged and otherwise change nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "tests/support/TestWorld.h"

namespace {

struct Keeper : Component {
  int builds = 0;
};

struct Receiver : Component {
  std::vector<std::string> got;
  // Registering in Awake means the handler is there as soon as AddComponent returns on an active
  // object.
  void Awake() override {
    RegisterMessage("OnReward", [this](const std::string& text) { got.push_back(text); });
  }
};

TEST(SceneTest, LoadDestroysEverythingNotMarkedToSurviveThenBuilds) {
  TestWorld tw;
  int mainBuilds = 0;
  SceneManager::Register("main", [&] {
    ++mainBuilds;
    GameObject::Create("Menu");
  });
  SceneManager::Register("Game", [] { GameObject::Create("GameController"); });
  tw.Load("main");
  GameObject* keep = GameObject::Create("NetTime");
  GameObject::Create("child", keep);
  // Only the root is marked, yet its child survives with it, as the path look-up below confirms.
  GameObject::DontDestroyOnLoad(keep);
  GameObject::Create("Temporary");

  SceneManager::LoadScene("Game");
  EXPECT_NE(nullptr, GameObject::Find("Menu")) << "the load happens at the end of the frame";
  tw.Step();
  EXPECT_EQ("Game", SceneManager::GetActiveSceneName());
  EXPECT_EQ(nullptr, GameObject::Find("Menu"));
  EXPECT_EQ(nullptr, GameObject::Find("Temporary"));
  EXPECT_NE(nullptr, GameObject::Find("GameController"));
  EXPECT_EQ(keep, GameObject::Find("NetTime"));
  EXPECT_NE(nullptr, GameObject::Find("NetTime/child"));
  // Loading "Game" must not run the builder of the scene being left.
  EXPECT_EQ(1, mainBuilds);
}

// The tag look-up remembers what it found; whatever happens to that object afterwards, the
// next look-up still gives an active object with the tag, or none.
TEST(SceneTest, FindWithTagFollowsSwitchingOffRetaggingDestroyingAndSceneLoads) {
  TestWorld tw;
  SceneManager::Register("Other", [] {});
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  GameObject* parent = GameObject::Create("parent");
  GameObject* third = GameObject::Create("third", parent);
  for (GameObject* g : {first, second, third}) g->tag = "CreatObj";
  GameObject* survivor = nullptr;
  // Each step starts from the state the earlier ones left, so their order matters. The expected
  // object is a function because survivor is null until its step has run; it is called after the
  // change.
  const struct {
    const char* step;
    std::function<void()> change;
    std::function<GameObject*()> expected;
  } steps[] = {
      {"at first", [] {}, [&] { return first; }},
      {"switched off", [&] { first->SetActive(false); }, [&] { return second; }},
      {"retagged", [&] { second->tag = "Untagged"; }, [&] { return third; }},
      {"parent switched off", [&] { parent->SetActive(false); }, [] { return nullptr; }},
      {"back on", [&] { first->SetActive(true); }, [&] { return first; }},
      {"destroyed, same frame", [&] { GameObject::Destroy(first); }, [] { return nullptr; }},
      {"destroyed, freed", [&] { tw.Step(); }, [] { return nullptr; }},
      {"a new one",
       [&] {
         // Marked to survive, so the following scene load must leave it as the tag's only holder.
         survivor = GameObject::Create("survivor");
         survivor->tag = "CreatObj";
         GameObject::DontDestroyOnLoad(survivor);
       },
       [&] { return survivor; }},
      {"scene loaded", [&] { tw.Load("Other"); }, [&] { return survivor; }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    EXPECT_EQ(s.expected(), GameObject::FindWithTag("CreatObj"));
    // The repeat covers the remembered answer, which the first call may just have replaced.
    EXPECT_EQ(s.expected(), GameObject::FindWithTag("CreatObj")) << "asked again";
  }
}

TEST(SceneTest, UnknownSceneIsLoggedAndIgnored) {
  TestWorld tw;
  SceneManager::Register("main", [] { GameObject::Create("Menu"); });
  tw.Load("main");
  SceneManager::LoadScene("nowhere");
  tw.Step();
  // The failed request keeps the current scene active.
  EXPECT_EQ("main", SceneManager::GetActiveSceneName());
  EXPECT_TRUE(tw.LogHas("Scene 'nowhere' couldn't be loaded because it has not been added to the build settings"));
}

TEST(SceneTest, PersistentSingletonIsMadeOnceAndSurvivesLoads) {
  TestWorld tw;
  SceneManager::Register("a", [] {});
  Keeper* k = PersistentSingleton<Keeper>("Keeper");
  // The second call finds the existing component instead of adding another.
  EXPECT_EQ(k, PersistentSingleton<Keeper>("Keeper"));
  SceneManager::LoadScene("a");
  tw.Step();
  EXPECT_EQ(k, PersistentSingleton<Keeper>("Keeper"));
  // The loaded scene creates nothing, so the single untagged object is the Keeper's own. A
  // duplicate would raise the count.
  EXPECT_EQ(1u, GameObject::FindGameObjectsWithTag("Untagged").size());
  GameObject::Destroy(k->gameObject());
  tw.Step();
  // FindSingleton only looks, whereas PersistentSingleton would make a new Keeper here and hide
  // the result.
  EXPECT_EQ(nullptr, FindSingleton<Keeper>());
}

TEST(MessageTest, ReachesHandlersAndLogsMissingObjectsOrMethods) {
  TestWorld tw;
  Receiver* r = GameObject::Create("MyADManager")->AddComponent<Receiver>();
  // Delivery is immediate; the text is checked without a step.
  SendMessage("MyADManager", "OnReward", "rewarded");
  EXPECT_EQ(std::vector<std::string>{"rewarded"}, r->got);
  SendMessage("Nobody", "OnReward", "x");
  EXPECT_TRUE(tw.LogHas("SendMessage OnReward: no object named Nobody"));
  SendMessage("MyADManager", "OnClose", "x");
  EXPECT_TRUE(tw.LogHas("SendMessage OnClose has no receiver on MyADManager"));
  // The two failed sends must not have reached the handler.
  EXPECT_EQ(1u, r->got.size());
}

TEST(TemplateTest, InstantiateCallsTheRegisteredFactory) {
  TestWorld tw;
  // The factory gets the parent passed to Instantiate and returns the root of what it built. Each
  // call builds a separate tree, so a and b differ and both hang under list.
  Resources::RegisterTemplate("UI/Item", [](GameObject* parent) {
    GameObject* item = GameObject::Create("Item", parent);
    GameObject::Create("label", item);
    return item;
  });
  GameObject* list = GameObject::Create("list");
  GameObject* a = Resources::Instantiate("UI/Item", list);
  GameObject* b = Resources::Instantiate("UI/Item", list);
  ASSERT_NE(nullptr, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(2, list->transform().childCount());
  EXPECT_NE(nullptr, b->FindChild("label"));
  EXPECT_EQ(nullptr, Resources::Instantiate("UI/Missing"));
  EXPECT_TRUE(tw.LogHas("Resources: no template at UI/Missing"));
}

TEST(RandomTest, IntegerUpperBoundIsExclusiveAndFloatUpperBoundInclusive) {
  TestWorld tw;
  Random::InitState(7);
  bool sawMax = false;
  // The argument types choose the overload: whole numbers leave out the upper bound, floats may
  // return it. Over 2000 draws, the chance of never seeing 2, the largest allowed value, is
  // practically nil.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    const float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    sawMax |= v == 2;
  }
  EXPECT_TRUE(sawMax);
  // An empty range gives back its bound.
  EXPECT_EQ(5, Random::Range(5, 5));
  Random::InitState(42);
  const int first = Random::Range(0, 1000000);
  // The same seed must restart the same sequence.
  Random::InitState(42);
  EXPECT_EQ(first, Random::Range(0, 1000000));
}

}  // namespace
