/*
 * Keeps one puzzle model at a time and polls its PazzleControl for the clear. Update runs a small
 * step machine: a cleared board moves PLAY to CLEAR, that change swaps the retry button for the
 * completion picture, and CLEAR then waits for a tap. pazzle_control is null while no model
 * stands, so its users check it first.
 */
#include "puzzle/GameControl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "puzzle/PazzleControl.h"
#include "puzzle/PuzzlePointer.h"

void GameControl::Awake() {
  source_ = GetComponent<AudioSource>();
  if (!source_) source_ = gameObject()->AddComponent<AudioSource>();
}

void GameControl::DestroyPuzzle() {
  if (model_) GameObject::Destroy(model_);
  model_ = nullptr;
  pazzle_control = nullptr;
}

void GameControl::RefreshPuzzle(int ID) {
  // The old model goes before the ID is checked, so a refused ID leaves no model rather than the
  // previous one.
  DestroyPuzzle();
  if (ID < 0 || ID >= int(pazzlePrefab.size()) || !pazzlePrefab[size_t(ID)]) {
    Log::Error("GameControl: no puzzle model " + std::to_string(ID));
    return;
  }
  model_ = Instantiate(pazzlePrefab[size_t(ID)], modelParent);
  pazzle_control = model_ ? model_->GetComponent<PazzleControl>() : nullptr;
  Log::Info("1");
}

void GameControl::playSe(SE se) {
  const int i = int(se);
  if (i < 0 || i >= int(SE::NUM) || !audio_clips[size_t(i)] || !source_) return;
  source_->PlayOneShot(audio_clips[size_t(i)]);
}

void GameControl::OnRetryButtonPush() {
  if (!pazzle_control || pazzle_control->isCleared()) return;
  playSe(SE::BUTTON);
  pazzle_control->beginRetryAction();
}

void GameControl::Update() {
  step_timer += Time::deltaTime();
  if (step == STEP::PLAY) {
    if (pazzle_control && pazzle_control->isCleared()) next_step = STEP::CLEAR;
  } else if (step == STEP::CLEAR) {
    const auto& clip = audio_clips[size_t(SE::COMPLETE)];
    // step_timer restarts on entering CLEAR, so with a 2 s clip taps are ignored until more than
    // 2.5 s have passed; with no clip the wait is 0.5 s.
    const float wait = (clip ? clip->length() : 0.0f) + 0.5f;
    if (step_timer > wait && PuzzlePointer::PressedThisFrame()) SceneManager::LoadScene("TitleScene");
  }
  if (next_step != STEP::NONE) {
    if (next_step == STEP::CLEAR) {
      if (retry_button) retry_button->SetActive(false);
      if (complete_image) complete_image->SetActive(true);
    }
    step = next_step;
    next_step = STEP::NONE;
    step_timer = 0;
  }
}
