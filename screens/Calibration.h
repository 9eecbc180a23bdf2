#pragma once
// Offset calibration on the settings screen: a short metronome of our own (a synthesised
// click on the low-latency one-shot player at a steady tempo) that the player taps along with
// (any key, a click or a touch no widget took). Each tap's offset is its event's own time
// against the moment its nearest click started in the mixer's output (read back from the
// click's track), so the frame rate plays no part. The screen shows the mean and the spread
// of the offsets and suggests the "DelayTime" that cancels the mean (taps 30 ms late suggest
// -30 ms), within -0.1 to 0.1 s in the delay slider's 10 ms steps; beyond that range the
// suggestion is clamped and says so. Taps spread wider than kMaxSpreadMs make the mean
// meaningless: the screen asks for another run and offers no Apply. Apply stores it and moves
// the settings' delay slider. Each click also flashes `flash` on screen.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/LowLatencyAudio.h"
#include "engine/core/Component.h"

class GameObject;
class UILabel;
class UIWidget;
class UISlider;

class Calibration : public Component {
 public:
  static constexpr double kPeriod = 0.5;  // seconds between clicks: 120 a minute
  static constexpr int kBeats = 16;
  static constexpr double kLeadIn = 1.0;  // seconds from Begin to the first click
  static constexpr int kMinTaps = 4;      // fewer give no suggestion
  static constexpr float kRange = 0.1f;   // the delay's limit either way, seconds
  static constexpr double kMaxSpreadMs = 60;  // wider: no suggestion, another run
  static constexpr float kFlashSeconds = 0.15f;

  struct Result {
    int taps = 0;
    double meanMs = 0;
    double spreadMs = 0;  // standard deviation
    float suggested = 0;  // "DelayTime", seconds
    bool hasSuggestion = false;
    bool clamped = false;
    std::string message;  // what the screen says about the suggestion
  };
  // The result of tap offsets in seconds (late positive).
  static Result Evaluate(const std::vector<double>& offsets);
  // A tap's offset (seconds) from the nearest click, or none when no click is within half a
  // period of it.
  static std::optional<double> OffsetOf(double tap, const std::vector<double>& beats, double period = kPeriod);

  UILabel* statusLabel = nullptr;
  UILabel* meanLabel = nullptr;
  UILabel* spreadLabel = nullptr;
  UILabel* suggestLabel = nullptr;
  GameObject* applyButton = nullptr;  // shown while there is a suggestion
  UIWidget* flash = nullptr;          // lit at each click, fading
  UISlider* delaySlider = nullptr;    // the settings screen's, follows an applied suggestion

  // Starts (or restarts) the metronome: the first click kLeadIn seconds from now.
  void Begin();
  // Stores the suggestion as "DelayTime" and moves the delay slider to it.
  void Apply();
  bool running() const { return running_; }
  // When each click started sounding, clock seconds, in order (filled as they are heard).
  const std::vector<double>& beatTimes() const { return beats_; }
  const Result& result() const { return result_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void TakeTaps();
  void PlayDueClicks(double now);
  void MeasureClicks(double now);
  void Refresh();

  LowLatencySound click_;
  LowLatencySound accent_;
  bool running_ = false;
  double start_ = 0;  // clock time of the first click
  int played_ = 0;    // clicks started
  float flashLeft_ = 0;
  struct Pending {
    LowLatencyTrack track;
    double due;
    int framesWaited;
  };
  std::vector<Pending> pending_;  // started clicks whose onset is not measured yet
  std::vector<double> beats_;
  std::vector<double> taps_;
  Result result_;
};
