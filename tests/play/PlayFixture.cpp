/*
 * Sets up a temporary resource folder and a world with audio, UI and input, then drives a play
 * frame by frame. Calls before Start only fill the folder or store settings in members; Start
 * copies these into a session and loads the scenes. From then on the session writes judgements and
 * the end of the play back into the fixture, where the stepping loops and the tests read them.
 */
#include "tests/play/PlayFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/PlaySession.h"
#include "data/GameSettings.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/UISystem.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "scenes/Scenes.h"

namespace {
nlohmann::json Events(const std::vector<NoteEvent>& events) {
  nlohmann::json list = nlohmann::json::array();
  for (const NoteEvent& e : events) list.push_back({e.startSample, e.endSample, e.payload});
  return list;
}
}  // namespace

// The random folder name keeps test processes running at the same time out of each other's files.
// The old resource root is remembered first, because the fonts are copied from it and the
// destructor restores it.
PlayFixture::PlayFixture() {
  static std::mt19937_64 rng{std::random_device{}()};
  dir_ = std::filesystem::temp_directory_path() / ("sb-play-" + std::to_string(rng()));
  std::filesystem::create_directories(dir_ / "Chartbook");
  previousRoot_ = Resources::Root();
  std::error_code ec;
  std::filesystem::copy(std::filesystem::path(previousRoot_) / "fonts", dir_ / "fonts",
                        std::filesystem::copy_options::recursive, ec);
  Resources::SetRoot(dir_.string());
  memory_ = std::make_shared<MemoryPreferenceStore>();
  store_ = memory_;
  AudioSystem::Install(tw.world(), AudioDeviceKind::Null);
  UISystem::Install(tw.world());
  GameSettings::BindDefaultKeys(*InstallInput(tw.world()));  // the lanes' keys, as a start-up binds them
  SetTableRow(3);
}

// The play scene is left before its clips are cleared, and the root is restored before the folder
// is deleted.
PlayFixture::~PlayFixture() {
  tw.world().LoadSceneNow("Empty");
  AudioClips::Clear();
  Resources::SetRoot(previousRoot_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Rewrites the whole table, so the last call wins. The scene column cycles with the row: song 1
// gets 2, song 2 gets 3, song 3 gets 1.
void PlayFixture::SetTableRow(int stars, int unlockType, int unlockStars) {
  stars_ = stars;
  unlockType_ = unlockType;
  unlockStars_ = unlockStars;
  std::ofstream out(dir_ / "music.txt", std::ios::binary);
  out << "id,name,resource,stars,preview,scene,effect,effectSecond,unlockStars,unlockType";
  for (int i = 1; i <= 152; ++i)
    out << "\n"
        << i << ",Test Song " << i << ",tsong," << stars_ << ",2," << (i % 3) + 1 << ",1,4," << unlockStars_ << ","
        << unlockType_;
}

void PlayFixture::WriteChart(const ChartSpec& spec) {
  nlohmann::json tracks = nlohmann::json::array();
  tracks.push_back({{"name", "Elect"}, {"events", Events(spec.elect)}});
  if (spec.withLong) tracks.push_back({{"name", "long"}, {"events", Events(spec.longs)}});
  // Dropping the last character turns "tsong1" into "tsong", the resource named in the table.
  const std::string clip = spec.clip.empty() ? spec.name.substr(0, spec.name.size() - 1) : spec.clip;
  nlohmann::json chart = {{"format", 1},
                          {"clip", clip},
                          {"sampleRate", spec.sampleRate ? spec.sampleRate : kRate},
                          {"totalSamples", spec.totalSamples},
                          {"tracks", tracks}};
  std::ofstream(dir_ / "Chartbook" / (spec.name + ".json"), std::ios::binary) << chart.dump();
  if (!spec.clipExists) return;
  // Two channels need two floats per sample: the default 576000 samples take 1152000 floats.
  std::vector<float> silence(size_t(spec.totalSamples) * 2, 0.0f);
  AudioClips::Register(clip, AudioClip::Create(clip, spec.totalSamples, 2, kRate, silence.data()));
}

void PlayFixture::UseStore(std::shared_ptr<PreferenceStore> store) { store_ = std::move(store); }

// Takes effect only before Start, which copies the list into the session.
void PlayFixture::Script(std::vector<ScriptedPress> presses) {
  script_ = std::move(presses);
  useScript_ = true;
}

void PlayFixture::Autoplay() { autoplay_ = true; }

void PlayFixture::Start(int song, const std::string& diff, bool endless, bool tutorialDone) {
  World& w = tw.world();
  w.SetService<PreferenceStore>(store_);
  // A session from UseSession is used untouched. The fixture's own holds a pointer to judgements_
  // and captures this, so it must not be used after the fixture is gone.
  if (!session_) {
    session_ = std::make_shared<PlaySession>();
    session_->autoplay = autoplay_;
    session_->useScript = useScript_;
    session_->script = script_;
    session_->judgements = &judgements_;
    session_->onPlayEnded = [this] { ended_ = true; };
  }
  PlaySession::Use(w, session_);
  RegisterScenes();
  w.RegisterScene("Empty", [] {});
  LevelData::SetNowMusicID(song);
  LevelData::SetNowLevelDiff(diff);
  LevelData::SetUserSpeed(speed_);
  LevelData::SetWJ(endless ? 1 : 0);
  PrefKeys::isFirstPlayed.Set(tutorialDone ? 1 : 0);
  SetStartDestination("Game");
  w.LoadSceneNow("Start");
  tw.Step(3);  // the start scene starts, asks for the play, the play scene starts
}

// Checks before each step, so it stops on the first frame at or past the sample, not necessarily
// on it. Reaching maxFrames ends it silently.
void PlayFixture::StepUntilDelayed(int sample, int maxFrames) {
  for (int i = 0; i < maxFrames && controller().DelayedSample() < sample; ++i) tw.Step();
}

void PlayFixture::StepUntilEnded(int maxFrames) {
  for (int i = 0; i < maxFrames && !ended_; ++i) tw.Step();
}

// Looked up on every call, so it needs the play scene that Start loads.
RhythmGameController& PlayFixture::controller() {
  return *GameObject::Find("GameController")->GetComponent<RhythmGameController>();
}

GameCenter& PlayFixture::center() { return *GameCenter::instance(); }

// Every id other than 1 means Lane2.
LaneController& PlayFixture::lane(int id) {
  return *GameObject::Find(id == 1 ? "Lane1" : "Lane2")->GetComponent<LaneController>();
}
