/*
 * Runs particle effects on the CPU and keeps a list of the enabled systems of each world for the
 * scene pass. Start may call Play, and Update passes the frame time to Simulate, which moves and
 * ages the particles, drops the dead ones and then asks Emit for new ones. Emit adds to the same
 * vector that the renderer reads, up to maxParticles. The default materials of one world share one
 * dot texture through a weak pointer in that world's service.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorldService.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace {
// The enabled particle systems of one world, and the texture their default materials share.
struct ParticleWorld {
  std::vector<ParticleSystem*> list;
  std::weak_ptr<Texture> softDot;
};

std::vector<ParticleSystem*>& Registry() { return WorldService<ParticleWorld>().list; }

void Remove(ParticleSystem* p) {
  // Its world is current whenever a component ends (a frame or the world's own teardown).
  if (!World::CurrentOrNull()) return;
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

// A soft round dot, full in its inner half and fading to nothing at the rim; shared by
// every default particle material of the world.
std::shared_ptr<Texture> SoftDot() {
  std::weak_ptr<Texture>& cached = WorldService<ParticleWorld>().softDot;
  // The world keeps only a weak pointer, so the dot goes with the last owner that holds it and is
  // built again at the next call.
  if (auto t = cached.lock()) return t;
  const int n = 32;
  Image img;
  img.width = img.height = n;
  img.rgba.resize(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (float(x) + 0.5f) / float(n) * 2 - 1, dy = (float(y) + 0.5f) / float(n) * 2 - 1;
      // At distance 0.75 from the centre this gives (1 - 0.75) * 2 = 0.5, stored as alpha 128; the
      // corners lie beyond 1 and clamp to 0.
      const float a = Mathf::Clamp01((1.0f - std::sqrt(dx * dx + dy * dy)) * 2.0f);
      uint8_t* p = img.pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(a * 255.0f + 0.5f);
    }
  auto t = std::make_shared<Texture>("particle", std::move(img));
  cached = t;
  return t;
}
}  // namespace

ParticleSystem::ParticleSystem() : material(std::make_shared<Material>(MaterialKind::Additive)) {
  material->SetColor("_TintColor", Color::white());
  material->SetTexture("_MainTex", SoftDot());
}

ParticleSystem::~ParticleSystem() {
  Remove(this);
  GpuGarbage::Release(gpuContext, gpuVao, gpuVbo, 0);
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Registry(); }

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  // Removing first keeps one entry per system, so that it is not drawn twice.
  Remove(this);
  Registry().push_back(this);
}

void ParticleSystem::OnDisable() { Remove(this); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  playing_ = true;
  if (burstOnPlay > 0) Emit(burstOnPlay);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitDebt_ = 0;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = gameObject() ? transform().position() : Vector3(0, 0, 0);
  const Vector3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0, 1, 0);
  // Two axes perpendicular to the cone's axis.
  const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  // The helper is never near parallel to the axis, so the cross product has a length to normalise.
  const Vector3 u = glm::normalize(glm::cross(axis, helper));
  const Vector3 v = glm::cross(axis, u);
  // At 30 degrees the cosines drawn below lie between 0.866 and 1; at 180 they reach down to -1,
  // the whole sphere.
  const float maxAngle = glm::radians(Mathf::Clamp(spreadAngle, 0.0f, 180.0f));
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap of the cone.
    const float cosT = 1.0f - Random::value() * (1.0f - std::cos(maxAngle));
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = Random::Range(0.0f, 2.0f * float(M_PI));
    const Vector3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
    particles_.push_back({origin, dir * startSpeed, 0.0f, std::max(startLifetime, 1e-3f)});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (playing_ && emissionRate > 0) {
    // The fraction left over carries to later frames: at 10 per second and 0.016 s steps, the
    // seventh step reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    const int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
  }
}

float ParticleSystem::SizeOf(const Particle& p) const { return Mathf::Lerp(startSize, endSize, p.age / p.lifetime); }

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Color::Lerp(startColor, endColor, Mathf::Clamp01(p.age / p.lifetime));
}
