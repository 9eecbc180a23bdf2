#include "screens/LotteryCollAudio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UITweener.h"
#include "screens/DialRotate.h"

void LotteryCollAudio::Start() {
  if (wheel) last_ = wheel->transform().localEulerAngles.z;
}

void LotteryCollAudio::LateUpdate() {
  if (!wheel) return;
  const float now = wheel->transform().localEulerAngles.z;
  if (now == last_) return;
  // The way turned this frame, less any whole turns the wheel's own wrap of its angle adds
  // (a frame turns far less than half a turn).
  float delta = now - last_;
  delta -= 360.0f * std::round(delta / 360.0f);
  // The pointer sits at 0 (mod 360); a peg at p is at p + angle on the screen.
  int passed = 0;
  for (float p : pegs)
    passed += int(std::abs(std::floor((p + last_ + delta) / 360.0f) - std::floor((p + last_) / 360.0f)));
  last_ = now;
  if (passed == 0) return;
  for (int i = 0; i < passed; ++i) Log::Info("sssss");
  ticks_ += passed;
  if (AS) {
    AS->SetEnabled(false);
    AS->SetEnabled(true);
    AS->Stop();
    AS->Play();
  }
  if (TS) {
    TS->ResetToBeginning();
    TS->PlayForward();
  }
}
