/*
 * Runs one play: loads the chart, drives the music and its lead-in, publishes the PlayClock, and
 * keeps score, health and the ways a play ends. Awake hooks Tick in before the frame's updates;
 * once Start has set ready_, Tick reads the music position, runs the countdowns and publishes, so
 * later readers find a fresh clock. Start leaves the play paused and PlayMusic releases it.
 * RestartPlay and PlayMusic2 seek and set a new countdown; StopPlay then holds the music until
 * Tick starts it again. Judgements come in through Judge, which updates the state, the HUD, the
 * log and the health.
 */
#include "play/RhythmGameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/rhythm/MusicPlayer.h"
#include "play/Grading.h"
#include "play/PlayFlow.h"
#include "play/PlayHud.h"

namespace {
std::string Fixed2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", double(v));
  return buf;
}
// The default number format of a float: as short as it reads back (1, 1.1, 0.85).
std::string General(float v) {
  char buf[64];
  // Six significant digits hide the float's rounding: 1.1f widens to about 1.10000002 and still
  // prints as 1.1.
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}
// EventsForLane returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<NoteEvent> kNoEvents;
}  // namespace

RhythmGameController* RhythmGameController::Find() {
  GameObject* go = GameObject::FindWithTag("GameController");
  return go ? go->GetComponent<RhythmGameController>() : nullptr;
}

// The chart's own rate wins, because event samples are counted in it; the player's rate and then
// 48000 are fallbacks.
int RhythmGameController::SampleRate() const {
  if (playingChart && playingChart->sampleRate() > 0) return playingChart->sampleRate();
  return musicPlayer ? musicPlayer->SampleRate() : 48000;
}

// Seconds by which the music starts ahead of the countdown's zero. Tick adds the player's delay
// setting to it: 0.095 starts the music 95 ms early, and -0.03 starts it 30 ms late.
float RhythmGameController::PlatformOffset() {
  switch (Application::platformKind()) {
    case PlatformKind::Android:
      return -0.03f;
    case PlatformKind::Editor:
      return Application::isMacOS() ? 0.12f : 0.095f;
    default:
      return 0.095f;
  }
}

bool RhythmGameController::IsFirstPlayed() const { return PrefKeys::isFirstPlayed.Get() != 0; }

int RhythmGameController::IsWuJin() const { return flow ? flow->IsWuJin() : 0; }

int RhythmGameController::ColourSet() const {
  return Grading::ColourSet(PrefKeys::goldSwordGift.Get() == 1, flow && flow->IsBuyOnce(),
                            PrefKeys::nowBoxColorID.Get());
}

void RhythmGameController::Awake() {
  Time::SetTargetFrameRate(60);
  userSetSpeed = LevelData::GetUserSpeed();
  state_.hp = FixedData::HP;
  state_.isPass = false;
  world_ = &World::Current();
  // The hook captures this object, so its handle and its world are kept for OnDestroy to remove
  // it; otherwise the world would go on calling a destroyed controller.
  tickHook_ = world_->AddHook(FramePhase::PreUpdate, [this] { Tick(); });
}

void RhythmGameController::OnDestroy() {
  if (world_ && tickHook_) world_->RemoveHook(tickHook_);
  tickHook_ = 0;
}

// Must run before Start turns the window into samples. A table value of 5 on "d2" gives 130 ms and
// 32 units per second, a value of 6 gives 120 ms and 33. Any other difficulty name leaves both
// fields as they were.
void RhythmGameController::SetDiff() {
  const int r = CSV::GetInstance()->getInt(LevelData::GetNowMusicID(), 3);
  const std::string d = LevelData::GetNowLevelDiff();
  if (r < 6) {
    if (d == "d1") {
      hitWindowRangeInMS = 150;
      noteSpeed = 30;
    } else if (d == "d2") {
      hitWindowRangeInMS = 130;
      noteSpeed = 32;
    }
  } else {
    if (d == "d1") {
      hitWindowRangeInMS = 130;
      noteSpeed = 32;
    } else if (d == "d2") {
      hitWindowRangeInMS = 120;
      noteSpeed = 33;
    }
  }
}

