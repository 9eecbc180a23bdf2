#pragma once
// The puzzle scene's controller, on the object tagged "GameController": it makes the model of
// the chosen puzzle (RefreshPuzzle), plays the mode's sounds, and once the board is complete
// hides the retry button, shows the completion picture and, at a tap after the completion
// sound, opens "TitleScene". Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

class AudioClip;
class AudioSource;
class GameObject;
class PazzleControl;

class GameControl : public Component {
 public:
  enum class STEP { NONE = -1, PLAY = 0, CLEAR = 1, NUM = 2 };
  enum class SE { NONE = -1, GRAB = 0, RELEASE = 1, ATTACH = 2, COMPLETE = 3, BUTTON = 4, NUM = 5 };

  STEP step = STEP::PLAY;
  STEP next_step = STEP::NONE;
  float step_timer = 0;

  // Scene settings: the five model templates (index = puzzle number - 1), the objects the
  // clear shows and hides, a clip per sound (GRAB and RELEASE are never played).
  std::vector<Resources::Factory> pazzlePrefab;
  GameObject* retry_button = nullptr;
  GameObject* complete_image = nullptr;
  std::array<std::shared_ptr<AudioClip>, size_t(SE::NUM)> audio_clips{};
  // Where models are made (the scene root when null).
  GameObject* modelParent = nullptr;

  PazzleControl* pazzle_control = nullptr;

  // Destroys the current model (if any) and makes pazzlePrefab[ID] (ID = puzzle number - 1).
  void RefreshPuzzle(int ID);
  // Destroys the current model without making another (the picker past the last puzzle).
  void DestroyPuzzle();
  // Plays the sound once on the controller's audio source; several may overlap.
  void playSe(SE se);
  // The retry button: before the clear, BUTTON and a re-stacking of the tray heights.
  void OnRetryButtonPush();
  // The model object, or null.
  GameObject* model() const { return model_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  GameObject* model_ = nullptr;
  AudioSource* source_ = nullptr;
};
