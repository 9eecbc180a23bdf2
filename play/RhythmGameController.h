#pragma once
// The one controller of the play scene: loads the chart of the chosen song and difficulty,
// deals its events to the lanes, runs the music clock every note is timed against (the
// lead-in, starting, pausing, rewinding and restarting the music), counts every judgement
// into the play's state, keeps health and the revive checkpoints, raises the tempo in endless
// mode, and hands the end of the song to the play's manager. Owns the note and effect pools.
//
// The clock is published once per frame, in the frame's PreUpdate phase (after the Starts,
// before any Update), so lanes, notes and bots all read the same clock whatever order they
// update in.
// Lanes report each judgement through Judge(); the HUD only draws what the controller tells it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/rhythm/NoteChart.h"
#include "play/Judgement.h"
#include "play/NoteObject.h"
#include "play/PlayClock.h"
#include "play/PlayState.h"

class AudioSource;
class GameObject;
class LaneController;
class MusicPlayer;
class PlayFlow;
class PlayHud;
class World;

class RhythmGameController : public Component {
 public:
  // Scene settings.
  std::string editMusic;
  float fixedTimeSetInUI = 3.0f;
  float hitWindowRangeInMS = 150.0f;
  float noteSpeed = 50.0f;
  Resources::Factory noteObject;
  Resources::Factory downEffect, HitEffectRed, HitEffectBlue, HitEffectPink, HitEffectGreen, HitEffectPurple,
      HitEffectYellow, HitEffectGold;
  std::vector<LaneController*> noteLanes;  // the lanes; each takes its events from EventsForLane
  MusicPlayer* musicPlayer = nullptr;
  AudioSource* audioCom = nullptr;
  AudioSource* audioSource2 = nullptr;
  std::vector<GameObject*> SenceOBJ;
  GameObject* fixed_obj = nullptr;
  std::vector<GameObject*> effect;
  PlayHud* hud = nullptr;    // the labels: HPNum, ProgressSlider, ... are reached through it
  PlayFlow* flow = nullptr;  // the play's manager (GameCenter)
  GameObject* HPUI = nullptr;
  GameObject* gameOverUI = nullptr;
  GameObject* lessonUI = nullptr;
  GameObject* finishUI = nullptr;
  GameObject* failToPlay = nullptr;
  GameObject* warningShow = nullptr;
  GameObject* errorUI = nullptr;  // shown instead of the play when it cannot run

  // Flow and clock.
  std::string kgyName;
  std::shared_ptr<NoteChart> playingChart;
  int sampleAllForClip = 0;
  int nowSample = 0;
  int hitWindowRangeInSamples = 0;
  float leadInTimeLeft = 0;
  float timeLeftToPlay = 0;
  float PauseTimeLeading = 0;
  bool isPauseState = true;
  bool isIn = false, isIn2 = false;
  bool gameStart = false;
  bool isRestart = false;
  float userSetSpeed = 1;
  float WJSpeed = 1;
  int Hang = 0;
  int openTime = 0;
  int recoverPointSample = 0;
  NotePool noteObjectPool;
  std::stack<GameObject*> downEffectObjectPool, hitEffectObjectPool, hitLongNoteEffectObjectPool;

  // The play's state: score, combo, percentage, grade counts, health, checkpoints.
  PlayState& state() { return state_; }
  const PlayState& state() const { return state_; }
  // The clock of this frame.
  const PlayClock& clock() const { return clock_; }
  // The clock at an input's own moment (ns on the world's clock; -1, or no music player:
  // this frame's): what a press, a release or an empty tap is judged on.
  PlayClock ClockAt(int64_t timeNs) const;
  // The clock a press, a release, an empty tap, a miss or a long note's end at `timeNs` is
  // judged on: the clock at that moment moved on by the player's "DelayTime" (read at each
  // play start), so a player who taps d seconds late sets -d and is judged on time. -1: this
  // frame's moment. Moments back to a few frames before this one are answered from the
  // readings of those frames (not before a pause or rewind). With no delay this is ClockAt.
  PlayClock JudgeClockAt(int64_t timeNs) const;
  // The "DelayTime" judging uses this play, seconds (-0.1 to 0.1).
  float judgeDelay() const { return judgeDelay_; }
  // The moment (ns) since the last frame at which DelayedSample reached `sample`: the first
  // nanosecond whose clock has it. -1 (this frame's moment) when this frame has no reading of
  // the frame before, or the sample was not reached by this frame.
  int64_t TimeOfDelayedSample(int sample) const;
  // The same on the judging clock (JudgeClockAt): the moment since the last frame at which a
  // press is judged at `sample` or later. Equal to TimeOfDelayedSample with no delay.
  int64_t TimeOfJudgedSample(int sample) const;
  // The delayed sample the judging clock of this frame's moment has reached.
  int JudgedSample() const { return JudgeClockAt(-1).DelayedSample(); }

