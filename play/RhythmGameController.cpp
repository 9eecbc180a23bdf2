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
#include "engine/platform/Application.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "play/NoteObject.h"

namespace {
void Show(UILabel* label, const std::string& text) {
  if (label) label->SetText(text);
}
void Show(UISlider* slider, float value) {
  if (slider) slider->SetValue(value);
}
std::string Fixed2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", double(v));
  return buf;
}
// The default number format of a float: as short as it reads back (1, 1.1, 0.85).
std::string General(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}
}  // namespace

RhythmGameController* RhythmGameController::Find() {
  GameObject* go = GameObject::FindWithTag("GameController");
  return go ? go->GetComponent<RhythmGameController>() : nullptr;
}

int RhythmGameController::SampleRate() const {
  if (playingChart && playingChart->sampleRate() > 0) return playingChart->sampleRate();
  return musicPlayer ? musicPlayer->SampleRate() : 48000;
}

int RhythmGameController::DelayedSample() const {
  return nowSample - int(std::trunc(double(leadInTimeLeft) * double(SampleRate())));
}

float RhythmGameController::PlatformOffset() {
  switch (Application::platformKind()) {
    case PlatformKind::Android: return -0.03f;
    case PlatformKind::Editor: return Application::isMacOS() ? 0.12f : 0.095f;
    default: return 0.095f;
  }
}

std::string RhythmGameController::GradeLetter(float p) {
  if (p >= 100) return "SSS";
  if (p >= 97) return "SS";
  if (p >= 94) return "S";
  if (p >= 90) return "A";
  if (p >= 80) return "B";
  if (p >= 60) return "C";
  return "D";
}

bool RhythmGameController::IsFirstPlayed() const { return PrefKeys::isFirstPlayed.Get() != 0; }

void RhythmGameController::Awake() {
  Time::SetTargetFrameRate(60);
  userSetSpeed = LevelData::GetUserSpeed();
  hp = FixedData::HP;
  isPass = false;
}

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
  if (fixedTimeSetInUI > 0) {
    leadInTimeLeft = timeLeftToPlay = fixedTimeSetInUI;
  } else if (audioCom) {
    audioCom->Play();
  }
}

void RhythmGameController::Start() {
  const int song = LevelData::GetNowMusicID();
  CSV& table = *CSV::GetInstance();
  SetDiff();
  Show(HPNum, std::to_string(hp));
  GameCenter* center = GameCenter::instance();
  const bool endless = center && center->isWuJin == 1;
  if (endless) {
    StartCoroutine("GetSpeedForUI", GetSpeedForUI());
  } else {
    Show(speedNum, General(userSetSpeed));
  }
  for (GameObject* g : {lessonUI, finishUI, failToPlay})
    if (g) g->SetActive(false);
  isPauseState = true;
  InitializeLeadIn();

  const bool tutorial = !IsFirstPlayed();
  if (!tutorial) {
    kgyName = table.getString(song, 2);
  } else {
    kgyName = "beat";
    if (HPUI) HPUI->SetActive(false);
  }
  std::string chartResource, clipName;
  if (!editMusic.empty()) {
    kgyName = editMusic;
    chartResource = "Chartbook/" + editMusic;
    clipName = editMusic.substr(0, editMusic.size() - 1);
  } else {
    const std::string diff = LevelData::GetNowLevelDiff();
    chartResource = "Chartbook/" + kgyName + (diff.empty() ? std::string() : diff.substr(1));
    clipName = kgyName;
  }
  playingChart = NoteChart::Load(chartResource);
  if (musicPlayer && playingChart) {
    musicPlayer->LoadChart(playingChart);
    sampleAllForClip = musicPlayer->GetTotalSamples(clipName);
  }
  for (LaneController* lane : noteLanes) lane->gameController = this;

  if (playingChart) {
    std::vector<NoteEvent> events;
    if (const NoteTrack* elect = playingChart->GetTrack("Elect")) events = elect->events;
    if (const NoteTrack* longTrack = playingChart->GetTrack("long"))
      events.insert(events.end(), longTrack->events.begin(), longTrack->events.end());
    std::stable_sort(events.begin(), events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.startSample < b.startSample; });
    for (const NoteEvent& e : events)
      for (LaneController* lane : noteLanes)
        if (e.payload == lane->laneID || e.payload == 11) lane->AddEventToLane(e);
  }
  hitWindowRangeInSamples = int(std::trunc(double(hitWindowRangeInMS) * 0.001 * double(SampleRate())));
  Show(MissNum, "0");
  if (audioSource2 && audioCom) audioSource2->SetClip(audioCom->clip());
  Hang = song;
  openTime = table.getInt(song, 7);

  for (GameObject* g : SenceOBJ)
    if (g) g->SetActive(false);
  const int scene = tutorial ? 2 : table.getInt(song, 5) - 1;
  if (scene >= 0 && scene < int(SenceOBJ.size()) && SenceOBJ[scene]) SenceOBJ[scene]->SetActive(true);
  if (fixed_obj) fixed_obj->SetActive(scene >= 0 && scene <= 2);
  for (GameObject* g : effect)
    if (g) g->SetActive(false);

  if (!endless) {
    if (userSetSpeed == 1.0f) PerfectNum = 0;
    if (userSetSpeed == 1.1f) PerfectNum = 1;
    if (userSetSpeed == 1.2f) PerfectNum = 2;
  }
}

