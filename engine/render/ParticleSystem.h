#pragma once
// A CPU particle effect: particles emitted at the object's position (continuously at
// `emissionRate` per second while playing, and in bursts by Emit), flying out in a cone
// about `direction`, living `startLifetime` seconds, with size and colour going from start
// to end over their life. They live in world space (moving the emitter leaves them behind).
// Simulated in Update with the scaled frame time; drawn by the scene pass as camera-facing
// quads with `material` (additive by default; its "_TintColor" tints every particle).
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Material;

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  float emissionRate = 10;  // particles per second while playing
  int maxParticles = 500;
  float startLifetime = 1;
  float startSpeed = 2;
  float startSize = 0.3f;
  float endSize = 0.0f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  Vector3 direction{0, 1, 0};
  float spreadAngle = 30;  // degrees from `direction`; 180 = every way
  Vector3 gravity{0, 0, 0};
  int burstOnPlay = 0;      // particles emitted at once by each Play
  bool playOnAwake = true;  // starts playing before its first Update
  // Additive with a soft round dot texture and a white "_TintColor" unless replaced.
  std::shared_ptr<Material> material;

  void Play();
  // Stops emitting; live particles finish their life (or vanish at once with `clear`).
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // A burst of `count` particles now, playing or not.
  void Emit(int count);
  // Advances the simulation (Update calls it with the frame time).
  void Simulate(float dt);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's size and colour (before the material's tint) at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  // Every system that is active and enabled (what the scene pass draws).
  static const std::vector<ParticleSystem*>& all();

  // Renderer-owned GPU buffers.
  unsigned gpuVao = 0, gpuVbo = 0;
  uint64_t gpuContext = 0;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitDebt_ = 0;
};
