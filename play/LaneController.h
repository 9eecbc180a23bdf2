#pragma once
// One of the two lanes of the play scene: holds the chart events dealt to it, spawns a note
// for each a whole number of seconds ahead of the delayed sample clock, keeps the live notes
// in a queue, reads its half of the screen (and its key), judges presses against the head
// note, handles long notes, and turns every judgement into score, popups and effects.
// Does nothing while the controller is paused.
//
// Each press, release and empty tap is judged at its own moment: the events of a frame are
// taken in the order they came, each on the clock at its timestamp (the controller's
// JudgeClockAt), so two presses in one frame can judge two notes and a tap with its release
// in one frame is a tap. Misses, long-note ends and the hold rule are taken on the frame's
// clock. Every one of these moments is moved on by the player's "DelayTime" (see
// JudgeClockAt), so a press and the miss test of its note always agree; notes are drawn and
// spawned on the frame's clock as it is.
// A press that will hit plays its hit sound the moment it is taken (an input listener,
// between frames); the frame that judges it then plays no second one.
// Every judgement goes to the controller
// through one call (RhythmGameController::Judge); the lane itself only shows it (popups,
// effects, sword, camera, vibration).
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/rhythm/NoteChart.h"
#include "play/Judgement.h"
#include "play/NoteObject.h"

class RhythmGameController;
class NoteObject;
class SwordHit;
class Animation;
class CameraShake;
class CamRotat;
class AudioManager;
class GameObject;
class Transform;

class LaneController : public Component {
 public:
  // The lanes' shared hit flag of the current world: set on every scored hit, cleared by the
  // background effect that consumes it.
  static bool& isHit();

  RhythmGameController* gameController = nullptr;  // set when the scene is built
  int laneID = 1;
  KeyCode keyboardButton = KeyCode::None;
  // The remappable key binding that plays this lane too ("lane1", "lane2"; see the settings).
  std::string keyAction;
  Transform* targetVisuals = nullptr;
  Transform* TargetPic = nullptr;
  Transform* targetTopTrans = nullptr;
  std::vector<NoteEvent> laneEvents;
  int pendingEventIdx = 0;
  std::deque<NoteObject*> trackedNotes;
  NoteObject* noteObject = nullptr;
  SwordHit* swordHit = nullptr;  // `SwordHit` in the scene's words
  GameObject* longTailEff = nullptr;
  GameObject* SuperPrefect = nullptr;
  GameObject* PrefectObj = nullptr;
  GameObject* GreatObj = nullptr;
  GameObject* GoodObj = nullptr;
  GameObject* MissObj = nullptr;
  Animation* gradeAnim = nullptr;
  Animation* CamShake = nullptr;
  CameraShake* CamShake2 = nullptr;
  CamRotat* CR = nullptr;
  AudioManager* NAD = nullptr;
  float songSpeed = 1;
  float camShakeNum = 1;
  GameObject* targetAim[3] = {nullptr, nullptr, nullptr};
  GameObject* hitEffectObj = nullptr;
  int glodBoxID = 100000;
  bool inOne = false;
  bool isGlodBox = false;
  bool isInRecover = false;
  TouchPhase lastTouchPhase = TouchPhase::Ended;
  TouchPhase curTouchPhase = TouchPhase::Ended;
  bool isTouced = false;
  bool isRelease = false;
  bool hitIN = false;
  int hitComboTimes = 0;
  float HitDTime222 = 0;
  int tempScore = 0;
  int tempPercent = 0;
  // Play the hit sound when the press is taken, not in the frame that judges it.
  bool soundAtPress = true;

  void AddEventToLane(const NoteEvent& evt) { laneEvents.push_back(evt); }
  void InitEffectPool();
  int GetRoadSample() const;
  void CheckSpawnNext();
  void CheckNoteHit();
  void SetHitlevel(int hitLevel, NoteObject* note);
  void ChangeHitGrade(int hitLevel);
  void CreateHitEffect(int x, int hitGrade, float noteZ);
  void isMissed();
  void CloseHitGrade();
  void CloseWarning();
  void SetRe() { isInRecover = true; }
  void Touced() { isTouced = true; }
  Vector3 TargetPosition() const;

  // A stand-in for this lane's key, for the autoplay bot and input scripts: the same path
  // as a key press, delivered in the frame it is called before the lane's update, at the
  // moment `timeNs` (ns on the world's clock; -1: the frame's).
  void SetVirtualKey(bool down, int64_t timeNs = -1);
  bool virtualKeyHeld() const { return virtualHeld_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Edge {
    int64_t timeNs;  // -1: the frame's moment
    bool press;
  };
  // This frame's presses and releases of the lane in order, from every source; keeps track
  // of which sources hold the lane (also while paused).
  std::vector<Edge> CollectEdges();
  bool IsLaneKey(KeyCode k) const;
  bool OnLaneHalf(Vector2 position) const;
  // The head step (misses, long notes over) on the clock `at`.
  void SettleHead(const PlayClock& at);
  void Press(const PlayClock& at);
  void CheckNoteHit(const PlayClock& at);
  void Release(const PlayClock& at);
  void Miss(int judgedAt);
  void PlayHitSound();
  // An input taken between frames: a press that will hit plays its sound now.
  void OnInputTaken(const InputEvent& e);
  void JudgeHead(NoteObject* note, const PlayClock& at);
  // Reports a judgement of `note` (null: none in particular) to the controller.
  void Report(const NoteObject* note, int grade, const char* kind, int points = 0, int score = 0);
  void ReadTouches();
  bool KeyHeld() const;
  // Whether a finger (no widget's) is down on this lane's half.
  bool TouchHeld() const;
  void Vibrate(bool light);

  NoteObject* judging_ = nullptr;  // the note being scored, for the effect and the report
  NoteBinding binding_;
  int seenRecover_ = 0;
  bool virtualHeld_ = false;
  std::vector<Edge> virtualEdges_;  // this frame's, in the order they were set
  std::set<int> holding_;           // sources holding the lane: keys, fingers, the stand-in
  // Notes whose hit sound a press already played, with that press's moment; the frame that
  // judges the hit confirms it.
  struct Heard {
    const NoteObject* note;
    int startSample;
    int64_t timeNs;
  };
  std::vector<Heard> heard_;
  bool soundPlayed_ = false;            // the hit being judged was heard at its press
  int judgedAt_ = Judgement::kAtFrame;  // the moment of the judgement being reported
  int listener_ = 0;
  InputSystem* listenedTo_ = nullptr;
};
