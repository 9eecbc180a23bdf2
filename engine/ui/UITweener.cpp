/*
 * Moves a factor by elapsed time and hands the curve's value to the subclass through OnUpdate.
 * Update calls Step, which waits out the delay, moves the factor, wraps or folds it by style and
 * applies it through Sample. Clearing started_ makes the next Step load the delay again.
 */
#include "engine/ui/UITweener.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

UITweener* UITweener::current = nullptr;

UITweener::UITweener() : animationCurve(AnimationCurve::Linear(0, 0, 1, 1)) {}

void UITweener::Play(bool forward) {
  forward_ = forward;
  if (!enabled()) SetEnabled(true);
}

void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = forward_ ? 0.0f : 1.0f;
  Sample(factor_);
}

void UITweener::Sample(float factor, bool finished) {
  factor_ = Mathf::Clamp01(factor);
  const float v = animationCurve.empty() ? factor_ : animationCurve.Evaluate(factor_);
  OnUpdate(v, finished);
}

void UITweener::Update() { Step(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void UITweener::Step(float dt) {
  if (!started_) {
    started_ = true;
    delayLeft_ = delay;
    // A finished Once tween played again in the same direction starts over.
    if (style == UITweenStyle::Once && ((forward_ && factor_ >= 1.0f) || (!forward_ && factor_ <= 0.0f)))
      factor_ = forward_ ? 0.0f : 1.0f;
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time past the end of the delay goes into the motion: with 0.1 s left and a dt of 0.25, the
    // tween moves by 0.15 s in this same step.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  const float step = duration > 0 ? dt / duration : 1000.0f;
  float f = factor_ + (forward_ ? step : -step);
  if (style == UITweenStyle::Loop) {
    if (f > 1) f -= std::floor(f);
    if (f < 0) f -= std::floor(f);
  } else if (style == UITweenStyle::PingPong) {
    while (f > 1 || f < 0) {
      // Going forward, 1.25 becomes 0.75 going back.
      if (f > 1) f = 2 - f, forward_ = false;
      if (f < 0) f = -f, forward_ = true;
    }
  }
  if (style == UITweenStyle::Once && (f >= 1 || f <= 0)) {
    Sample(f, true);
    SetEnabled(false);
    UITweener* previous = current;
    current = this;
    auto token = LifeToken();
    // Handlers run from a copy because one may change onFinished or destroy the tween; the token
    // stops the loop in the second case.
    const auto handlers = onFinished;
    for (const auto& h : handlers) {
      if (token.expired()) break;
      if (h) h();
    }
    current = previous;
    return;
  }
  Sample(f);
}
