/*
 * Plays loaded sounds on a small pool of mixer voices that is reserved up front, so starting a
 * sound needs no voice to be acquired. Initialize fills the pool, Load hands out sound ids, and
 * playing picks a track, loads it with clip, parameters and offset, then starts it; Prepare does
 * all but the start. The state belongs to the current world and is looked up again on each call,
 * which is also where a replaced audio system is noticed. An empty voice list means not
 * initialized, and the other calls test for that before they touch the mixer.
 */
#include "engine/audio/LowLatencyAudio.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
// The player's state in one world (a service, so it goes with the world).
struct LowLatencyState {
  AudioSystem* system = nullptr;
  uint64_t systemId = 0;
  std::vector<int> voices;
  std::vector<uint64_t> startedAt;  // play order, for picking the oldest track
  std::vector<int> soundOn;         // sound id on each track
  // Set by Prepare and cleared once the track is played, stopped or loses its sound. A prepared
  // voice reports Stopped, so without this flag FreeTrack would take it for free.
  std::vector<bool> prepared;
  std::map<int, std::shared_ptr<AudioClip>> sounds;
  // Ids start at 1, which leaves 0 in soundOn to mean no sound.
  int nextSound = 1;
  uint64_t plays = 0;
};

LowLatencyState* State() {
  World* w = World::CurrentOrNull();
  LowLatencyState* s = w ? w->GetService<LowLatencyState>() : nullptr;
  if (s && s->system && (AudioSystem::Find(*w) != s->system || s->system->id() != s->systemId)) {
    // The audio system was replaced: its tracks went with it.
    s->system = nullptr;
    // The voices are not released, since their mixer is no longer the world's. The per-track
    // vectors keep their old contents but are out of reach while voices is empty.
    s->voices.clear();
    s->sounds.clear();
  }
  return s;
}

LowLatencyState* Ready(const LowLatencyTrack& t) {
  LowLatencyState* s = State();
  if (!s || s->voices.empty() || t.index < 0 || t.index >= int(s->voices.size())) return nullptr;
  return s;
}

// Free means stopped, not prepared, and with no command still on its way. If no track qualifies,
// the one configured longest ago is taken over, even if it is playing or prepared: with startedAt
// 7, 3, 5 that is track 1.
int FreeTrack(LowLatencyState& s) {
  int oldest = 0;
  for (int i = 0; i < int(s.voices.size()); ++i) {
    const VoiceStatus st = s.system->mixer().Status(s.voices[size_t(i)]);
    const bool settled = st.seq >= s.system->mixer().lastSent(s.voices[size_t(i)]);
    if (settled && st.state == VoiceState::Stopped && !s.prepared[size_t(i)]) return i;
    if (s.startedAt[size_t(i)] < s.startedAt[size_t(oldest)]) oldest = i;
  }
  return oldest;
}

void Configure(LowLatencyState& s, int track, int sound, const LowLatencyPlayOptions& o) {
  AudioMixer& m = s.system->mixer();
  const int voice = s.voices[size_t(track)];
  const auto& clip = s.sounds[sound];
  VoiceParams p;
  p.volume = std::clamp(o.volume, 0.0f, 1.0f);
  p.pan = o.pan;
  p.loop = o.loop;
  m.SetParams(voice, p);
  // SetClip stops the voice and puts it at 0, so the Seek has to follow it. An offset of 0.25 s in
  // a 48000 Hz clip seeks to frame 12000; a negative offset starts at 0.
  m.SetClip(voice, clip);
  m.Seek(voice, std::max(0.0, double(o.offsetSeconds) * clip->frequency()), 0);
  s.soundOn[size_t(track)] = sound;
  s.startedAt[size_t(track)] = ++s.plays;
}
}  // namespace

bool LowLatencyAudio::IsSupported() { return World::CurrentOrNull() != nullptr; }

bool LowLatencyAudio::initialized() {
  LowLatencyState* s = State();
  return s && !s->voices.empty();
}

void LowLatencyAudio::Initialize(const LowLatencyInitOptions& options) {
  if (!IsSupported()) return;
  // Gives back the old pool's voices first, so that the new one can acquire them.
  Dispose();
  World& w = World::Current();
  auto state = std::make_shared<LowLatencyState>();
  state->system = &AudioSystem::Get();
  state->systemId = state->system->id();
  const int tracks = std::clamp(options.trackCount, 1, 32);
  for (int i = 0; i < tracks; ++i) {
    const int v = state->system->mixer().AcquireVoice();
    // Fewer free voices than asked for gives a smaller pool; with none at all, initialized() stays
    // false.
    if (v < 0) break;
    state->voices.push_back(v);
  }
  state->startedAt.assign(state->voices.size(), 0);
  state->soundOn.assign(state->voices.size(), 0);
  state->prepared.assign(state->voices.size(), false);
  w.SetService(state);
}