void RhythmGameController::Update() {
  if (!musicPlayer) {
    Log::Error("RhythmGameController: the music player is missing");
    return;
  }
  nowSample = int(musicPlayer->GetLatestProcessedSample());
  if (isPauseState) {
    musicPlayer->Pause();
    PauseTimeLeading = 0;
    return;
  }
  const float dt = Time::deltaTime();
  PauseTimeLeading += dt;
  if (leadInTimeLeft > 0) leadInTimeLeft = std::max(0.0f, leadInTimeLeft - dt);
  if (timeLeftToPlay > -1) {
    timeLeftToPlay -= dt;
    const float o = PlatformOffset() + PrefKeys::DelayTime.Get();
    if (timeLeftToPlay < o && !isIn) {
      isIn = true;
      musicPlayer->Play();
      gameStart = true;
    }
    if (timeLeftToPlay < 0 && !isIn2) {
      isIn2 = true;
      if (audioSource2 && !audioSource2->isPlaying()) {
        const float length = audioSource2->clip() ? audioSource2->clip()->length() : 0.0f;
        audioSource2->SetTime(std::max(0.0f, length * gameProgress - o));
        audioSource2->Play();
      }
    }
  }
  if (musicPlayer->IsPlaying()) RefreshPerUI();
  if (gameStart) {
    if (PrefKeys::isFirstPlayed.Get() == 1) {
      if (nowSample >= sampleAllForClip - 10000) {
        GameCenter* center = GameCenter::instance();
        if (center && center->isWuJin == 1) {
          isPauseState = true;
          StopCoroutine("changeSpeed");
          if (!IsInvoking("RestartPlay")) Invoke("RestartPlay", 3.0f, [this] { RestartPlay(); });
          return;
        }
        isPass = true;
        if (center) {
          if (LevelData::GetNowMusicUnlocked() == 1) {
            center->InTheEnd();
          } else {
            center->InTheEndAD();
          }
        }
        gameStart = false;
      }
    } else {
      if (lessonUI) lessonUI->SetActive(true);
      // The end of the tutorial is the music stopping; it is handled once.
      if (!musicPlayer->IsPlaying() && !tutorialEndQueued_) {
        tutorialEndQueued_ = true;
        // Passed or failed, the tutorial's play is over here (what follows is the next one).
        if (GameCenter* center = GameCenter::instance(); center && center->onPlayEnded) center->onPlayEnded();
        if (gradeString == "D") {
          if (failToPlay) failToPlay->SetActive(true);
          Invoke("FailToReload", 1.0f, [this] { FailToReload(); });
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
  gameProgress = sampleAllForClip > 0 ? float(nowSample) / float(sampleAllForClip) : 0.0f;
  Show(ProgressSlider, gameProgress);
  Show(progressNum, std::to_string(int(std::trunc(gameProgress * 100)) + 1) + "%");
}

void RhythmGameController::OpenSenceEff() {
  const int rate = SampleRate();
  if (rate <= 0) return;
  if (nowSample / rate > openTime) {
    openTime = 10000;
    const int n = CSV::GetInstance()->getInt(Hang, 6);
    if (n >= 1 && n <= int(effect.size()) && effect[n - 1]) {
      effect[n - 1]->SetActive(false);
      effect[n - 1]->SetActive(true);
    }
  }
}

void RhythmGameController::FailToReload() {
  if (GameCenter* center = GameCenter::instance()) center->ReLoad();
}

void RhythmGameController::TryOver() {
  if (GameCenter* center = GameCenter::instance()) center->ReturnToMainNow();
  PrefKeys::isFirstPlayed.Set(1);
}

void RhythmGameController::PlayMusic() {
  recoverPointSample = 0;
  isPauseState = false;
  isIn = false;
  leadInTimeLeft = timeLeftToPlay = fixedTimeSetInUI;
}

void RhythmGameController::PauseMusic() {
  isPauseState = true;
  if (gameStart) {
    if (musicPlayer) musicPlayer->Pause();
    if (audioSource2) audioSource2->Pause();
  }
}

void RhythmGameController::GameSpeedControl() {
  GameCenter* center = GameCenter::instance();
  if (center && center->isWuJin == 1) {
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
    WJSpeed += Time::deltaTime() * 0.003f;
    if (musicPlayer && musicPlayer->audioSource()) musicPlayer->audioSource()->SetPitch(WJSpeed);
    if (audioSource2) audioSource2->SetPitch(WJSpeed);
    co_await NextFrame();
  }
}

Routine RhythmGameController::GetSpeedForUI() {
  while (true) {
    Show(speedNum, Fixed2(WJSpeed));
    co_await WaitForSeconds(1.0f);
  }
}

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
  Invoke("StartChangeSpeed", 3.0f, [this] { StartChangeSpeed(); });
  StartCoroutine("StopPlay", StopPlay());
  for (LaneController* lane : noteLanes) lane->isInRecover = true;
  isIn = isIn2 = false;
  leadInTimeLeft = timeLeftToPlay = 2;
}

void RhythmGameController::LaneRestarted(LaneController* lane) {
  if (std::find(restartedLanes_.begin(), restartedLanes_.end(), lane) == restartedLanes_.end())
    restartedLanes_.push_back(lane);
  if (restartedLanes_.size() >= noteLanes.size()) {
    isRestart = false;
    restartedLanes_.clear();
  }
}

void RhythmGameController::PlayMusic2(const std::string& degree_s) {
  if (degree_s == "SS") {
    recoverPointSample = recoverPointSampleSS;
    perNum = perNumRecover2S;
    nowScore = recoverScorePlayerSS;
    allperNum = allperNumRecover2S;
    Show(gradeText, "SS");
  } else if (degree_s == "SSS") {
    recoverPointSample = recoverPointSampleSSS;
    perNum = perNumRecover3S;
    nowScore = recoverScorePlayerSSS;
    allperNum = allperNumRecover3S;
    Show(gradeText, "SSS");
  } else if (degree_s == "WJ") {
    recoverPointSample = nowSample;
  }
  isPauseState = false;
  if (musicPlayer) {
    musicPlayer->SeekToSample(recoverPointSample);
    musicPlayer->Play();
  }
  StartCoroutine("StopPlay", StopPlay());
  for (LaneController* lane : noteLanes) lane->isInRecover = true;
  isIn = isIn2 = false;
  leadInTimeLeft = timeLeftToPlay = 2;
  RefreshPerUI();
  PerGradeNum = PerfectNum + (allperNum > 0 ? float(perNum) / float(allperNum) * 100.0f : 0.0f);
  Show(PerGrade, Fixed2(PerGradeNum) + "%");
  Show(scoreText, std::to_string(nowScore));
}

void RhythmGameController::UpdateHP() {
  Show(HPSlider, AllHP > 0 ? float(hp) / float(AllHP) : 0.0f);
  Show(HPNum, std::to_string(hp));
  if (hp <= 0) {
    if (LevelData::GetNowMusicUnlocked() == 1) {
      StopCoroutine("changeSpeed");
      if (gameOverUI) gameOverUI->SetActive(true);
    } else if (GameCenter* center = GameCenter::instance()) {
      center->InTheEndAD();
    }
    PauseMusic();
  }
}

void RhythmGameController::HPDown() {
  if (!IsFirstPlayed()) return;
  hp -= 1;
  UpdateHP();
}

void RhythmGameController::Missed() {
  MissNums += 1;
  Show(MissNum, std::to_string(MissNums));
}

void RhythmGameController::countPerAndScore(int percentNum, int ScoreNum) {
  perNum += percentNum;
  nowScore += ScoreNum;
  Show(scoreText, std::to_string(nowScore));
  if (addingScoreAnim) {
    addingScoreAnim->Stop();
    addingScoreAnim->Play();
  }
  Show(addingScore, "+ " + std::to_string(ScoreNum));
  Show(comboText, std::to_string(comboNum));
  allperNum += 10;
  PerGradeNum = PerfectNum + float(perNum) / float(allperNum) * 100.0f;
  Show(PerGrade, Fixed2(PerGradeNum) + "%");
  if (PerGradeNum >= 97) {
    recoverPointSampleSS = nowSample;
    allperNumRecover2S = allperNum;
    perNumRecover2S = perNum;
    ss_BestProgress = gameProgress;
    recoverScorePlayerSS = nowScore;
    has_ss = ss_BestProgress > 0.05f;
  }
  if (PerGradeNum >= 100) {
    recoverPointSampleSSS = nowSample;
    allperNumRecover3S = allperNum;
    perNumRecover3S = perNum;
    sss_BestProgress = gameProgress;
    recoverScorePlayerSSS = nowScore;
    has_sss = sss_BestProgress > 0.05f;
  }
  gradeString = GradeLetter(PerGradeNum);
  Show(gradeText, gradeString);
}

NoteObject* RhythmGameController::CreatNowNote() {
  NoteObject* note = nullptr;
  if (!noteObjectPool.empty()) {
    note = noteObjectPool.top();
    noteObjectPool.pop();
  } else if (noteObject) {
    GameObject* go = noteObject(nullptr);
    note = go ? go->GetComponent<NoteObject>() : nullptr;
  }
  if (!note) {
    Log::Error("RhythmGameController: no note template");
    return nullptr;
  }
  note->transform().SetPosition({0, 0, 50});
  note->gameObject()->SetActive(true);
  note->SetEnabled(true);
  return note;
}

void RhythmGameController::ReturnNoteObjectToPool(NoteObject* obj) {
  if (!obj) return;
  obj->SetEnabled(false);
  obj->gameObject()->SetActive(false);
  noteObjectPool.push(obj);
}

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

void RhythmGameController::RecordJudgement(int lane, const NoteObject& note, int grade, int scoreAdded,
                                           const char* kind) {
  if (!judgementLog) return;
  judgementLog->push_back({lane, note.trackedEvent.startSample, note.trackedEvent.endSample, DelayedSample(), grade,
                           scoreAdded, PerGradeNum, kind});
}
