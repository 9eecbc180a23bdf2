#pragma once
// The base of the tweens: a factor runs from 0 to 1 over `duration` seconds after `delay`,
// mapped through `animationCurve` (0..1 to 0..1) into the tween's value between `from` and
// `to`. Style Once stops at the end, disables the tween and calls `onFinished`; Loop starts
// again from 0; PingPong turns back at each end. PlayForward / PlayReverse set the direction
// and enable it; ResetToBeginning puts the factor back at the start of the current direction
// (and restarts the delay). Enabling a tween plays it from where it stands. Runs in unscaled
// time unless `ignoreTimeScale` is false. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationCurve.h"

enum class UITweenStyle { Once, Loop, PingPong };

class UITweener : public Component {
 public:
  UITweener();
  float duration = 1.0f;
  float delay = 0.0f;
  UITweenStyle style = UITweenStyle::Once;
  AnimationCurve animationCurve;
  bool ignoreTimeScale = true;
  int tweenGroup = 0;
  std::vector<std::function<void()>> onFinished;
  // The tween whose onFinished handlers are running.
  static UITweener* current;

  float tweenFactor() const { return factor_; }
  bool isForward() const { return forward_; }
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  void ResetToBeginning();
  // Sets the factor and applies the value at once.
  void Sample(float factor, bool finished = false);
  // Advances by `deltaTime` seconds (Update does this each frame).
  void Step(float deltaTime);

 protected:
  void Update() override;
  void OnEnable() override { started_ = false; }
  virtual void OnUpdate(float value, bool finished) = 0;

 private:
  float factor_ = 0;
  bool forward_ = true;
  bool started_ = false;
  float delayLeft_ = 0;
};
