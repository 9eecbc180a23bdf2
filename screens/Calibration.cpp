/*
 * Runs a 16-click metronome, matches the player's taps to the clicks and turns the mean offset
 * into a suggested delay. Begin resets a run; each Update then collects taps, measures clicks
 * already started, starts those now due and lets Refresh recompute the result from everything
 * gathered. Scheduled times, measured onsets and tap times are subtracted from one another, so all
 * of them must be seconds on the same clock. Apply stores the suggestion that the latest Refresh
 * left in result_.
 */
#include "screens/Calibration.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UISlider.h"
#include "screens/SetUp.h"

namespace {

constexpr int kRate = 48000;

// A woodblock-like click: a short, fast-decaying tone with a noisy attack, then silence long
// enough that the click's track is still playing a frame later, when its start is read back.
std::shared_ptr<AudioClip> MakeClick(const char* name, double hz) {
  // At 48000 Hz this is 9600 frames, of which the loop fills the first 1920 (40 ms); the rest
  // stays zero.
  const int frames = kRate / 5;  // 200 ms
  std::vector<float> pcm(size_t(frames), 0.0f);
  uint32_t noise = 0x1234567u;
  for (int i = 0; i < kRate * 40 / 1000; ++i) {
    const double t = double(i) / kRate;
    // A fixed seed and wrapping 32-bit arithmetic give the same noise each time. The top 24 bits
    // are then scaled to -1..1.
    noise = noise * 1664525u + 1013904223u;
    const double n = (double(noise >> 8) / double(1 << 24)) * 2 - 1;
    const double tone = std::sin(2 * M_PI * hz * t) * std::exp(-t * 90);
    const double attack = n * std::exp(-t * 900);
    // The weights add up to 0.95, so a sample can't leave the -1..1 range.
    pcm[size_t(i)] = float(0.7 * tone + 0.25 * attack);
  }
  return AudioClip::Create(name, frames, 1, kRate, pcm.data());
}

std::string Ms(double ms) {
  const long v = std::lround(ms);
  return (v > 0 ? "+" : "") + std::to_string(v) + " ms";
}

}  // namespace

// Keeps the signed distance to the nearest beat. With beats at 10.0 and 10.5, a tap at 10.53 gives
// +0.03. A tap exactly midway goes to the beat listed first, and one more than half a period from
// every beat, such as an early tap in the lead-in, is dropped.
std::optional<double> Calibration::OffsetOf(double tap, const std::vector<double>& beats, double period) {
  std::optional<double> best;
  for (double b : beats)
    if (!best || std::abs(tap - b) < std::abs(*best)) best = tap - b;
  if (!best || std::abs(*best) > period / 2) return std::nullopt;
  return best;
}

Calibration::Result Calibration::Evaluate(const std::vector<double>& offsets) {
  Result r;
  r.taps = int(offsets.size());
  if (r.taps < kMinTaps) {
    r.message = "Tap along with at least " + std::to_string(kMinTaps) + " clicks";
    if (r.taps == 0) return r;
  }
  double sum = 0;
  for (double o : offsets) sum += o;
  const double mean = sum / double(r.taps);
  double var = 0;
  for (double o : offsets) var += (o - mean) * (o - mean);
  r.meanMs = mean * 1000;
  r.spreadMs = std::sqrt(var / double(r.taps)) * 1000;
  // One to three taps still report their mean and spread, but stop here without a suggestion.
  if (r.taps < kMinTaps) return r;
  // The delay that cancels the mean, in the slider's 10 ms steps.
  const double wanted = -mean;
  // The extra 0.005 is half a slider step: a wanted 0.104 would round to 0.10 anyway and doesn't
  // count as clamped, while 0.12 does.
  r.clamped = std::abs(wanted) > double(kRange) + 0.005;
  const double kept = std::clamp(wanted, -double(kRange), double(kRange));
  // Rounds to hundredths of a second: a mean of +0.034 wants -0.034, which becomes -3.4, then -3,
  // then -0.03.
  r.suggested = float(std::round(kept * 100) / 100);
  r.hasSuggestion = true;
  const std::string suggestion = Ms(double(r.suggested) * 1000);
  if (r.clamped) {
    r.message = "Your taps are " + std::to_string(std::lround(std::abs(r.meanMs))) + " ms " +
                (mean > 0 ? "late" : "early") + ", beyond the delay's range: suggested " + suggestion + ", the limit";
  } else {
    r.message = "Suggested delay " + suggestion;
  }
  return r;
}

void Calibration::Start() {
  if (!LowLatencyAudio::initialized()) LowLatencyAudio::Initialize();
  Refresh();
}

void Calibration::Begin() {
  if (!LowLatencyAudio::initialized()) LowLatencyAudio::Initialize();
  // The sounds are loaded on the first run and kept for later ones.
  if (!click_.valid()) click_ = LowLatencyAudio::Load(MakeClick("calibration_click", 1900));
  if (!accent_.valid()) accent_ = LowLatencyAudio::Load(MakeClick("calibration_accent", 2600));
  running_ = true;
  start_ = World::Current().clock().Now() + kLeadIn;
  played_ = 0;
  pending_.clear();
  beats_.clear();
  taps_.clear();
  result_ = Result{};
  Refresh();
}