void RhythmGameController::InitializeLeadIn() {
  // The countdown set here stands still until the play is released, since Tick runs it only while
  // unpaused.
  if (fixedTimeSetInUI > 0) {
    leadInTimeLeft = timeLeftToPlay = fixedTimeSetInUI;
  } else if (audioCom) {
    audioCom->Play();
  }
}

bool RhythmGameController::LoadChart() {
  if (chartLoaded_) return playingChart != nullptr;
  // Set before the attempt, so a failed load is not tried again and later calls simply answer
  // false. Start or a lane's request may come first; either one does the loading for both.
  chartLoaded_ = true;
  const int song = LevelData::GetNowMusicID();
  kgyName = IsFirstPlayed() ? CSV::GetInstance()->GetResourceName(song) : "beat";
  std::string clipName;
  if (!editMusic.empty()) {
    kgyName = editMusic;
    chartResource_ = "Chartbook/" + editMusic;
    // The edited chart's name ends in one extra character that the clip's name lacks: "song2"
    // plays the clip "song".
    clipName = editMusic.substr(0, editMusic.size() - 1);
  } else {
    const std::string diff = LevelData::GetNowLevelDiff();
    // Only the difficulty's first character is dropped: "beat" with "d2" reads "Chartbook/beat2".
    chartResource_ = "Chartbook/" + kgyName + (diff.empty() ? std::string() : diff.substr(1));
    clipName = kgyName;
  }
  // A missing or malformed chart gives null (and the loader's error line).
  playingChart = NoteChart::LoadForClip(chartResource_, clipName);
  if (!playingChart) return false;
  if (musicPlayer) {
    musicPlayer->LoadChart(playingChart);
    sampleAllForClip = musicPlayer->GetTotalSamples(clipName);
  }
  // "Elect" then "long", stable-sorted by start: equal starts keep "Elect" first.
  if (const NoteTrack* elect = playingChart->GetTrack("Elect")) events_ = elect->events;
  if (const NoteTrack* longTrack = playingChart->GetTrack("long"))
    events_.insert(events_.end(), longTrack->events.begin(), longTrack->events.end());
  std::stable_sort(events_.begin(), events_.end(),
                   [](const NoteEvent& a, const NoteEvent& b) { return a.startSample < b.startSample; });
  return true;
}

const std::vector<NoteEvent>& RhythmGameController::EventsForLane(int laneID) {
  if (!LoadChart()) return kNoEvents;
  auto it = dealt_.find(laneID);
  if (it != dealt_.end()) return it->second;
  // The list is built at a lane's first request and kept, so later requests return the same one.
  // It inherits the start order of events_.
  std::vector<NoteEvent>& out = dealt_[laneID];
  // A payload names its lane; 11 is both lanes; anything else no lane.
  for (const NoteEvent& e : events_)
    if (e.payload == laneID || e.payload == 11) out.push_back(e);
  return out;
}

