#pragma once
// The background colour of a scenery: drifts between palette colours (a new one every 5 to
// 10 seconds), brightens with band 4 of the spectrum and flashes on every hit (the lanes'
// hit flag), dims to a fifth after a miss until a great or perfect hit, and tints the
// scenery's materials and the fog with the result. A hit pauses the animators for two
// seconds when `hasAnim`. Runs every frame while its scenery is on.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Animation;
class Camera;
class MeshRenderer;
class ParticleSystem;
class RhythmGameController;

class BGEff : public Component {
 public:
  std::vector<Color> AllColor;
  Color MyColor{1, 1, 1, 1}, NowColor{0, 0, 0, 1}, NowColor2{0, 0, 0, 0.3f};
  float HitedTime = 0, WantTime = 0;
  float HitFloat = 0;
  int HitedAllTimes = 0;
  float freqLight = 0;
  float ColorD = 1;
  float GradeLightNum = 1;
  bool isShineWithMusic = true;
  bool hasAnim = false;
  std::vector<Animation*> Anim;
  std::vector<MeshRenderer*> add_light, unlit_BG, alphaBlend_obj, standard_obj;
  ParticleSystem* alphaBlend_Particle = nullptr;
  RhythmGameController* RGC = nullptr;
  // Our addition: the camera whose clear colour follows the fog (none: left alone).
  Camera* skyCamera = nullptr;
  Color skyBase{0.14f, 0.09f, 0.28f, 1};  // the sky's colour under the fog colour

  void Step(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetAnimSpeed(float speed);
};
