/*
 * Exercises the bridge between game code and a host whose classes are known by name, using
 * HostObject fakes whose methods are lambdas. A fake is registered under a class name and called
 * through CallStatic, or through Call for an instance the host hands out; the typed forms turn the
 * HostValue back into a C++ type. Traffic the other way goes through a HostMessenger, which names
 * a game object and a message, and is delivered when the world steps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HostBridge.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

const char* const kAds = "com.velnor.stagead.ADUtil";

TEST(HostBridgeTest, StaticCallsPassTheirArgumentsAndReturnTheHostsAnswer) {
  TestWorld tw;
  HostBridge& bridge = HostBridge::Current();
  auto ads = std::make_shared<HostObject>(kAds);
  HostArgs lastArgs;
  // Keeps a copy of the arguments so the test can look at them after the call has returned; the
  // empty HostValue stands for no result.
  ads->Define("init", [&](const HostArgs& a) {
    lastArgs = a;
    return HostValue{};
  });
  ads->Define("isJiliReady", [](const HostArgs&) { return HostValue(true); });
  ads->Define("count", [](const HostArgs& a) { return HostValue(HostArg<int>(a, 0) * 2); });
  ads->Define("echo", [](const HostArgs& a) { return HostValue(HostArg<std::string>(a, 0) + "!"); });
  bridge.RegisterClass(kAds, ads);

  // Four arguments of four types, so a lost or swapped one shows in the count or in a typed read
  // below.
  bridge.CallStatic(kAds, "init", bridge.currentActivity(), "text", 7, false);
  ASSERT_EQ(4u, lastArgs.size());
  EXPECT_EQ(HostActivity{1}, HostArg<HostActivity>(lastArgs, 0));
  EXPECT_EQ("text", HostArg<std::string>(lastArgs, 1));
  EXPECT_EQ(7, HostArg<int>(lastArgs, 2));
  // The last argument is the opposite of the value sent: if HostArg fell back to it, this check
  // would fail.
  EXPECT_EQ(false, HostArg<bool>(lastArgs, 3, true));
  EXPECT_TRUE(bridge.CallStatic<bool>(kAds, "isJiliReady"));
  EXPECT_EQ(42, bridge.CallStatic<int>(kAds, "count", 21));
  EXPECT_EQ("{\"eventName\":\"x\"}!",
            bridge.CallStatic<std::string>(kAds, "echo", std::string("{\"eventName\":\"x\"}")));
  EXPECT_EQ(0, LogLinesWith("host bridge"));
}

TEST(HostBridgeTest, AMissingClassOrMethodOrAWrongAnswerIsLoggedAndGivesTheDefault) {
  TestWorld tw;
  HostBridge& bridge = HostBridge::Current();
  auto billing = std::make_shared<HostObject>("com.velnor.mygpiap.MyIAPManager");
  // Answers the text "2" to a caller that wants an int. The bridge does not parse it: it logs the
  // mismatch and gives 0.
  billing->Define("GetClientConnectionState", [](const HostArgs&) { return HostValue(std::string("2")); });
  billing->Define("connectGooglePlay", [](const HostArgs&) -> HostValue { throw std::runtime_error("no service"); });
  bridge.RegisterClass("com.velnor.mygpiap.MyIAPManager", billing);

  EXPECT_FALSE(bridge.CallStatic<bool>("com.velnor.missing.Nothing", "isJiliReady"));
  EXPECT_EQ(1, LogLinesWith("host bridge: no host class com.velnor.missing.Nothing"));
  EXPECT_EQ("", bridge.CallStatic<std::string>("com.velnor.mygpiap.MyIAPManager", "nope"));
  EXPECT_EQ(1, LogLinesWith("host bridge: no method nope in com.velnor.mygpiap.MyIAPManager"));
  EXPECT_EQ(0, bridge.CallStatic<int>("com.velnor.mygpiap.MyIAPManager", "GetClientConnectionState"));
  EXPECT_EQ(1, LogLinesWith("GetClientConnectionState answered another type"));
  // The host's exception must not leave the bridge: the call returns normally, and the text of
  // what() ends up in the log line.
  bridge.CallStatic("com.velnor.mygpiap.MyIAPManager", "connectGooglePlay");
  EXPECT_EQ(1, LogLinesWith("connectGooglePlay failed: no service"));
  EXPECT_FALSE(bridge.HasClass("com.velnor.missing.Nothing"));
}

TEST(HostBridgeTest, InstancesComeFromStaticCallsAndAnswerTheirOwnMethods) {
  TestWorld tw;
  HostBridge& bridge = HostBridge::Current();
  auto instance = std::make_shared<HostObject>("MyIAPManager instance");
  int state = 0;
  // Both methods share `state` by reference, so a change made by one call is visible to the next.
  instance->Define("GetClientConnectionState", [&](const HostArgs&) { return HostValue(state); });
  instance->Define("connectGooglePlay", [&](const HostArgs&) {
    state = 2;
    return HostValue{};
  });
  auto cls = std::make_shared<HostObject>("com.velnor.mygpiap.MyIAPManager");
  cls->Define("getInstance", [instance](const HostArgs&) { return HostValue(HostObjectRef(instance)); });
  bridge.RegisterClass("com.velnor.mygpiap.MyIAPManager", cls);

  HostObjectRef obj = bridge.CallStatic<HostObjectRef>("com.velnor.mygpiap.MyIAPManager", "getInstance");
  ASSERT_EQ(instance, obj);
  EXPECT_EQ(0, bridge.Call<int>(obj, "GetClientConnectionState"));
  bridge.Call(obj, "connectGooglePlay");
  EXPECT_EQ(2, bridge.Call<int>(obj, "GetClientConnectionState"));
  // `state` is 2 by now, so the 0 can only be the default given for a null object.
  EXPECT_EQ(0, bridge.Call<int>(nullptr, "GetClientConnectionState"));
}

// Records each message as "name:text", together with the thread that delivered the latest one.
struct AdSlot : Component {
  std::vector<std::string> calls;
  std::thread::id thread;
  void Awake() override {
    // `m` is captured by value; it points to a string literal, so it stays valid long after the
    // loop and Awake have ended.
    for (const char* m : {"OnJiliComplete", "OnJiliFail", "OnJiliClose"})
      RegisterMessage(m, [this, m](const std::string& text) {
        calls.push_back(std::string(m) + ":" + text);
        thread = std::this_thread::get_id();
      });
  }
};

// The host answers from its own thread; the answers reach the game on the main thread, in
// the order the host sent them, never before the next frame.
TEST(HostBridgeTest, CallbacksFromTheHostsThreadArriveOnTheMainThreadInOrder) {
  TestWorld tw;
  HostBridge& bridge = HostBridge::Current();
  auto* slot = GameObject::Create("NewAD")->AddComponent<AdSlot>();
  std::thread hostThread;
  auto ads = std::make_shared<HostObject>(kAds);
  // Copied into the host thread's lambda, so that thread uses neither the bridge nor the locals of
  // this test.
  HostMessenger messenger = bridge.messenger();
  ads->Define("showJili", [&](const HostArgs&) {
    hostThread = std::thread([messenger] {
      for (int i = 0; i < 100; ++i) {
        messenger.SendMessage("NewAD", "OnJiliComplete", std::to_string(i));
        messenger.SendMessage("NewAD", "OnJiliClose", std::to_string(i));
      }
    });
    return HostValue{};
  });
  bridge.RegisterClass(kAds, ads);

  bridge.CallStatic(kAds, "showJili");
  // After the join all 200 sends have happened, so an empty list proves that they were queued and
  // not delivered on the sending thread.
  hostThread.join();
  EXPECT_TRUE(slot->calls.empty());
  tw.Step();
  ASSERT_EQ(200u, slot->calls.size());
  for (int i = 0; i < 100; ++i) {
    // Round i fills entries 2i and 2i + 1: for i = 3, "OnJiliComplete:3" is entry 6 and
    // "OnJiliClose:3" is entry 7.
    EXPECT_EQ("OnJiliComplete:" + std::to_string(i), slot->calls[size_t(2 * i)]);
    EXPECT_EQ("OnJiliClose:" + std::to_string(i), slot->calls[size_t(2 * i + 1)]);
  }
  EXPECT_EQ(std::this_thread::get_id(), slot->thread);
}

}  // namespace