void RhythmGameController::Start() {
  const int song = LevelData::GetNowMusicID();
  CSV& table = *CSV::GetInstance();
  SetDiff();
  if (hud) hud->ShowHealth(state_);
  const bool endless = IsWuJin() == 1;
  if (endless) {
    StartCoroutine("GetSpeedForUI", GetSpeedForUI());
  } else if (hud) {
    hud->ShowSpeed(General(userSetSpeed));
  }
  for (GameObject* g : {lessonUI, finishUI, failToPlay})
    if (g) g->SetActive(false);
  // The play waits here, paused, until PlayMusic or PlayMusic2 releases it.
  isPauseState = true;
  InitializeLeadIn();

  const bool tutorial = !IsFirstPlayed();
  if (tutorial && HPUI) HPUI->SetActive(false);
  const bool loaded = LoadChart();
  // Comes after LoadChart because SampleRate prefers the chart's rate, and after SetDiff because
  // that picks the milliseconds. At 48000 a window of 130 ms is about 6240 samples.
  hitWindowRangeInSamples = PlayClock::WindowInSamples(hitWindowRangeInMS, SampleRate());
  if (hud) hud->ShowMisses(0);
  if (audioSource2 && audioCom) audioSource2->SetClip(audioCom->clip());
  Hang = song;
  openTime = table.getInt(song, 7);

  for (GameObject* g : SenceOBJ)
    if (g) g->SetActive(false);
  const int scene = tutorial ? 2 : table.GetSceneIndex(song);
  if (scene >= 0 && scene < int(SenceOBJ.size()) && SenceOBJ[scene]) SenceOBJ[scene]->SetActive(true);
  if (fixed_obj) fixed_obj->SetActive(scene >= 0 && scene <= 2);
  for (GameObject* g : effect)
    if (g) g->SetActive(false);

  if (!endless) state_.PerfectNum = Grading::PercentBonus(userSetSpeed, state_.PerfectNum);
  ReadJudgeDelay();
  // Tick does nothing until this is set, so the first clock published already has the final
  // window, speed and sample rate.
  ready_ = true;
  Publish();
  if (!loaded) Refuse("This song's chart (" + chartResource_ + ") is missing or broken, so it cannot be played.");
}

// The refused_ flag makes PlayMusic and PlayMusic2 return at once, so the play stays paused while
// the reason is on screen.
void RhythmGameController::Refuse(const std::string& reason) {
  refused_ = true;
  isPauseState = true;
  Log::Error("RhythmGameController: cannot play: " + reason);
  if (lessonUI) lessonUI->SetActive(false);
  if (hud) hud->ShowError(reason);
  if (errorUI) errorUI->SetActive(true);
  if (flow) flow->RefusePlay(reason);
}

void RhythmGameController::Publish(bool running) {
  PlayClock next;
  next.nowSample = nowSample;
  next.leadInTimeLeft = leadInTimeLeft;
  next.sampleRate = SampleRate();
  next.hitWindow = hitWindowRangeInSamples;
  next.noteSpeed = noteSpeed;
  next.pauseTimeLeading = PauseTimeLeading;
  next.frame = Time::frameCount();
  // A running frame is stamped with the moment the music position was read, a paused one with the
  // present clock time.
  next.time = musicPlayer ? (running ? musicPlayer->lastReadTime() : musicPlayer->ClockTime()) : 0.0;
  // The old reading is stored before it is replaced, so the newest entry in history_ is the one
  // just before clock_. The trimming below drops the front only when the entry after it is also
  // over 0.25 s old, which keeps one reading from beyond that limit.
  history_.push_back(clock_);
  // lastRunning_ still describes the previous frame here; updating it first would link readings
  // across a pause.
  clock_ = PlayClock::Follow(clock_, lastRunning_, next);
  lastRunning_ = running;
  // Enough readings for the largest delay at any frame rate, and a bound at high ones.
  while (history_.size() > 1 && (history_.size() > 512 || history_[1].time < clock_.time - 0.25)) history_.pop_front();
}

void RhythmGameController::ReadJudgeDelay() {
  const float d = PrefKeys::DelayTime.Get();
  // A stored 0.25 becomes 0.1 s, and a value that is not finite counts as no delay.
  judgeDelay_ = std::isfinite(d) ? std::clamp(d, -0.1f, 0.1f) : 0.0f;
  // In whole microseconds: a float's 0.03 is 30 ms to the nanosecond.
  judgeDelayNs_ = std::llround(double(judgeDelay_) * 1e6) * 1000;
}

