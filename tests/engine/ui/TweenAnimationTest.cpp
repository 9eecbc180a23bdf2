/*
 * Steps a world by fixed times and compares transforms, alpha and colour with values worked out by
 * hand. Tweens move one property between two ends with a delay, a style and a curve; clips hold
 * keys for several properties, played by name through Animation or as a state of an Animator. The
 * components advance as the world steps, so a call such as PlayReverse or CrossFade shows its
 * effect after the next step.
 */
#include <gtest/gtest.h>

#include "engine/ui/Animation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "tests/engine/ui/UITestScene.h"

TEST(UITweener, ValueAtGivenTimesForEachStyle) {
  struct Case {
    UITweenStyle style;
    float seconds;
    float expected;
  };
  // Duration 1 s after a 0.5 s delay, from 0 to 100 along x.
  const Case cases[] = {
      {UITweenStyle::Once, 0.25f, 0},      {UITweenStyle::Once, 1.0f, 50},      {UITweenStyle::Once, 1.5f, 100},
      {UITweenStyle::Once, 3.0f, 100},     {UITweenStyle::Loop, 1.25f, 75},     {UITweenStyle::Loop, 1.75f, 25},
      {UITweenStyle::Loop, 2.75f, 25},     {UITweenStyle::PingPong, 1.25f, 75}, {UITweenStyle::PingPong, 1.75f, 75},
      {UITweenStyle::PingPong, 2.25f, 25}, {UITweenStyle::PingPong, 2.75f, 25},
  };
  // A new world for each case, so time starts at 0. At 1.75 s a tween is 1.25 durations in: Loop
  // has started over and stands at 25, PingPong is on its way back at 75.
  for (const Case& c : cases) {
    TestWorld tw(0.05f);
    GameObject* go = GameObject::Create("camPos");
    auto* tween = go->AddComponent<TweenPosition>();
    tween->from = {0, 0, 0};
    tween->to = {100, 0, 0};
    tween->delay = 0.5f;
    tween->style = c.style;
    int finished = 0;
    tween->onFinished.push_back([&] { ++finished; });
    tw.StepSeconds(c.seconds);
    SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " at " << c.seconds);
    EXPECT_NEAR(go->transform().localPosition.x, c.expected, 0.01f);
    // The delay of 0.5 s and one duration end at 1.5 s. A Once tween then reports one finish and
    // disables itself; the other styles run on.
    const bool done = c.style == UITweenStyle::Once && c.seconds >= 1.5f;
    EXPECT_EQ(finished, done ? 1 : 0);
    EXPECT_EQ(tween->enabled(), !done);
  }
}

TEST(UITweener, ResetPlayForwardReverseAndCurve) {
  TestWorld tw(0.1f);
  UIRoot::Create();
  GameObject* go = GameObject::Create("BlackStart", GameObject::Find("UI Root"));
  auto* sprite = go->AddComponent<UISprite>();
  auto* fade = go->AddComponent<TweenAlpha>();
  fade->from = 1;
  fade->to = 0;
  fade->duration = 1;
  fade->SetEnabled(false);
  tw.Step(5);
  EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);  // disabled: nothing moves

  fade->ResetToBeginning();
  fade->PlayForward();
  tw.StepSeconds(0.5);
  EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-4);
  // Turns round where it stands: from factor 0.5, 0.2 s back leaves 0.3, and from 1 to 0 that is
  // an alpha of 0.7.
  fade->PlayReverse();
  tw.StepSeconds(0.2);
  EXPECT_NEAR(sprite->alpha(), 0.7f, 1e-4);
  tw.StepSeconds(1);
  EXPECT_NEAR(sprite->alpha(), 1.0f, 1e-4);
  EXPECT_FALSE(fade->enabled());

  // Playing a finished tween again starts it over; a curve shapes the factor.
  auto* spin = go->AddComponent<TweenRotation>();
  spin->to = {0, 0, 360};
  spin->duration = 2;
  // After 0.5 s of 2 the time factor is 0.25, halfway along the first segment, so the curve gives
  // 0.4 and the angle is 144 degrees.
  spin->animationCurve = AnimationCurve::Lines({{0, 0}, {0.5f, 0.8f}, {1, 1}});
  tw.StepSeconds(0.5);
  EXPECT_NEAR(go->transform().localEulerAngles.z, 360 * 0.4f, 1e-2);
  auto* scale = go->AddComponent<TweenScale>();
  scale->from = {1, 1, 1};
  scale->to = {2, 2, 1};
  scale->duration = 0.5f;
  auto* tint = go->AddComponent<TweenColor>();
  tint->from = Color(1, 0.95f, 0.64f, 1);
  tint->to = Color(0, 0, 0, 1);
  tint->duration = 0.5f;
  tw.StepSeconds(1);
  // Compared exactly: a finished tween lands on its end value, not near it.
  EXPECT_EQ(go->transform().localScale, Vector3(2, 2, 1));
  EXPECT_EQ(sprite->color, Color(0, 0, 0, 1));
}

