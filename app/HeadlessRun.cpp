#include "app/HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/PlayReport.h"
#include "app/PlaySession.h"
#include "data/LevelData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "play/GameCenter.h"
#include "screens/StartGameButtons.h"
#include "screens/UIJeiSuan.h"

namespace {
// Frames a headless run goes on after its last play has ended (the end's own steps run).
constexpr int kFramesAfterEnd = 5;
// Frames a result panel is shown (its start stores the rank score, each frame the pass flag)
// and frames the song list runs (its items and panels start) before the run moves on.
constexpr int kResultFrames = 10;
constexpr int kListFrames = 30;
// Seconds of game time after a play's end in which the next one must have started; past it
// the run is over (the song list could not start it, e.g. for want of energy).
constexpr float kNextPlaySeconds = 30;
}  // namespace

HeadlessRun::HeadlessRun(World& world, HeadlessRunOptions options)
    : world_(world), options_(std::move(options)), session_(std::make_shared<PlaySession>()) {
  session_->autoplay = options_.autoplay;
  session_->useScript = options_.useScript;
  session_->script = options_.script;
  session_->offersWait = options_.offersWait;
  session_->judgements = &judgements_;
  alive_ = std::make_shared<HeadlessRun*>(this);
  session_->onPlayEnded = [weak = std::weak_ptr<HeadlessRun*>(alive_)] {
    if (auto self = weak.lock()) (*self)->OnPlayEnded();
  };
  PlaySession::Use(world_, session_);
  // At the start of each frame, before a newly built play scene starts.
  hook_ = world_.AddHook(FramePhase::Input, [this] { TrackPlay(); });
}

HeadlessRun::~HeadlessRun() {
  alive_.reset();
  world_.RemoveHook(hook_);
  session_->judgements = nullptr;
  session_->onPlayEnded = nullptr;
}

bool HeadlessRun::IsCurrent(const GameCenter* center) const {
  if (!center || current_.expired()) return false;
  const std::weak_ptr<void> token = center->LifeToken();
  return !current_.owner_before(token) && !token.owner_before(current_);
}

void HeadlessRun::TrackPlay() {
  GameCenter* center = GameCenter::instance();
  if (!center || IsCurrent(center)) return;
  // A new play scene: what was judged before belongs to a play that is over.
  current_ = center->LifeToken();
  Log::Info("play started: song " + std::to_string(LevelData::GetNowMusicID()) + " " + LevelData::GetNowLevelDiff());
  currentEnded_ = false;
  nextPlayAsked_ = false;
  resultFrames_ = listFrames_ = 0;
  judgements_.clear();
}

void HeadlessRun::OnPlayEnded() {
  TrackPlay();
  if (currentEnded_) return;
  Play play;
  if (!Snapshot(true, play)) return;
  plays_.push_back(std::move(play));
  currentEnded_ = true;
  lastEndedFrame_ = world_.time().frameCount;
  lastEndedAt_ = Time::unscaledTime();
  judgements_.clear();
}

bool HeadlessRun::Snapshot(bool ended, Play& out) const {
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController) return false;
  const RhythmGameController& c = *center->rhythmGameController;
  PlayReportInfo info;
  info.song = LevelData::GetNowMusicID();
  info.difficulty = LevelData::GetNowLevelDiff();
  info.endless = LevelData::IsWJ() == 1;
  info.chartResource = c.playingChart ? c.playingChart->name() : std::string();
  out.report = nlohmann::json::parse(BuildPlayReport(info, c, *center, judgements_)).dump();
  const PlayState& s = c.state();
  char line[320];
  std::snprintf(line, sizeof line,
                "play: song %d %s, score %d, %.2f%% %s, perfect+ %d perfect %d great %d good %d miss %d, hp %d, %s",
                info.song, info.difficulty.c_str(), s.nowScore, double(s.PerGradeNum), s.gradeString.c_str(),
                s.SuperPerfectNum, s.perfectNum, s.greatNum, s.goodNum, s.missNum, s.hp, ended ? "ended" : "not ended");
  out.summary = line;
  return true;
}

