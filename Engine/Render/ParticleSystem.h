// Billboard particles: a steady emission while playing plus bursts. Particles leave along the
// object's up axis within a cone, fall with gravity, and fade and resize over their life.
// Simulation runs in the late per-frame pass in world space, so moving the emitter leaves a wake.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.0f;       // emission time of one non-looping play
  float rateOverTime = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // emitted at once on every Play
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.3f;
  float endSize = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0.0f;  // times 9.81 downwards
  float spreadAngle = 25.0f;     // cone half-angle in degrees around the object's up axis
  int maxParticles = 64;
  // Seconds of travel a particle is drawn across: > 0 draws it as a streak along its velocity
  // (rain), 0 as a round dot.
  float stretch = 0.0f;

  void Play();
  // Stops emitting; particles in flight live out their life.
  void Stop();
  // Stops and removes every particle.
  void Clear();
  void Emit(int count);
  void SetEmissionEnabled(bool on) { emission_ = on; }
  bool emissionEnabled() const { return emission_; }
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class Renderer;
  float RandomUnit();

  std::vector<Particle> particles_;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint32_t rng_ = 0x9E3779B9u;
  bool playing_ = false;
  bool emission_ = true;
  int32_t renderSlot_ = -1;
};