namespace {
// x stays fixed and names the clip, while y climbs from 0 to 10 in one second and tells its time.
// The empty path means the animated object itself.
std::shared_ptr<AnimationClip> MoveClip(const std::string& name, float x, WrapMode wrap = WrapMode::Loop) {
  auto clip = std::make_shared<AnimationClip>(name, wrap);
  clip->AddVectorKeys("", AnimationProperty::Position, {{0, {x, 0, 0}}, {1, {x, 10, 0}}});
  return clip;
}
}  // namespace

TEST(Animation, CrossFadeBlendsThenHandsOver) {
  TestWorld tw(0.1f);
  GameObject* sword = GameObject::Create("sword");
  auto* anim = sword->AddComponent<Animation>();
  anim->AddClip(MoveClip("HItAword1", 0));
  anim->AddClip(MoveClip("HItAword2", 100));
  // The first clip added becomes the default.
  EXPECT_EQ(anim->clip, "HItAword1");
  anim->Play("HItAword1");
  tw.StepSeconds(0.5);
  EXPECT_NEAR(sword->transform().localPosition.x, 0, 1e-4);
  EXPECT_NEAR(sword->transform().localPosition.y, 5, 1e-4);

  anim->CrossFade("HItAword2", 0.4f);
  tw.StepSeconds(0.2);  // half way: weights 0.5 and 0.5
  EXPECT_NEAR(sword->transform().localPosition.x, 50, 1e-3);
  EXPECT_TRUE(anim->IsPlaying("HItAword1"));
  EXPECT_TRUE(anim->IsPlaying("HItAword2"));
  tw.StepSeconds(0.3);
  EXPECT_NEAR(sword->transform().localPosition.x, 100, 1e-3);
  EXPECT_FALSE(anim->IsPlaying("HItAword1"));
  // The incoming clip ran from the start of the fade, 0.2 s and then 0.3 s, and is not restarted
  // when the fade ends.
  EXPECT_NEAR(anim->GetState("HItAword2")->time, 0.5f, 1e-4);

  anim->CrossFade("HItAword1", 0);  // a fade of 0 switches at once
  tw.Step();
  EXPECT_NEAR(sword->transform().localPosition.x, 0, 1e-4);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->Play("nope"));
}

TEST(Animation, SpeedOnceClipsAlphaAndActiveKeys) {
  TestWorld tw(0.1f);
  GameObject* root = UIRoot::Create();
  GameObject* label = GameObject::Create("addingScore", root);
  auto* sprite = label->AddComponent<UISprite>();
  GameObject* star = GameObject::Create("star", label);
  auto pop = std::make_shared<AnimationClip>("pop");
  pop->AddVectorKeys("", AnimationProperty::Scale, {{0, {1, 1, 1}}, {0.5f, {1.5f, 1.5f, 1}}, {1, {1, 1, 1}}});
  pop->AddAlphaKeys("", {{0, 0}, {1, 1}});
  pop->AddActiveKeys("star", {{0, false}, {0.5f, true}});
  auto* anim = label->AddComponent<Animation>();
  anim->AddClip(pop);
  // Clip time runs twice as fast as world time, so the clip's one second is over after half a
  // second.
  anim->GetState("pop")->speed = 2;
  anim->Play();
  tw.StepSeconds(0.2);  // clip time 0.4
  // Four fifths of the way from 1 to 1.5. Scale and alpha are blended between keys, but the active
  // flag holds its last key until 0.5 is reached.
  EXPECT_NEAR(label->transform().localScale.x, 1.4f, 1e-4);
  EXPECT_NEAR(sprite->alpha(), 0.4f, 1e-4);
  EXPECT_FALSE(star->activeSelf());
  tw.StepSeconds(0.1);  // 0.6
  EXPECT_TRUE(star->activeSelf());
  tw.StepSeconds(0.5);  // past the end: last pose, stopped
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(label->transform().localScale.x, 1.0f, 1e-4);
  EXPECT_NEAR(sprite->alpha(), 1.0f, 1e-4);

  GameObject* bg = GameObject::Create("bg");
  auto* animator = bg->AddComponent<Animator>();
  // The state plays without a call to start it, and y is at 5 after half a second.
  animator->AddState("sway", MoveClip("sway", 0));
  tw.StepSeconds(0.5);
  animator->speed = 0;
  const float frozen = bg->transform().localPosition.y;
  tw.StepSeconds(1);
  EXPECT_FLOAT_EQ(bg->transform().localPosition.y, frozen);
  // Speed 0 held the pose without losing the place, so the motion goes on from there.
  animator->speed = 1;
  tw.StepSeconds(0.2);
  EXPECT_NE(bg->transform().localPosition.y, frozen);
}
