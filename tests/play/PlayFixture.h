#pragma once
// A play of a small made-up song in a headless world: a song table whose every row names
// the song "tsong" (3 stars, so "d1" has a 150 ms window), a chart written for the test, a
// silent clip of the chart's length, the null audio device on the stepped clock, and the real
// "Game" scene. Presses come from an input script in delayed-sample units.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/rhythm/NoteChart.h"
#include "play/RhythmGameController.h"
#include "tests/support/TestWorld.h"

class GameCenter;
class LaneController;
class MemoryPreferenceStore;
class PreferenceStore;
struct PlaySession;

struct ChartSpec {
  std::string name = "tsong1";
  int totalSamples = 48000 * 12;
  std::vector<NoteEvent> elect;
  std::vector<NoteEvent> longs;
  bool withLong = true;
  std::string clip;        // the chart's "clip"; empty: the name without its last character
  int sampleRate = 0;      // the chart's "sampleRate"; 0: kRate (the clip always plays at kRate)
  bool clipExists = true;  // false: no clip of that name is registered
};

class PlayFixture {
 public:
  static constexpr int kRate = 48000;
  // One frame is 1/64 s: 750 samples exactly.
  PlayFixture();
  ~PlayFixture();

  // Writes the chart (and the clip it names) under the fixture's resource folder.
  void WriteChart(const ChartSpec& spec);
  // Table row fields for every song: stars, scene, effect, effect second, unlock type, and the
  // stars that unlock it.
  void SetTableRow(int stars, int unlockType = 1, int unlockStars = 0);
  // Before Start: the store this play uses (a fresh memory store by default).
  void UseStore(std::shared_ptr<PreferenceStore> store);
  // Before Start: the session the play scene reads, instead of the fixture's own (whose
  // judgements(), ended(), Script() and Autoplay() then say nothing).
  void UseSession(std::shared_ptr<PlaySession> session) { session_ = std::move(session); }
  // Builds the start scene, which opens the play of song `song` on `diff`.
  void Start(int song = 1, const std::string& diff = "d1", bool endless = false, bool tutorialDone = true);
  void Script(std::vector<ScriptedPress> presses);
  void Autoplay();
  // Before Start: the player's speed factor for the song (1 by default).
  void SetSpeed(float speed) { speed_ = speed; }

  void StepFrames(int n) { tw.Step(n); }
  // Steps until the delayed sample reaches `sample` (at most `maxFrames`).
  void StepUntilDelayed(int sample, int maxFrames = 20000);
  void StepUntilEnded(int maxFrames = 20000);

  RhythmGameController& controller();
  GameCenter& center();
  LaneController& lane(int id);
  const std::vector<Judgement>& judgements() const { return judgements_; }
  bool ended() const { return ended_; }
  MemoryPreferenceStore* memoryStore() const { return memory_.get(); }

  TestWorld tw{1.0f / 64.0f};

 private:
  std::filesystem::path dir_;
  std::string previousRoot_;
  std::shared_ptr<MemoryPreferenceStore> memory_;
  std::shared_ptr<PreferenceStore> store_;
  std::shared_ptr<PlaySession> session_;
  std::vector<Judgement> judgements_;
  std::vector<ScriptedPress> script_;
  bool useScript_ = false;
  bool autoplay_ = false;
  bool ended_ = false;
  int stars_ = 3, unlockType_ = 1, unlockStars_ = 0;
  float speed_ = 1.0f;
};