std::vector<HeadlessRun::Play> HeadlessRun::AllPlays() const {
  std::vector<Play> all = plays_;
  Play going;
  const bool recorded = IsCurrent(GameCenter::instance()) && currentEnded_;
  if (!recorded && Snapshot(false, going)) all.push_back(std::move(going));
  return all;
}

std::string HeadlessRun::ReportJson() const {
  const std::vector<Play> all = AllPlays();
  if (all.empty()) return {};
  if (options_.plays <= 1 && all.size() == 1) return nlohmann::json::parse(all.front().report).dump(2);
  nlohmann::json list = nlohmann::json::array();
  for (const Play& p : all) list.push_back(nlohmann::json::parse(p.report));
  return list.dump(2);
}

bool HeadlessRun::WriteReport(const std::string& path) const {
  const std::string json = ReportJson();
  if (json.empty()) {
    Log::Error("report: no play was run, nothing written to " + path);
    return false;
  }
  return WritePlayReport(path, json);
}

std::vector<std::string> HeadlessRun::SummaryLines() const {
  std::vector<std::string> lines;
  for (const Play& p : AllPlays()) lines.push_back(p.summary);
  return lines;
}

bool HeadlessRun::Finished() const {
  if (!options_.headless) return false;
  return stalled_ || (endedPlays() >= std::max(1, options_.plays) &&
                      world_.time().frameCount > lastEndedFrame_ + kFramesAfterEnd);
}

void HeadlessRun::BeforeFrame() {
  if (!options_.headless) return;
  TrackPlay();
  WaitForMusic();
  if (options_.startsNextPlay && endedPlays() > 0 && endedPlays() < options_.plays) StartNextPlay();
}

void HeadlessRun::StartNextPlay() {
  GameCenter* center = GameCenter::instance();
  const bool ended = !center || (IsCurrent(center) && currentEnded_);
  if (!ended) return;  // a play goes on (a failed tutorial starts again by itself)
  if (Time::unscaledTime() - lastEndedAt_ > kNextPlaySeconds) {
    Log::Error("headless run: the next play did not start within " + std::to_string(int(kNextPlaySeconds)) +
               " s of the last one's end; the run ends after " + std::to_string(endedPlays()) + " plays");
    stalled_ = true;
    return;
  }
  GameObject* ui = GameObject::Find("UI Root");
  if (world_.activeSceneName() == "Game") {
    // The result's MENU, once the panel has stored what it stores.
    bool resultShown = false;
    if (ui)
      for (UIJeiSuan* panel : ui->GetComponentsInChildren<UIJeiSuan>())
        resultShown = resultShown || !panel->isMainUI;
    resultFrames_ = resultShown ? resultFrames_ + 1 : 0;
    if (resultFrames_ == kResultFrames && center) center->ReturnToMain();
    return;
  }
  if (world_.activeSceneName() != "main" || nextPlayAsked_ || !ui) return;
  if (++listFrames_ < kListFrames) return;
  // PLAY on the centred song (a locked one plays as a trial, as PLAY's TRIAL would).
  for (StartGameButtons* start : ui->GetComponentsInChildren<StartGameButtons>(true)) {
    Log::Info("headless run: the next play from the song list");
    start->StartGame();
    nextPlayAsked_ = true;
    break;
  }
}

// Headless plays step the clock as fast as they can; the song is synthesised beside them.
// Waiting here until the music is ready a little ahead of where it plays keeps the game clock
// and the music together, so a headless play is the same every run.
void HeadlessRun::WaitForMusic() const {
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController || !center->rhythmGameController->audioCom) return;
  const AudioSource* source = center->rhythmGameController->audioCom;
  const std::shared_ptr<AudioClip>& clip = source->clip();
  if (!clip) return;
  // From where it plays, not from the start: after a forward seek the frames before the new
  // position may never be synthesised.
  const int64_t pos = std::clamp<int64_t>(int64_t(source->timeSamples()), 0, clip->frames());
  const int64_t need = std::min<int64_t>(clip->frames() - pos, clip->frequency() / 10);
  if (need > 0 && clip->ReadyFrom(pos) < need) clip->Request(pos);
  for (int waited = 0; need > 0 && clip->ReadyFrom(pos) < need && waited < 10000; ++waited)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}