// Needs a music player; JudgeClockAt checks for one before it calls.
PlayClock RhythmGameController::ClockAtTime(double t) const {
  // Back over unbroken readings to the one whose span (from the reading before it) holds t.
  const PlayClock* at = &clock_;
  // With readings at 10.00, 10.02 and 10.04, a time of 10.01 steps back once, to the reading of
  // 10.02. The walk stops at a reading without a last one, so it does not cross a pause or a
  // rewind.
  for (auto it = history_.rbegin(); it != history_.rend() && at->hasLast && t < at->lastTime; ++it) at = &*it;
  if (t == at->time) return *at;
  double position = musicPlayer->PositionAt(t);
  // The music clock answers at most a buffer ahead; further on (a positive delay) the music
  // runs on from this frame's reading at its rate.
  const AudioSource* source = musicPlayer->audioSource();
  if (t > clock_.time && musicPlayer->IsPlaying() && source && source->clip()) {
    const double rate = double(source->clip()->frequency()) * double(source->pitch());
    // At 48000 and pitch 1.5 the music runs 72000 samples per second, so 0.05 s ahead adds 3600.
    // The larger of this and the clock's own answer is used, with the estimate held to the clip's
    // end.
    const double ahead = musicPlayer->PositionAt(clock_.time) + (t - clock_.time) * rate;
    position = std::max(position, std::min(ahead, double(source->clip()->frames())));
  }
  return at->At(t, position);
}

PlayClock RhythmGameController::JudgeClockAt(int64_t timeNs) const {
  if (judgeDelay_ == 0.0f || !musicPlayer) return ClockAt(timeNs);
  // The delay is added to the press time, so a setting of 0.03 judges a press as if it came 30 ms
  // later. A negative time stands for this frame's reading.
  const int64_t at = (timeNs < 0 ? ClockNanos(clock_.time) : timeNs) + judgeDelayNs_;
  return ClockAtTime(NanosToSeconds(at));
}

PlayClock RhythmGameController::ClockAt(int64_t timeNs) const {
  // A negative time means the caller has no moment of its own and gets the frame's clock. Unlike
  // ClockAtTime, this works from the current reading alone and does not search history_.
  if (timeNs < 0 || !musicPlayer) return clock_;
  const double t = NanosToSeconds(timeNs);
  if (t == clock_.time) return clock_;
  return clock_.At(t, musicPlayer->PositionAt(t));
}

int64_t RhythmGameController::TimeOfDelayedSample(int sample) const { return FirstMomentReaching(sample, false); }

int64_t RhythmGameController::TimeOfJudgedSample(int sample) const { return FirstMomentReaching(sample, true); }

