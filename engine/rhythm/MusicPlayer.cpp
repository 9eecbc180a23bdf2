/*
 * Steers one AudioSource for the playing chart and turns its position into a music clock that
 * holds its highest reading. LoadChart looks up the chart's clip by name and hands it to the
 * source; play, pause, stop and seek calls then go to that source. A clock read takes the time
 * from Now, asks PositionAt for the sample at that time, and raises the result to a floor kept
 * until the source's seek generation changes.
 */
#include "engine/rhythm/MusicPlayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rhythm/NoteChart.h"

void MusicPlayer::Awake() { audioSource(); }

// Found on first use, so calls made before Awake work too. It stays null while there is no game
// object, which is why callers test the result.
AudioSource* MusicPlayer::audioSource() {
  if (!source_ && gameObject()) {
    source_ = gameObject()->GetComponent<AudioSource>();
    if (!source_) source_ = gameObject()->AddComponent<AudioSource>();
  }
  return source_;
}

double MusicPlayer::Now() const { return clock_ ? clock_->Now() : AudioSystem::Get().clock().Now(); }

void MusicPlayer::LoadChart(std::shared_ptr<NoteChart> chart) {
  if (!chart) {
    Log::Error("MusicPlayer: no chart to load");
    return;
  }
  charts_.assign(1, chart);
  clip_ = AudioClips::Get(chart->clipName());
  // A rate mismatch is only warned about and the chart stays loaded; SampleRate then answers with
  // the chart's rate, not the clip's.
  if (clip_ && clip_->frequency() != chart->sampleRate())
    Log::Warning("MusicPlayer: chart " + chart->name() + " is timed at " + std::to_string(chart->sampleRate()) +
                 " Hz but clip " + chart->clipName() + " plays at " + std::to_string(clip_->frequency()) + " Hz");
  if (AudioSource* s = audioSource()) s->SetClip(clip_);
}

void MusicPlayer::Play() {
  AudioSource* s = audioSource();
  if (!s || !s->clip()) {
    Log::Warning("MusicPlayer: nothing to play");
    return;
  }
  if (s->isPaused()) {
    s->UnPause();
  } else if (!s->isPlaying()) {
    s->SetTimeSamples(s->timeSamples());  // a fresh start: the clock follows from here
    s->Play();
  }
}

void MusicPlayer::Pause() {
  if (AudioSource* s = audioSource()) s->Pause();
}

void MusicPlayer::Stop() {
  if (AudioSource* s = audioSource()) s->Stop();
}

bool MusicPlayer::IsPlaying() const { return source_ && source_->isPlaying(); }

void MusicPlayer::SeekToSample(int sample) {
  if (AudioSource* s = audioSource()) s->SetTimeSamples(std::max(sample, 0));
}

int MusicPlayer::ReadySamplesFrom(int sample) const {
  // The minimum is taken in 64 bits before narrowing, so a larger count becomes INT32_MAX instead
  // of wrapping.
  return clip_ ? int(std::min<int64_t>(clip_->ReadyFrom(std::max(sample, 0)), INT32_MAX)) : 0;
}

void MusicPlayer::PrepareFrom(int sample) {
  if (clip_) clip_->Request(std::max(sample, 0));
}

double MusicPlayer::GetLatestProcessedSampleExact() {
  AudioSource* s = audioSource();
  if (!s || !s->clip()) return 0;
  // The floor holds within one seek generation. With a floor of 48000 and a new generation at
  // sample 1000, the reset lets the clock read 1000 instead of staying at 48000.
  if (s->seekGeneration() != floorGen_) {
    floorGen_ = s->seekGeneration();
    floor_ = 0;
  }
  lastRead_ = Now();
  double p = PositionAt(lastRead_);
  p = std::max(p, floor_);
  floor_ = p;
  return p;
}

double MusicPlayer::PositionAt(double time) const {
  const AudioSource* s = source_;
  if (!s || !s->clip()) return 0;
  // Checked before extrapolating: a source that has played out and is no longer playing reports
  // the clip's full length.
  if (s->playedOutCount() > 0 && !s->isPlaying()) return double(s->clip()->frames());
  return s->PositionAt(time);
}

int MusicPlayer::GetLatestProcessedSample() { return int(GetLatestProcessedSampleExact()); }

int MusicPlayer::SampleRate() const {
  if (!charts_.empty()) return charts_[0]->sampleRate();
  return clip_ ? clip_->frequency() : 0;
}

int MusicPlayer::GetTotalSamples(const std::string& clipName) const {
  if (clip_ && clip_->name() == clipName) return int(clip_->frames());
  if (!charts_.empty() && charts_[0]->clipName() == clipName && clip_) return int(clip_->frames());
  auto clip = AudioClips::Get(clipName);
  return clip ? int(clip->frames()) : 0;
}

const std::shared_ptr<NoteChart>& MusicPlayer::playingChart() const {
  // A static empty pointer gives the returned reference something lasting to refer to.
  static const std::shared_ptr<NoteChart> none;
  return charts_.empty() ? none : charts_[0];
}

std::shared_ptr<NoteChart> MusicPlayer::GetLoadedChart(int index) const {
  return index >= 0 && index < int(charts_.size()) ? charts_[size_t(index)] : nullptr;
}