LowLatencySound LowLatencyAudio::Load(std::shared_ptr<AudioClip> clip) {
  LowLatencyState* s = State();
  if (!s || s->voices.empty()) {
    Log::Error("LowLatencyAudio: Load before Initialize");
    return {};
  }
  if (!clip || clip->empty()) {
    Log::Error("LowLatencyAudio: cannot load an empty clip");
    return {};
  }
  const int id = s->nextSound++;
  s->sounds[id] = std::move(clip);
  return {id, s->sounds[id]->length()};
}

void LowLatencyAudio::Unload(LowLatencySound sound) {
  LowLatencyState* s = State();
  if (!s || !s->sounds.count(sound.id)) return;
  for (size_t i = 0; i < s->voices.size(); ++i)
    if (s->soundOn[i] == sound.id) {
      // Every track that last held this sound is emptied before the id goes, which also stops it
      // if it is playing.
      s->system->mixer().SetClip(s->voices[i], nullptr);
      s->soundOn[i] = 0;
      s->prepared[i] = false;
    }
  s->sounds.erase(sound.id);
}

LowLatencyTrack LowLatencyAudio::Prepare(LowLatencySound sound, const LowLatencyPlayOptions& options) {
  LowLatencyState* s = State();
  if (!s || s->voices.empty() || !s->sounds.count(sound.id)) return {};
  const int t = FreeTrack(*s);
  Configure(*s, t, sound.id, options);
  s->prepared[size_t(t)] = true;
  return {t};
}

void LowLatencyAudio::PlayPrepared(LowLatencyTrack track) {
  LowLatencyState* s = Ready(track);
  if (!s || !s->prepared[size_t(track.index)]) return;
  s->prepared[size_t(track.index)] = false;
  // Play without a start frame goes on from where the voice is, which is the offset that Configure
  // sought to. The cleared flag makes a second call do nothing.
  s->system->mixer().Play(s->voices[size_t(track.index)]);
}

LowLatencyTrack LowLatencyAudio::Play(LowLatencySound sound, const LowLatencyPlayOptions& options) {
  LowLatencyState* s = State();
  if (!s || s->voices.empty() || !s->sounds.count(sound.id)) return {};
  return PlayOn({FreeTrack(*s)}, sound, options);
}

// Takes over the given track whatever it is doing. Returns an empty track if the track or the
// sound is unknown.
LowLatencyTrack LowLatencyAudio::PlayOn(LowLatencyTrack track, LowLatencySound sound,
                                        const LowLatencyPlayOptions& options) {
  LowLatencyState* s = Ready(track);
  if (!s || !s->sounds.count(sound.id)) return {};
  Configure(*s, track.index, sound.id, options);
  s->prepared[size_t(track.index)] = false;
  s->system->mixer().Play(s->voices[size_t(track.index)]);
  return track;
}

void LowLatencyAudio::Stop(LowLatencyTrack track) {
  if (LowLatencyState* s = Ready(track)) {
    s->prepared[size_t(track.index)] = false;
    s->system->mixer().Stop(s->voices[size_t(track.index)]);
  }
}

void LowLatencyAudio::Pause(LowLatencyTrack track) {
  if (LowLatencyState* s = Ready(track)) s->system->mixer().Pause(s->voices[size_t(track.index)]);
}

void LowLatencyAudio::Resume(LowLatencyTrack track) {
  if (LowLatencyState* s = Ready(track)) s->system->mixer().Resume(s->voices[size_t(track.index)]);
}

float LowLatencyAudio::GetPlaybackTime(LowLatencyTrack track) {
  LowLatencyState* s = Ready(track);
  if (!s) return 0;
  const int voice = s->voices[size_t(track.index)];
  const auto& clip = s->system->mixer().clip(voice);
  if (!clip || clip->frequency() <= 0) return 0;
  const VoiceStatus st = s->system->mixer().Status(voice);
  // Clip frames over the clip's own rate: frame 24000 at 48000 Hz is 0.5 s, whatever the pitch.
  return float(st.PositionAt(s->system->clock().Now()) / clip->frequency());
}

bool LowLatencyAudio::IsPlaying(LowLatencyTrack track) {
  LowLatencyState* s = Ready(track);
  if (!s) return false;
  const int voice = s->voices[size_t(track.index)];
  if (s->system->mixer().Status(voice).seq < s->system->mixer().lastSent(voice))
    return !s->prepared[size_t(track.index)];
  return s->system->mixer().Status(voice).state == VoiceState::Playing;
}

void LowLatencyAudio::Dispose() {
  LowLatencyState* s = State();
  if (!s) return;
  // After a system replacement the voice list is already empty, so the null system pointer is not
  // used here.
  for (int v : s->voices) s->system->mixer().ReleaseVoice(v);
  s->voices.clear();
  s->sounds.clear();
}