void Calibration::Apply() {
  if (!result_.hasSuggestion) return;
  PrefKeys::DelayTime.Set(result_.suggested);
  if (delaySlider) delaySlider->SetValue(SetUp::SliderOfDelay(result_.suggested));
  // This text stays up because Update no longer calls Refresh once the run has ended.
  UIKit::SetText(statusLabel, "Delay set to " + Ms(double(result_.suggested) * 1000));
}

// Ends the run for good: enabling the component again doesn't resume it, and Begin has to be
// called.
void Calibration::OnDisable() {
  for (const Pending& p : pending_) LowLatencyAudio::Stop(p.track);
  pending_.clear();
  running_ = false;
}

void Calibration::PlayDueClicks(double now) {
  // The loop catches up after a long frame. Due times are multiplied out from start_ rather than
  // accumulated, so a late frame doesn't shift later clicks.
  while (played_ < kBeats && start_ + kPeriod * played_ <= now) {
    const LowLatencySound& s = played_ % 4 == 0 ? accent_ : click_;
    const LowLatencyTrack t = LowLatencyAudio::Play(s, {.volume = PrefKeys::hitVolume.Get()});
    const double due = start_ + kPeriod * played_;
    if (t.valid()) {
      pending_.push_back({t, due, 0});
    } else {
      beats_.push_back(due);  // nothing to read back: the scheduled moment
    }
    ++played_;
  }
}

void Calibration::MeasureClicks(double now) {
  // A click starts at the head of the next buffer the device renders; where its track stands
  // now says when that was.
  std::erase_if(pending_, [this, now](Pending& p) {
    const float at = LowLatencyAudio::GetPlaybackTime(p.track);
    if (LowLatencyAudio::IsPlaying(p.track) && at > 0) {
      // If the track stands at 0.012 s when the clock reads 12.030, the click began at 12.018.
      beats_.push_back(now - double(at));
      return true;
    }
    // After eleven frames without a usable position the scheduled time stands in, so a track that
    // never reports can't keep the run from ending.
    if (++p.framesWaited > 10) {
      beats_.push_back(p.due);
      return true;
    }
    return false;
  });
  // A fallback time can be added after a later click's measured one, so the order is restored
  // here.
  std::sort(beats_.begin(), beats_.end());
}

void Calibration::TakeTaps() {
  const InputSystem& input = Input::System();
  for (const InputEvent& e : input.frameEvents()) {
    using T = InputEvent::Type;
    bool tap = false;
    if (e.type == T::KeyDown) {
      tap = e.key != KeyCode::Escape;
    } else if (e.type == T::TouchDown || (e.type == T::MouseDown && e.id == 0)) {
      const Touch* t = input.TouchOf(e.type == T::TouchDown ? e.id : kMouseFingerId);
      tap = !t || !t->taken;  // a press on a button is no tap
    }
    // Uses the moment of the event, not of the frame that handles it.
    if (tap) taps_.push_back(NanosToSeconds(e.timeNs));
  }
}

void Calibration::Update() {
  if (!running_) return;
  const double now = World::Current().clock().Now();
  TakeTaps();
  // Runs before PlayDueClicks, so a new click is first measured one frame after it starts.
  MeasureClicks(now);
  PlayDueClicks(now);
  // The last click is due 7.5 s after the first, and the run ends after 7.75 s, which leaves half
  // a period for a late tap on it.
  if (played_ >= kBeats && pending_.empty() && now > start_ + kPeriod * (kBeats - 0.5)) running_ = false;
  Refresh();
}

// Matches every tap again each time, because a tap can arrive before its click's onset has been
// measured and would otherwise be lost or tied to the wrong beat.
void Calibration::Refresh() {
  std::vector<double> offsets;
  for (double tap : taps_)
    if (auto o = OffsetOf(tap, beats_)) offsets.push_back(*o);
  result_ = Evaluate(offsets);
  if (running_) {
    UIKit::SetText(statusLabel,
                   played_ == 0 ? "Get ready..."
                                : "Tap with the clicks: " + std::to_string(played_) + " / " + std::to_string(kBeats));
  } else if (beats_.empty()) {
    UIKit::SetText(statusLabel, "Press Start, then tap with the clicks");
  } else {
    UIKit::SetText(statusLabel, "Done: " + std::to_string(result_.taps) + " taps");
  }
  UIKit::SetText(meanLabel, result_.taps ? "Mean " + Ms(result_.meanMs) : "Mean -");
  UIKit::SetText(spreadLabel,
                 result_.taps ? "Spread " + std::to_string(std::lround(result_.spreadMs)) + " ms" : "Spread -");
  UIKit::SetText(suggestLabel, result_.message);
  UIKit::Show(applyButton, result_.hasSuggestion && !running_);
}