  int SampleRate() const;
  int DelayedSample() const { return clock_.DelayedSample(); }
  int HitWindowSampleWidth() const { return hitWindowRangeInSamples; }
  float WindowSizeInUnits() const { return noteSpeed * hitWindowRangeInMS * 0.001f; }

  // The events of the chart dealt to the lane `laneID`, in the order they spawn (the chart
  // is loaded on first need). Empty when the play cannot run.
  const std::vector<NoteEvent>& EventsForLane(int laneID);
  // Counts how many recover requests (revive, endless restart) were made; a lane that sees
  // the count change drops its notes and jumps to recoverPointSample.
  int RecoverRequests() const { return recoverRequests_; }
  // The play was refused (missing or broken chart).
  bool refused() const { return refused_; }

  // A lane's judgement of a note: counts it into the state, redraws the HUD, takes the
  // health a miss costs and keeps it for the report.
  void Judge(Judgement judgement);
  // The colour set of this play's notes and hit effects (0, 1 or 2).
  int ColourSet() const;
  // 1 in endless mode.
  int IsWuJin() const;

  void PlayMusic();
  void PauseMusic();
  // The failed tutorial's SKIP: the lesson counts as done and the song list opens.
  void SkipTutorial();
  void GameSpeedControl();
  void StartChangeSpeed();
  void PlayMusic2(const std::string& degree_s);
  void UpdateHP();
  void HPDown();
  void Missed();
  void countPerAndScore(int percentNum, int ScoreNum);
  NoteObject* CreatNowNote();
  void ReturnNoteObjectToPool(NoteObject* obj);
  GameObject* GetFreshEffectObject(std::stack<GameObject*>& stack, const Resources::Factory& effectObject);
  void ReturnEffectGoToPool(GameObject* effectGo, std::stack<GameObject*>& stack);
  void RefreshPerUI();
  void RestartPlay();
  void SetDiff();

  // The audio offset of a platform kind, seconds: when the music starts relative to the
  // lead-in's end ("android", "editor" on macOS, anything else).
  static float PlatformOffset();

  // Judgements of this play in order, when a report was asked for (null otherwise).
  std::vector<Judgement>* judgementLog = nullptr;
  // A lane has done its endless restart; the flag clears once every lane has.
  void LaneRestarted(LaneController* lane);

  static RhythmGameController* Find();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine changeSpeed();
  Routine GetSpeedForUI();
  Routine StopPlay();
  // The clock's steps of a frame (music position, pause, lead-in, music starts), then the
  // snapshot for everyone's updates. Runs in the PreUpdate phase.
  void Tick();
  // `running`: the reading is of an unpaused frame.
  void Publish(bool running = false);
  // Reads "DelayTime" for judging.
  void ReadJudgeDelay();
  // The clock at clock time `t` (seconds), from this frame's reading or an earlier one.
  PlayClock ClockAtTime(double t) const;
  // The first moment since the last frame whose clock (the judging one when `judged`) has
  // reached `sample`; -1 as TimeOfDelayedSample says.
  int64_t FirstMomentReaching(int sample, bool judged) const;
  bool LoadChart();
  void Refuse(const std::string& reason);
  void OpenSenceEff();
  void InitializeLeadIn();
  void FailToReload();
  void TryOver();
  bool IsFirstPlayed() const;

  PlayState state_;
  PlayClock clock_;
  std::deque<PlayClock> history_;  // the readings before clock_, oldest first, ~0.25 s of them
  float judgeDelay_ = 0;
  int64_t judgeDelayNs_ = 0;
  bool lastRunning_ = false;
  World* world_ = nullptr;
  int tickHook_ = 0;
  bool ready_ = false;  // Start has run
  bool chartLoaded_ = false;
  bool refused_ = false;
  std::string chartResource_;
  std::vector<NoteEvent> events_;                // "Elect" then "long", stable-sorted by start
  std::map<int, std::vector<NoteEvent>> dealt_;  // by lane ID
  int recoverRequests_ = 0;
  std::vector<LaneController*> restartedLanes_;
  bool tutorialEndQueued_ = false;
};