int64_t RhythmGameController::FirstMomentReaching(int sample, bool judged) const {
  auto reached = [&](int64_t ns) { return (judged ? JudgeClockAt(ns) : ClockAt(ns)).DelayedSample() >= sample; };
  // Answers -1 when there is no unbroken last reading to search from, or when the sample has not
  // been reached by this frame.
  if (!clock_.hasLast || !musicPlayer || !reached(-1)) return -1;
  int64_t lo = ClockNanos(clock_.lastTime), hi = ClockNanos(clock_.time);
  if (reached(lo)) return lo;
  // The clock only grows between the two readings: the first nanosecond that has it.
  while (hi - lo > 1) {
    // The search keeps lo as a moment that has not reached the sample and hi as one that has,
    // until they are 1 ns apart. A frame of 16 ms takes about 24 halvings.
    const int64_t mid = lo + (hi - lo) / 2;
    if (reached(mid))
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

void RhythmGameController::Tick() {
  if (!ready_ || !isActiveAndEnabled()) return;
  if (!musicPlayer) {
    Log::Error("RhythmGameController: the music player is missing");
    return;
  }
  // Read before the pause check, so a paused frame also publishes the current position.
  nowSample = int(musicPlayer->GetLatestProcessedSample());
  if (isPauseState) {
    musicPlayer->Pause();
    // The grace period is measured from this counter, so every pause gives a new one after the
    // resume.
    PauseTimeLeading = 0;
    Publish(false);
    return;
  }
  const float dt = Time::deltaTime();
  PauseTimeLeading += dt;
  if (leadInTimeLeft > 0) leadInTimeLeft = std::max(0.0f, leadInTimeLeft - dt);
  // The countdown runs on past zero to just below -1 and then rests, which leaves room for a music
  // start with a negative offset.
  if (timeLeftToPlay > -1) {
    timeLeftToPlay -= dt;
    const float o = PlatformOffset() + PrefKeys::DelayTime.Get();
    if (timeLeftToPlay < o && !isIn) {
      // isIn and isIn2 let each source start once per countdown; RestartPlay and PlayMusic2 clear
      // both to arm them again.
      isIn = true;
      musicPlayer->Play();
      gameStart = true;
    }
    if (timeLeftToPlay < 0 && !isIn2) {
      isIn2 = true;
      if (audioSource2 && !audioSource2->isPlaying()) {
        const float length = audioSource2->clip() ? audioSource2->clip()->length() : 0.0f;
        // The second source joins at the same share of its own clip, less the music's head start:
        // 100 s at progress 0.5 with an offset of 0.095 starts at 49.905 s. Near the beginning the
        // result is held at 0.
        audioSource2->SetTime(std::max(0.0f, length * state_.gameProgress - o));
        audioSource2->Play();
      }
    }
  }
  // Published after the countdowns, so notes are placed with this frame's lead-in and not the last
  // one's.
  Publish(true);
}

void RhythmGameController::Update() {
  if (!musicPlayer || isPauseState) return;
  if (musicPlayer->IsPlaying()) RefreshPerUI();
  if (gameStart) {
    if (PrefKeys::isFirstPlayed.Get() == 1) {
      // The last 10000 samples already count as the end, so the finish does not depend on the
      // position reaching the exact clip length.
      if (nowSample >= sampleAllForClip - 10000) {
        if (IsWuJin() == 1) {
          // Pausing makes the following updates return early, so an endless round's end is handled
          // once while the restart waits.
          isPauseState = true;
          StopCoroutine("changeSpeed");
          if (!IsInvoking("RestartPlay")) Invoke("RestartPlay", 3.0f, [this] { RestartPlay(); });
          return;
        }
        // Set before the manager is called, so whatever InTheEnd reads from the state already sees
        // a passed song.
        state_.isPass = true;
        if (flow) {
          if (LevelData::GetNowMusicUnlocked() == 1) {
            flow->InTheEnd();
          } else {
            flow->InTheEndAD();
          }
        }
        // Closes this whole block, so the manager hears of the end once.
        gameStart = false;
      }
    } else {
      if (lessonUI) lessonUI->SetActive(true);
      // The end of the tutorial is the music stopping; it is handled once.
      if (!musicPlayer->IsPlaying() && !tutorialEndQueued_) {
        tutorialEndQueued_ = true;
        // Passed or failed, the tutorial's play is over here (what follows is the next one).
        if (flow) flow->PlayEnded();
        if (state_.gradeString == "D") {
          if (failToPlay) failToPlay->SetActive(true);
          // Time to read it and to press SKIP before the lesson starts again.
          Invoke("FailToReload", 3.0f, [this] { FailToReload(); });
        } else {
          if (finishUI) finishUI->SetActive(true);
          Invoke("TryOver", 5.0f, [this] { TryOver(); });
        }
      }
    }
  }
  OpenSenceEff();
}

void RhythmGameController::RefreshPerUI() {
  state_.gameProgress = sampleAllForClip > 0 ? float(nowSample) / float(sampleAllForClip) : 0.0f;
  if (hud) hud->ShowProgress(state_.gameProgress);
}

void RhythmGameController::OpenSenceEff() {
  const int rate = SampleRate();
  if (rate <= 0) return;
  // Whole seconds and a strict comparison: with openTime 10 at a rate of 48000 the effect opens at
  // sample 528000, the start of second 11.
  if (nowSample / rate > openTime) {
    // Puts the next opening out of a song's reach, so the effect is shown once.
    openTime = 10000;
    const int n = CSV::GetInstance()->getInt(Hang, 6);
    if (n >= 1 && n <= int(effect.size()) && effect[n - 1]) {
      // Switched off first so that an effect that is already on is activated afresh.
      effect[n - 1]->SetActive(false);
      effect[n - 1]->SetActive(true);
    }
  }
}

void RhythmGameController::FailToReload() {
  if (flow) flow->ReLoad();
}

void RhythmGameController::SkipTutorial() {
  // Works only while the failure panel is up and the reload is still pending. The reload is then
  // cancelled, or it would load the play scene again after the player had left for the menu.
  if (!failToPlay || !failToPlay->activeSelf() || !IsInvoking("FailToReload")) return;
  CancelInvoke("FailToReload");
  PrefKeys::isFirstPlayed.Set(1);
  Log::Info("tutorial: skipped after a failed run");
  if (flow) flow->ReturnToMainNow();
}

void RhythmGameController::TryOver() {
  if (flow) flow->ReturnToMainNow();
  PrefKeys::isFirstPlayed.Set(1);
}

void RhythmGameController::PlayMusic() {
  if (refused_) return;
  recoverPointSample = 0;
  isPauseState = false;
  isIn = false;
  ReadJudgeDelay();
  // No music starts here: clearing isIn and setting the countdown leave that to Tick, once the
  // lead-in has nearly run out.
  leadInTimeLeft = timeLeftToPlay = fixedTimeSetInUI;
}

void RhythmGameController::PauseMusic() {
  isPauseState = true;
  if (gameStart) {
    if (musicPlayer) musicPlayer->Pause();
    // Tick pauses the music player again on each paused frame, but not this source, so it has to
    // be stopped here.
    if (audioSource2) audioSource2->Pause();
  }
}

void RhythmGameController::GameSpeedControl() {
  if (IsWuJin() == 1) {
    WJSpeed = 1;
    StartChangeSpeed();
  } else {
    if (musicPlayer && musicPlayer->audioSource()) musicPlayer->audioSource()->SetPitch(userSetSpeed);
    if (audioSource2) audioSource2->SetPitch(userSetSpeed);
  }
}

void RhythmGameController::StartChangeSpeed() { StartCoroutine("changeSpeed", changeSpeed()); }

Routine RhythmGameController::changeSpeed() {
  while (true) {
    // Adds 0.003 for each second played: from 1, the speed is about 1.3 after 100 seconds. The
    // loop has no end of its own and runs until it is stopped by its name.
    WJSpeed += Time::deltaTime() * 0.003f;
    if (musicPlayer && musicPlayer->audioSource()) musicPlayer->audioSource()->SetPitch(WJSpeed);
    if (audioSource2) audioSource2->SetPitch(WJSpeed);
    co_await NextFrame();
  }
}

Routine RhythmGameController::GetSpeedForUI() {
  while (true) {
    if (hud) hud->ShowSpeed(Fixed2(WJSpeed));
    co_await WaitForSeconds(1.0f);
  }
}

// Started right after a seek and a play, it lets the music run until the next frame and then holds
// it at the new position. Tick plays it again when the two-second countdown is nearly over.
Routine RhythmGameController::StopPlay() {
  co_await NextFrame();
  if (musicPlayer) musicPlayer->Pause();
}

void RhythmGameController::RestartPlay() {
  Log::Info("等待了3秒继续开始新的一轮");
  isRestart = true;
  restartedLanes_.clear();
  isPauseState = false;
  if (musicPlayer) {
    musicPlayer->SeekToSample(0);
    musicPlayer->Play();
  }
  // The ramp resumes without resetting WJSpeed, so a new endless round carries on from the speed
  // the last one reached.
  Invoke("StartChangeSpeed", 3.0f, [this] { StartChangeSpeed(); });
  StartCoroutine("StopPlay", StopPlay());
  ++recoverRequests_;
  isIn = isIn2 = false;
  leadInTimeLeft = timeLeftToPlay = 2;
}

// Each lane counts once however often it reports. With two lanes, isRestart falls at the second
// one's first report.
void RhythmGameController::LaneRestarted(LaneController* lane) {
  if (std::find(restartedLanes_.begin(), restartedLanes_.end(), lane) == restartedLanes_.end())
    restartedLanes_.push_back(lane);
  if (restartedLanes_.size() >= noteLanes.size()) {
    isRestart = false;
    restartedLanes_.clear();
  }
}

void RhythmGameController::PlayMusic2(const std::string& degree_s) {
  if (refused_) return;
  std::string shown;
  // "SS" and "SSS" put the points back to the checkpoint and give the letter to show. "WJ" keeps
  // the points and goes on from the current sample, with the letter left empty.
  if (state_.RewindTo(degree_s)) {
    recoverPointSample = degree_s == "SS" ? state_.recoverPointSampleSS : state_.recoverPointSampleSSS;
    shown = degree_s;
  } else if (degree_s == "WJ") {
    recoverPointSample = nowSample;
  }
  isPauseState = false;
  if (musicPlayer) {
    musicPlayer->SeekToSample(recoverPointSample);
    musicPlayer->Play();
  }
  StartCoroutine("StopPlay", StopPlay());
  ++recoverRequests_;
  isIn = isIn2 = false;
  leadInTimeLeft = timeLeftToPlay = 2;
  RefreshPerUI();
  // The rewind changed the points, so the percentage is worked out again before the HUD draws it.
  state_.PerGradeNum = state_.Percentage();
  if (hud) hud->ShowRewound(state_, shown);
}

void RhythmGameController::UpdateHP() {
  if (hud) hud->ShowHealth(state_);
  if (state_.hp <= 0) {
    // On an unlocked song the game-over panel opens; on a locked one the trial ends through the
    // manager. Both ways then pause the play.
    if (LevelData::GetNowMusicUnlocked() == 1) {
      StopCoroutine("changeSpeed");
      if (gameOverUI) gameOverUI->SetActive(true);
    } else if (flow) {
      flow->InTheEndAD();
    }
    PauseMusic();
  }
}

void RhythmGameController::HPDown() {
  // The tutorial costs no health, so it cannot end through UpdateHP.
  if (!IsFirstPlayed()) return;
  state_.hp -= 1;
  UpdateHP();
}

void RhythmGameController::Missed() {
  if (hud) hud->ShowMisses(state_.MissNums);
}

void RhythmGameController::countPerAndScore(int percentNum, int ScoreNum) {
  state_.CountPerAndScore(percentNum, ScoreNum, nowSample);
  if (hud) hud->ShowJudged(state_, ScoreNum);
}

void RhythmGameController::Judge(Judgement j) {
  // Counted first, because the HUD, the logged percentage and the health step below all read the
  // updated state.
  state_.Count(j, nowSample);
  if (j.kind != "hold" && hud) hud->ShowJudged(state_, j.scoreAdded);
  // A judgement without a moment of its own takes this frame's delayed sample, which the error
  // below is measured from. Judged 1440 samples after the start at 48000, a hit is 30 ms late.
  if (j.judgedAt == Judgement::kAtFrame) j.judgedAt = DelayedSample();
  if (j.kind == "hit" && SampleRate() > 0)
    state_.hitErrorsMs.push_back(float(double(j.judgedAt - j.startSample) * 1000.0 / double(SampleRate())));
  j.perGradeNumAfter = state_.PerGradeNum;
  // Logged before health is taken, so the record of a fatal miss is in place before UpdateHP can
  // end the play.
  if (judgementLog) judgementLog->push_back(j);
  if (j.kind == "miss") {
    HPDown();
    Missed();
  }
}

NoteObject* RhythmGameController::CreatNowNote() { return noteObjectPool.Take(noteObject); }

void RhythmGameController::ReturnNoteObjectToPool(NoteObject* obj) { noteObjectPool.Return(obj); }

// Reuses the effect returned last, or makes one when the stack is empty; null when there is no
// template either. The caller should return it to the same stack, since the object does not
// remember where it came from.
GameObject* RhythmGameController::GetFreshEffectObject(std::stack<GameObject*>& stack,
                                                       const Resources::Factory& effectObject) {
  GameObject* go = nullptr;
  if (!stack.empty()) {
    go = stack.top();
    stack.pop();
  } else if (effectObject) {
    go = effectObject(nullptr);
  }
  if (go) go->SetActive(true);
  return go;
}

void RhythmGameController::ReturnEffectGoToPool(GameObject* effectGo, std::stack<GameObject*>& stack) {
  if (!effectGo) return;
  effectGo->SetActive(false);
  stack.push(effectGo);
}
