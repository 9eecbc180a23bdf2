#pragma once
// The one controller of the play scene: loads the chart of the chosen song and difficulty,
// deals its events to the two lanes, owns the music clock every note is timed against, runs
// the lead-in, starts, pauses, rewinds and restarts the music, keeps score, combo,
// percentage, grade letter and health, records the revive checkpoints, raises the tempo in
// endless mode, and hands the end of the song to GameCenter. Owns the note and effect pools.
#include <functional>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/rhythm/NoteChart.h"

class AudioSource;
class GameObject;
class LaneController;
class MusicPlayer;
class NoteObject;
class UILabel;
class UISlider;
class Animation;

// One judgement of a play, as the headless report lists it.
struct Judgement {
  int lane = 0;
  int startSample = 0;
  int endSample = 0;
  int judgedAt = 0;  // DelayedSample when judged
  int grade = 0;
  int scoreAdded = 0;
  float perGradeNumAfter = 0;
  std::string kind;  // "hit", "miss" or "hold"
};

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
  std::vector<LaneController*> noteLanes;
  MusicPlayer* musicPlayer = nullptr;
  AudioSource* audioCom = nullptr;
  AudioSource* audioSource2 = nullptr;
  std::vector<GameObject*> SenceOBJ;
  GameObject* fixed_obj = nullptr;
  std::vector<GameObject*> effect;
  UILabel* comboText = nullptr;
  UILabel* MissNum = nullptr;
  UILabel* speedNum = nullptr;
  UILabel* scoreText = nullptr;
  UILabel* addingScore = nullptr;
  Animation* addingScoreAnim = nullptr;  // the score-gain label's pop
  UILabel* PerGrade = nullptr;
  UILabel* gradeText = nullptr;
  UILabel* HPNum = nullptr;
  UILabel* progressNum = nullptr;
  UISlider* HPSlider = nullptr;
  UISlider* ProgressSlider = nullptr;
  GameObject* HPUI = nullptr;
  GameObject* gameOverUI = nullptr;
  GameObject* lessonUI = nullptr;
  GameObject* finishUI = nullptr;
  GameObject* failToPlay = nullptr;
  GameObject* warningShow = nullptr;

  // Play state.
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
  bool isPass = false;
  float userSetSpeed = 1;
  float WJSpeed = 1;
  int comboNum = 0;
  int nowScore = 0;
  int perNum = 0;
  int allperNum = 0;
  float PerfectNum = 0;
  float PerGradeNum = 0;
  std::string gradeString = "D";
  int GradeNum = 0;
  int MissNums = 0;
  int hp = 6, AllHP = 6;
  float gameProgress = 0;
  int Hang = 0;
  int openTime = 0;
  int recoverPointSample = 0;
  int recoverPointSampleSS = 0, recoverScorePlayerSS = 0, perNumRecover2S = 0, allperNumRecover2S = 0;
  float ss_BestProgress = 0;
  bool has_ss = false;
  int recoverPointSampleSSS = 0, recoverScorePlayerSSS = 0, perNumRecover3S = 0, allperNumRecover3S = 0;
  float sss_BestProgress = 0;
  bool has_sss = false;
  std::stack<NoteObject*> noteObjectPool;
  std::stack<GameObject*> downEffectObjectPool, hitEffectObjectPool, hitLongNoteEffectObjectPool;

  int SampleRate() const;
  int DelayedSample() const;
  int HitWindowSampleWidth() const { return hitWindowRangeInSamples; }
  float WindowSizeInUnits() const { return noteSpeed * hitWindowRangeInMS * 0.001f; }

  void PlayMusic();
  void PauseMusic();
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

  // The grade letter of a percentage.
  static std::string GradeLetter(float percent);
  // The audio offset of a platform kind, seconds: when the music starts relative to the
  // lead-in's end ("android", "editor" on macOS, anything else).
  static float PlatformOffset();

  // Judgements of this play in order, when a report was asked for (null otherwise).
  std::vector<Judgement>* judgementLog = nullptr;
  void RecordJudgement(int lane, const NoteObject& note, int grade, int scoreAdded, const char* kind);
  // A lane has done its endless restart; the flag clears once both have.
  void LaneRestarted(LaneController* lane);

  static RhythmGameController* Find();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Routine changeSpeed();
  Routine GetSpeedForUI();
  Routine StopPlay();
  void OpenSenceEff();
  void InitializeLeadIn();
  void FailToReload();
  void TryOver();
  bool IsFirstPlayed() const;
  std::vector<LaneController*> restartedLanes_;
  bool tutorialEndQueued_ = false;
};
