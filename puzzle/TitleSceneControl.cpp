/*
 * A small state machine run each frame: a step is only requested through next_step, and the end of
 * Update enters it, starting the clip and zeroing the timer.
 */
#include "puzzle/TitleSceneControl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "puzzle/PuzzlePointer.h"

void TitleSceneControl::Update() {
  step_timer += Time::deltaTime();
  AudioSource* source = GetComponent<AudioSource>();
  if (step == STEP::WAIT) {
    if (PuzzlePointer::PressedThisFrame()) next_step = STEP::PLAY_JINGLE;
  } else if (step == STEP::PLAY_JINGLE) {
    // Without a source or clip the length is 0, so the scene changes after 0.5 s.
    const float length = source && source->clip() ? source->clip()->length() : 0.0f;
    if (step_timer > length + 0.5f) SceneManager::LoadScene("GameScene0");
  }
  if (next_step != STEP::NONE) {
    if (next_step == STEP::PLAY_JINGLE && source) source->Play();
    step = next_step;
    next_step = STEP::NONE;
    step_timer = 0;
  }
}
