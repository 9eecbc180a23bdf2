// How closely a play follows the moment of a press.
//  - Judgement lag: scripted plays with presses at random offsets from their notes, at 60 and
//    at 30 frames per second: the judged sample against the scripted one, beside the sample
//    the frame that delivers the press reads (what judging on the frame's clock gave).
//  - Hit-sound delay: key presses stamped at random moments between frames, on the null device
//    rendering 256-frame buffers as a device asks for them: from the press's stamp to the hit
//    sound's first sample in the output, sounding at the press, and (for comparison) in the
//    frame that judges it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/PlaySession.h"
#include "data/GameSettings.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "play/AudioManager.h"
#include "play/LaneController.h"
#include "play/RhythmGameController.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kRate = 48000;
constexpr int kNotes = 400;
constexpr int kFirst = kRate * 8;
constexpr int kGap = kRate / 2;

// A made-up song of one note every half second on lane 1, over a silent clip, in its own
// resource folder.
struct Song {
  std::filesystem::path dir;
  Song() {
    dir = std::filesystem::temp_directory_path() / ("sb-timing-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "Chartbook");
    std::error_code ec;
    std::filesystem::copy(std::filesystem::path(SB_BENCH_RES_DIR) / "fonts", dir / "fonts",
                          std::filesystem::copy_options::recursive, ec);
    std::ofstream table(dir / "music.txt", std::ios::binary);
    table << "id,name,resource,stars,preview,scene,effect,effectSecond,unlockStars,unlockType";
    for (int i = 1; i <= 152; ++i) table << "\n" << i << ",Song " << i << ",tsong,3,2,1,1,4,0,1";
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < kNotes; ++i) events.push_back({kFirst + i * kGap, kFirst + i * kGap, 1});
    const int total = kFirst + (kNotes + 4) * kGap;
    nlohmann::json chart = {{"format", 1},
                            {"clip", "tsong"},
                            {"sampleRate", kRate},
                            {"totalSamples", total},
                            {"tracks", {{{"name", "Elect"}, {"events", events}}}}};
    std::ofstream(dir / "Chartbook" / "tsong1.json", std::ios::binary) << chart.dump();
    std::vector<float> silence(size_t(total) * 2, 0.0f);
    AudioClips::Register("tsong", AudioClip::Create("tsong", total, 2, kRate, silence.data()));
    Resources::SetRoot(dir.string());
  }
  ~Song() {
    AudioClips::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

struct Play {
  SteppedClock* clock = nullptr;
  std::unique_ptr<World> world;
  std::vector<Judgement> judgements;
  NullAudioDevice* device = nullptr;

  explicit Play(std::vector<ScriptedPress> script) {
    auto c = std::make_unique<SteppedClock>();
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    world->SetService<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
    device = AudioSystem::Install(*world, AudioDeviceKind::Null).nullDevice();
    UISystem::Install(*world);
    GameSettings::BindDefaultKeys(Input::System());
    auto session = std::make_shared<PlaySession>();
    session->useScript = !script.empty();
    session->script = std::move(script);
    session->judgements = &judgements;
    PlaySession::Use(*world, session);
    RegisterScenes();
    LevelData::SetNowMusicID(1);
    LevelData::SetNowLevelDiff("d1");
    LevelData::SetUserSpeed(1);
    LevelData::SetWJ(0);
    PrefKeys::isFirstPlayed.Set(1);
    SetStartDestination("Game");
    world->LoadSceneNow("Start");
    for (int i = 0; i < 3; ++i) {  // the start scene asks for the play, the play scene starts
      clock->Advance(1.0 / 60.0);
      world->Frame();
    }
  }
  RhythmGameController& controller() {
    return *GameObject::Find("GameController")->GetComponent<RhythmGameController>();
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void JudgementLag(int fps) {
  std::mt19937 rng(fps);
  std::uniform_int_distribution<int> offset(-3000, 3000);
  std::vector<ScriptedPress> script;
  for (int i = 0; i < kNotes; ++i) {
    const int at = kFirst + i * kGap + offset(rng);
    script.push_back({at, 1, true});
    script.push_back({at + 2400, 1, false});
  }
  Play play(script);
  std::vector<int> frameSamples;
  const int end = kFirst + kNotes * kGap + kRate;
  for (int i = 0; i < 200000 && play.controller().DelayedSample() < end; ++i) {
    play.clock->Advance(1.0 / fps);
    play.world->Frame();
    frameSamples.push_back(play.controller().DelayedSample());
  }
  std::vector<double> own, polled;
  size_t next = 0;
  for (const Judgement& j : play.judgements) {
    if (j.kind != "hit") continue;
    while (next < script.size() && !(script[next].down && std::abs(script[next].sample - j.startSample) <= 3000))
      ++next;
    if (next >= script.size()) break;
    const int scripted = script[next++].sample;
    own.push_back(std::abs(j.judgedAt - scripted) * 1000.0 / kRate);
    const auto frame = std::lower_bound(frameSamples.begin(), frameSamples.end(), scripted);
    if (frame != frameSamples.end()) polled.push_back((*frame - scripted) * 1000.0 / kRate);
  }
  std::printf("judgement_scripted_round_trip_%dfps_hits: %zu\n", fps, own.size());
  std::printf("judgement_scripted_round_trip_%dfps_p50: %.3f ms\n", fps, Percentile(own, 0.5));
  std::printf("judgement_scripted_round_trip_%dfps_p99: %.3f ms\n", fps, Percentile(own, 0.99));
  std::printf("judgement_scripted_round_trip_%dfps_frame_polled_p50: %.3f ms\n", fps, Percentile(polled, 0.5));
  std::printf("judgement_scripted_round_trip_%dfps_frame_polled_p99: %.3f ms\n", fps, Percentile(polled, 0.99));
}

// A click that starts at full strength on its first sample.
std::shared_ptr<AudioClip> Click() {
  std::vector<float> pcm(480 * 2, 0.0f);
  for (int i = 0; i < 480; ++i) pcm[size_t(i) * 2] = pcm[size_t(i) * 2 + 1] = 0.8f * std::exp(-float(i) / 60.0f);
  return AudioClip::Create("click", 480, 2, kRate, pcm.data());
}

// Presses at random moments of random frames; the device takes each buffer the moment it
// begins to play, as the null device's buffer mode does, and between frames the clock moves
// from one buffer, press or frame to the next.
void HitSoundDelay(int fps, bool atPress) {
  Play play({});
  play.device->SetBufferBoundaries(true);
  play.device->SetCapture(true);
  const double start = play.device->startTime();
  const double buffer = 256.0 / kRate;
  LaneController* lane = GameObject::Find("Lane1")->GetComponent<LaneController>();
  lane->soundAtPress = atPress;
  lane->NAD->audioClip1 = lane->NAD->audioClip2 = lane->NAD->audioClip3 = Click();
  PrefKeys::hitVolume.Set(1.0f);
  AudioSystem& audio = AudioSystem::Get();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  std::vector<double> delays;
  double now = play.clock->Now();
  auto moveTo = [&](double t) {
    // Every buffer start on the way, then t.
    for (;;) {
      const double due = start + double(play.device->renderedFrames()) / kRate;
      if (due > t) break;
      play.clock->Advance(std::max(0.0, due - play.clock->Now()) + 1e-10);
      const int64_t before = play.device->renderedFrames();
      audio.Tick();
      if (play.device->renderedFrames() == before) break;
    }
    play.clock->Advance(std::max(0.0, t - play.clock->Now()));
    now = play.clock->Now();
  };
  const double frame = 1.0 / fps;
  const int end = kFirst + (kNotes - 1) * kGap;
  bool down = false;
  int nextNote = 0;
  for (int guard = 0; guard < 400000 && play.controller().DelayedSample() < end; ++guard) {
    const int d = play.controller().DelayedSample();
    const double next = now + frame;
    const int note = kFirst + nextNote * kGap;
    // Press in the frame's span in which the next note comes due.
    if (!down && note - d <= int(frame * kRate)) {
      ++nextNote;
      const double pressAt = now + within(rng) * frame;
      moveTo(pressAt);
      const int64_t heardFrom = play.device->renderedFrames();
      const int64_t stamp = ClockNanos(pressAt);
      Input::System().Push(InputEvent::KeyDown(KeyCode::F).At(stamp));
      down = true;
      moveTo(next);
      play.world->Frame();
      // The first sample of the click after the press, once enough has been rendered.
      moveTo(now + frame * 0.5 + 2 * buffer);
      const auto& out = play.device->captured();
      const int64_t base = play.device->renderedFrames() - int64_t(out.size() / 2);  // frame of out[0]
      for (int64_t i = std::max<int64_t>(0, heardFrom - base); i < int64_t(out.size() / 2); ++i)
        if (std::abs(out[size_t(i) * 2]) > 1e-3f) {
          delays.push_back((start + double(base + i) / kRate - pressAt) * 1000.0);
          break;
        }
      play.device->ClearCaptured();
      continue;
    }
    if (down) {
      Input::System().Push(InputEvent::KeyUp(KeyCode::F));
      down = false;
    }
    moveTo(next);
    play.world->Frame();
    play.device->ClearCaptured();
  }
  const char* how = atPress ? "at_press" : "frame_polled";
  std::printf("hit_sound_delay_%s_%dfps_presses: %zu\n", how, fps, delays.size());
  std::printf("hit_sound_delay_%s_%dfps_p50: %.3f ms\n", how, fps, Percentile(delays, 0.5));
  std::printf("hit_sound_delay_%s_%dfps_p99: %.3f ms\n", how, fps, Percentile(delays, 0.99));
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Log::SetEchoLevel(LogLevel::Warning);
  Song song;
  JudgementLag(60);
  JudgementLag(30);
  HitSoundDelay(60, true);
  HitSoundDelay(60, false);
  HitSoundDelay(30, true);
  return 0;
}
