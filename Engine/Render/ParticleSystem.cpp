// ParticleSystem: emission and simulation.
#include "Engine/Render/ParticleSystem.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"

// Emits particles and moves them on the CPU, in world space. Play resets the clock and fires the
// burst, LateUpdate adds the steady emission and then ages and moves the particles, and both
// create them through Emit, which enforces maxParticles.
WK_REGISTER(ParticleSystem, Component) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("duration", &ParticleSystem::duration);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("burstCount", &ParticleSystem::burstCount);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("endSize", &ParticleSystem::endSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("spreadAngle", &ParticleSystem::spreadAngle);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("stretch", &ParticleSystem::stretch).Min(0);
  t.Operation("Play", &ParticleSystem::Play);
  t.Operation("Stop", &ParticleSystem::Stop);
  t.Operation("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
  // Own generator: effects must not shift the game's seeded random sequence.
  rng_ ^= gameObject()->instanceId() * 2654435761u;
  // A negative limit would turn into a huge size_t, hence the clamp.
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable() {
  world()->Service<Renderer>().Track(this);
  // Each activation restarts the effect, so toggling the object replays it.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}

// Xorshift step; the low 24 bits are scaled to 0..1 with both ends possible. A state of 0 would
// stay 0, so rng_ starts from a non-zero constant.
float ParticleSystem::RandomUnit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Particles in flight stay, and they count against the limit for the new burst.
void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0.0f;
  emitDebt_ = 0.0f;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const Transform* t = transform();
  const Vec3 origin = t->position();
  const Quat rot = t->rotation();
  const float maxTilt = spreadAngle * Math::Deg2Rad;
  // Particles beyond the limit are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction in the cone around local +Y, uniform over the cap's area.
    const float cosTilt = 1.0f - RandomUnit() * (1.0f - std::cos(maxTilt));
    // Rounding can push the difference just below zero, where sqrt would give NaN.
    const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
    const float spin = RandomUnit() * 2.0f * Math::Pi;
    const Vec3 local(std::cos(spin) * sinTilt, cosTilt, std::sin(spin) * sinTilt);
    Particle p;
    p.position = origin;
    // The speed varies from 0.7 to 1.3 times startSpeed, so 2 gives 1.4 to 2.6.
    p.velocity = rot * local * (startSpeed * (0.7f + 0.6f * RandomUnit()));
    p.age = 0.0f;
    p.lifetime = startLifetime * (0.8f + 0.4f * RandomUnit());
    particles_.push_back(p);
  }
}

void ParticleSystem::LateUpdate() {
  const float dt = Time::deltaTime();
  if (playing_) {
    elapsed_ += dt;
    // The frame that reaches `duration` emits nothing more, but the loop below still moves the
    // remaining particles.
    if (!looping && elapsed_ >= duration) {
      playing_ = false;
    } else if (emission_ && rateOverTime > 0) {
      // Carries fractions between frames: at 10 per second and 0.016 s a frame adds 0.16, so the
      // seventh reaches 1.12, emits one particle and keeps 0.12.
      emitDebt_ += rateOverTime * dt;
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
  }
  const Vec3 gravity(0, -9.81f * gravityModifier, 0);
  size_t w = 0;
  // Compacts in place and keeps the order. w never passes i, so no unread particle is overwritten.
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[w++] = p;
  }
  particles_.resize(w);
}
