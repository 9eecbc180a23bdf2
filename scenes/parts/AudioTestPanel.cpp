/*
 * Lays out a panel of test buttons around one LowLatencyAudioTest and renders the second clip it
 * plays. BuildAudioTestPanel puts the bench on the panel, gives it both clips and the read-out
 * label, then makes a button for each row of a table of calls. The build does not look at the
 * setting itself; AudioTestPanelWanted is there for the caller to ask first.
 */
#include "scenes/parts/AudioTestPanel.h"

#include <functional>
#include <string>
#include <vector>

#include "content/HitSounds.h"
#include "data/GameSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "play/LowLatencyAudioTest.h"

using namespace UIKit;

namespace {

const UITheme& theme = UITheme::Current();

// The three slash sounds every half second, six times over.
std::shared_ptr<AudioClip> SlashRun() {
  constexpr int kStep = HitSounds::kRate / 2;
  // The buffer starts as silence, so a hit shorter than half a second is followed by a pause up to
  // the next one.
  std::vector<float> pcm(size_t(kStep) * 6, 0.0f);
  for (int i = 0; i < 6; ++i) {
    const std::vector<float> hit = HitSounds::Render(i);
    // A hit longer than its half second is cut, which keeps it out of the next slot and the last
    // one inside the buffer. At a rate of 48000, for example, kStep is 24000 and hit 2 starts at
    // sample 48000, one second in.
    for (size_t k = 0; k < hit.size() && k < size_t(kStep); ++k) pcm[size_t(i) * kStep + k] = hit[k];
  }
  return AudioClip::Create("LowLatencyTest/SlashRun", int64_t(pcm.size()), 1, HitSounds::kRate, pcm.data());
}

}  // namespace

// Any value other than 1 counts as off.
bool AudioTestPanelWanted() { return Settings::Current().GetInt(GameSettings::dev_audio_panel.key, 0, 1) == 1; }

LowLatencyAudioTest* BuildAudioTestPanel(GameObject* uiRoot, std::shared_ptr<AudioClip> clip1) {
  GameObject* panel = Node(uiRoot, "LowLatencyAudioTest", {0, -440});
  panel->AddComponent<UIPanel>()->depth = 8;
  LowLatencyAudioTest* bench = panel->AddComponent<LowLatencyAudioTest>();
  bench->nativeClip1 = std::move(clip1);
  bench->nativeClip2 = SlashRun();
  Sprite(panel, "Back", {0, 0}, {710, 200}, "rounded", theme.benchBack, 1);
  Text(panel, "Title", {-340, 84}, 20, "LOW-LATENCY AUDIO", theme.cyan, UIPivot::Left, 12);
  UILabel* readout = Text(panel, "Readout", {-340, 70}, 18, "not initialised", theme.text, UIPivot::TopLeft, 12);
  readout->overflowMethod = UILabelOverflow::ResizeHeight;
  // At 40 high the read-out spans y 70 to 30, and the top row of buttons reaches up to 2 + 21 =
  // 23, so longer text has 7 units to grow before it meets them.
  readout->SetDimensions(680, 40);
  bench->readout = readout;
  struct Op {
    const char* name;
    const char* caption;
    void (*run)(LowLatencyAudioTest&);
  };
  // The table's order is the order on screen. The lambdas capture nothing, which is what lets them
  // be stored as plain function pointers.
  const Op ops[] = {
      {"Initialize", "Init", [](LowLatencyAudioTest& b) { b.Initialize(); }},
      {"LoadAudio1", "Load 1", [](LowLatencyAudioTest& b) { b.LoadAudio1(); }},
      {"LoadAudio2", "Load 2", [](LowLatencyAudioTest& b) { b.LoadAudio2(); }},
      {"Unload", "Unload", [](LowLatencyAudioTest& b) { b.Unload(); }},
      {"Dispose", "Dispose", [](LowLatencyAudioTest& b) { b.Dispose(); }},
      {"PlayAudio1", "Play", [](LowLatencyAudioTest& b) { b.PlayAudio1(); }},
      {"PlayAudio2", "Play R 0.3", [](LowLatencyAudioTest& b) { b.PlayAudio2(); }},
      {"PlayAudio3", "Loop 0.5", [](LowLatencyAudioTest& b) { b.PlayAudio3(); }},
      {"StopLatestPlay", "Stop", [](LowLatencyAudioTest& b) { b.StopLatestPlay(); }},
      {"Prepare", "Prepare", [](LowLatencyAudioTest& b) { b.Prepare(); }},
      {"TrackPause", "Pause", [](LowLatencyAudioTest& b) { b.TrackPause(); }},
      {"TrackResume", "Resume", [](LowLatencyAudioTest& b) { b.TrackResume(); }},
      {"RememberPause", "Rem pause", [](LowLatencyAudioTest& b) { b.RememberPause(); }},
      {"RememberResume", "Rem resume", [](LowLatencyAudioTest& b) { b.RememberResume(); }},
      {"PlayPrepared", "Play prep", [](LowLatencyAudioTest& b) { b.PlayPrepared(); }},
  };
  for (int i = 0; i < int(std::size(ops)); ++i) {
    // Five buttons to a row, left to right. The integer division picks the row before the cast: i
    // = 7 is column 2 of row 1, so "Loop 0.5" lands at (0, -46).
    const Vector2 pos{-276.0f + float(i % 5) * 138.0f, 2.0f - float(i / 5) * 48.0f};
    // Copied out of the table because ops is gone once this function returns, while the button's
    // callback lives on.
    auto run = ops[i].run;
    Button(
        panel, ops[i].name, pos, {130, 42}, ops[i].caption, theme.benchKey, [bench, run] { run(*bench); }, 20);
  }
  return bench;
}
